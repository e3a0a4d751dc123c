// The header's own controls (panel_header.h places them):
// - `PanelGlyphIdentity`: the artifact's format glyph in a 32 px target. With a link (a URL source) a click
//   copies the link, the pointer is a hand and hovering lays a 6 % wash; its rich tooltip (400 ms) reads
//   "Click to copy link to" over the title, the title alone without a link, and "Link copied" for 1600 ms
//   after a copy (a second copy restarts the 1600 ms). Showing another artifact id clears the copied mark.
//   The reset timer runs on the injectable clock (`setClock`).
// - `PanelDirtyDot`: a 6 px dot in the warning colour, tooltip "Unsaved changes".
// - `PanelViewModeToggle`: the 26 px two-segment switch "Edit" / "Preview" over the shared view mode.
// - `PanelSaveButton`: the save control for a `PanelSaveState` (`panelSaveState` decides it).
#pragma once

#include "toolkit/clock.h"
#include "widgets/artifact_panel/panel_chrome.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class AnimatedValue;
class ArtifactViewModeController;
struct DocumentEditSession;
enum class DocumentFormat;

// The save button's state: it can save when the source takes saves and the edit session holds a lease
// token without a lock message; it is enabled only when it can save and the buffer is dirty.
struct PanelSaveState {
    bool canSave = false;
    bool enabled = false;
    QString tooltip;
    friend bool operator==(const PanelSaveState&, const PanelSaveState&) = default;
};
PanelSaveState panelSaveState(bool canSaveToSource, const std::optional<DocumentEditSession>& session, bool dirty);

// The glyph of a format in the header (none: the document glyph).
char16_t panelFormatGlyph(std::optional<DocumentFormat> format);

class PanelGlyphIdentity : public PressableWidget {
    Q_OBJECT
public:
    static constexpr int kBox = 32;
    static constexpr int kCopiedMs = 1600;
    static void setClock(Clock* clock);

    explicit PanelGlyphIdentity(QWidget* parent = nullptr);

    // Shows `glyph` for the artifact `artifactId` titled `title`, with `link` to copy (none: inert).
    void setArtifact(const QString& artifactId, const QString& title, char16_t glyph, std::optional<QString> link);
    bool isCopied() const { return copied_; }
    std::optional<QString> link() const { return link_; }
    // The tooltip as rich text now.
    QString tooltipHtml() const;
    qreal overlayOpacity() const;
    Q_INVOKABLE void copyLink();

protected:
    bool acceptsPress() const override { return link_.has_value(); }
    void trigger() override { copyLink(); }
    void pointerStateChanged() override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString artifactId_;
    QString title_;
    char16_t glyph_ = PanelGlyphs::kDocument;
    std::optional<QString> link_;
    bool copied_ = false;
    ClockTimer reset_;
    AnimatedValue* hover_;
};

class PanelDirtyDot : public QWidget {
    Q_OBJECT
public:
    explicit PanelDirtyDot(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

class PanelToggleChip : public PressableWidget {
    Q_OBJECT
public:
    PanelToggleChip(char16_t glyph, QString label, std::function<void()> onTap, QWidget* parent = nullptr);
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    QString label() const { return label_; }

protected:
    void trigger() override;
    void paintEvent(QPaintEvent* event) override;

private:
    char16_t glyph_;
    QString label_;
    std::function<void()> onTap_;
    bool selected_ = false;
};

class PanelViewModeToggle : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 26;
    explicit PanelViewModeToggle(ArtifactViewModeController* mode, QWidget* parent = nullptr);
    PanelToggleChip* editChip() const { return edit_; }
    PanelToggleChip* previewChip() const { return preview_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void sync();

    QPointer<ArtifactViewModeController> mode_;
    PanelToggleChip* edit_;
    PanelToggleChip* preview_;
};

class PanelSaveButton : public PanelIconButton {
    Q_OBJECT
public:
    // `save` runs the controller's save; its failures become toasts over the parent (the header) while it
    // exists.
    PanelSaveButton(PanelSaveState state, std::function<QCoro::Task<>()> save, QWidget* parent = nullptr);
    const PanelSaveState& state() const { return state_; }

private:
    PanelSaveState state_;
    std::function<QCoro::Task<>()> save_;
};
