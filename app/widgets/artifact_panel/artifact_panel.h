// The side panel that shows one artifact beside the chat. It keeps no state of its own beyond a view mode:
// what it shows follows the `ArtifactPanelController` it finds through the view tree's `AppScope` (or the
// one given with `setController`, for tests). For each controller state it shows one of four things:
// nothing (zero size: nothing open, not loading, no error); the placeholder header over "Loading <label>…";
// the placeholder header over the error placeholder ("Unknown error" when the controller gives none); or the
// open artifact's header, its banners (panel_banners.h) and the view of its buffer (`ArtifactPanelBodyRegistry`).
//
// View mode: when the open artifact's id changes and its buffer is a markdown buffer, the mode becomes `edit`
// for a blank text and `preview` otherwise; a mode the user picked survives every further notification for the
// same id, and other buffers leave the mode alone. Controller notifications are handled after the current
// frame (never a nested rebuild), and only while the panel still exists.
//
// Diagnostics go to the debug console under "[Panel#<controller hash>]". Tests: tests/artifact_panel/.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class ArtifactPanelController;
class ArtifactPanelHeader;
class ArtifactViewModeController;
class QVBoxLayout;
struct OpenArtifact;

// The body's view for the open artifact's buffer. Every builder gets the open artifact and the view mode
// controller and gives a view, or null when it does not handle the buffer; the first that gives one wins.
// The markdown buffer's plain editor and preview are built in; the format views of other buffers are added here.
class ArtifactPanelBodyRegistry {
public:
    ArtifactPanelBodyRegistry() = delete;
    using Builder = std::function<QWidget*(const OpenArtifact& artifact, ArtifactViewModeController* mode,
                                           QWidget* parent)>;
    static void add(Builder builder);
    static const QList<Builder>& builders();
    static void reset();
};

class ArtifactPanel : public QWidget {
    Q_OBJECT
public:
    explicit ArtifactPanel(double width, QWidget* parent = nullptr);
    ~ArtifactPanel() override;

    void setPanelWidth(double width);
    double panelWidth() const { return width_; }
    // Binds to `controller` now instead of the one the view tree provides.
    void setController(ArtifactPanelController* controller);
    ArtifactPanelController* controller() const;
    ArtifactViewModeController* viewMode() const { return mode_; }

    enum class Shown { nothing, loading, failed, open };
    Shown shown() const { return shown_; }
    ArtifactPanelHeader* header() const { return header_; }
    // The banners shown now, top to bottom, and the body's view (null when the buffer has none).
    QList<QWidget*> banners() const;
    QWidget* body() const { return body_; }
    int buildCount() const { return builds_; }

    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    ArtifactPanelController* lookUpController() const;
    void bind(ArtifactPanelController* controller);
    void onControllerChanged();
    void syncViewMode();
    void rebuild();

    double width_;
    ArtifactViewModeController* mode_;
    QPointer<ArtifactPanelController> controller_;
    QMetaObject::Connection listener_;
    std::optional<QString> lastSyncedId_;
    bool scheduled_ = false;
    Shown shown_ = Shown::nothing;
    QVBoxLayout* column_ = nullptr;
    ArtifactPanelHeader* header_ = nullptr;
    QWidget* bannerBox_ = nullptr;
    QPointer<QWidget> body_;
    QString bodyKey_;
    bool explicit_ = false;
    int builds_ = 0;
};
