// The artifact panel's preview of a slide deck: the deck's web page in presentation mode in a web view
// (`PreviewWebArea`), its editor chrome and splash hidden by a style injected at document start, stepped with the
// arrow keys or with two tap zones (previous on the left third, next on the right third).
//
// The page contract: "#present" at the end of the address starts presentation mode (an address that already has a
// "#" is loaded unchanged); a keydown of "ArrowRight"/"ArrowLeft" on its document steps; the element ".slide-number-a"
// shows "<number> / <count>". After each load and each step the counter is read; the previous zone is enabled unless
// slide 1 is shown, the next zone unless the last one is (both while the counter is unknown).
//
// Loading: "Loading presentation…". HTTP 401, 403 or 410 of the main page asks the panel controller once for a fresh
// link (`PreviewLinkHooks::refreshSignedUrl` with the deck's backend id) and loads it in a fresh web view; none, or a
// second expiry: "This preview timed out. Refresh to reload it."; other main-page failures: "Couldn't load this
// presentation. Try again.". "Try again" clears the flags and the counter and makes a fresh web view (keeping a
// renewed link). The web view is keyed by "deck-" + address + "-" + generation.
//
// `openDeckEditor` pushes "/documents/deck/<id>/editor" with the deck. Tests: tests/artifact_previews/.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class DeckArtifact;
class PreviewWebArea;
class QVariant;

class DeckArtifactView : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kChromeCss = "#vuvoz-splash{display:none!important}"
                                              ".ed-topbar,.ed-sidebar,.ed-props,.ed-corner-br{display:none!important}";

    explicit DeckArtifactView(std::shared_ptr<DeckArtifact> deck, QWidget* parent = nullptr);

    // The address loaded: the link, followed by "#present" unless it already has a fragment mark.
    static QString presentUrl(const QString& link);
    // The script that reads the slide counter ("3/12", or null).
    static QString counterReadScript();
    // The script that steps the page and then reads the counter.
    static QString stepScript(bool forward);

    bool isLoading() const { return loading_; }
    bool isFailed() const { return failed_; }
    bool isExpired() const { return expired_; }
    int generation() const { return generation_; }
    bool renewalTried() const { return renewalTried_; }
    QString currentUrl() const;
    std::optional<int> slideNumber() const { return slideNumber_; }
    std::optional<int> slideCount() const { return slideCount_; }
    bool previousEnabled() const;
    bool nextEnabled() const;
    PreviewWebArea* area() const { return area_; }
    QWidget* previousZone() const { return previous_; }
    QWidget* nextZone() const { return next_; }

    void navigate(bool forward);
    void retry();
    void applyCounterResult(const QVariant& result);

signals:
    void stateChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void render();
    void handleExpiry();
    void refreshSlideCounter();

    std::shared_ptr<DeckArtifact> deck_;
    bool loading_ = true;
    bool failed_ = false;
    bool expired_ = false;
    int generation_ = 0;
    bool renewalTried_ = false;
    std::optional<QString> fresherLink_;
    std::optional<int> slideNumber_;
    std::optional<int> slideCount_;
    PreviewWebArea* area_;
    QWidget* overlay_;
    QWidget* previous_;
    QWidget* next_;
};

void openDeckEditor(QWidget* context, const std::shared_ptr<DeckArtifact>& deck);
