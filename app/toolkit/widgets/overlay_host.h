// The overlay layers of a top window: dialogs, sheets and popups stacked over the page, and a toast
// layer above them. One host per window, a child widget covering it; OverlayHost::of(widget) finds it
// (making it on first use). Openers are coroutines that finish with the result the content closes with,
// or nullopt when the overlay was dismissed (Esc, a click outside, the host going away).
//
// Overlays. `OverlayHost::of(widget)` is the host of the widget's window (made on first use; a child covering the
// window, following its size, hidden when nothing is open). Openers are coroutines: `auto answer = co_await
// OverlayHost::of(this)->showDialog(content, DialogOptions{...})` (centred over a dimmed barrier),
// `showSheet(content, SheetOptions{...})` (bottom edge, dimmed), `showPopup(content,
// OverlayHost::rectInWindow(anchorWidget), PopupOptions{...})` (below the anchor, above it when there is no room,
// no dim). The host takes `content`; the content closes itself with `OverlayHost::close(this, result)` and the
// opener gets `std::optional<QVariant>(result)`. Esc and a click outside dismiss (nullopt) unless the options say
// no; a deleted content or host also gives nullopt. Focus moves into the content and comes back when it closes.
// `toastLayer()` is the layer above every overlay where toast widgets go (only the toasts themselves take clicks).
// Placement is plain geometry (`overlay_placement.h`). The dim colour, dialog margin, sheet maximum width and popup
// gap are `ToolkitStyle::overlay()` (`OverlayStyle`), installed by the theme; `PopupOptions::gap` overrides the gap
// for one popup.
#pragma once

#include "toolkit/overlay_placement.h"

#include <QColor>
#include <QCoroTask>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <optional>
#include <vector>

class OverlayBarrier;

struct DialogOptions {
    bool barrierDismissible = true; // a click on the dimmed barrier dismisses
    bool escapeDismissible = true;
};

struct SheetOptions {
    bool barrierDismissible = true;
    bool escapeDismissible = true;
};

struct PopupOptions {
    bool dismissOnOutsideClick = true;
    bool escapeDismissible = true;
    std::optional<int> gap; // absent: the OverlayStyle's popup gap
};

class OverlayHost : public QWidget {
    Q_OBJECT
public:
    ~OverlayHost() override;

    // The host of `widget`'s top window, made on first use; nullptr for a null widget.
    static OverlayHost* of(QWidget* widget);

    // Shows `content` (the host takes it) centred over a dimmed barrier.
    QCoro::Task<std::optional<QVariant>> showDialog(QWidget* content, DialogOptions options = {});
    // The same, keeping at least `margin` (instead of the OverlayStyle's dialog margin) to the window's edges.
    QCoro::Task<std::optional<QVariant>> showDialog(QWidget* content, DialogOptions options, int margin);
    // The same over a barrier of `barrierColor` instead of the OverlayStyle's.
    QCoro::Task<std::optional<QVariant>> showDialog(QWidget* content, DialogOptions options, int margin,
                                                    QColor barrierColor);
    // Shows `content` along the window's bottom edge over a dimmed barrier.
    QCoro::Task<std::optional<QVariant>> showSheet(QWidget* content, SheetOptions options = {});
    // Shows `content` next to `anchor` (window coordinates; see rectInWindow) without dimming.
    QCoro::Task<std::optional<QVariant>> showPopup(QWidget* content, const QRect& anchor, PopupOptions options = {});

    // Closes the overlay that holds `widget` (its content or anything inside it); its opener finishes
    // with `result`. Returns false when `widget` is in no overlay.
    static bool close(QWidget* widget, const QVariant& result = {});
    // Dismisses the top overlay as Esc would, regardless of its options; false when none is open.
    bool dismissTop();

    int overlayCount() const { return static_cast<int>(entries_.size()); }
    QWidget* topContent() const;
    // Where toasts go: a layer above every overlay. Only the toasts themselves take clicks.
    QWidget* toastLayer() const { return toastLayer_; }

    // `widget`'s rectangle in its window's coordinates, for popup anchors.
    static QRect rectInWindow(const QWidget* widget);

signals:
    void overlaysChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class OverlayBarrier;

    explicit OverlayHost(QWidget* window);

    QCoro::Task<std::optional<QVariant>> open(OverlayBarrier* barrier, QWidget* content);
    void finish(OverlayBarrier* barrier, std::optional<QVariant> result);
    void updateCoverage();
    void applyCoverage();

    std::vector<OverlayBarrier*> entries_;
    QWidget* toastLayer_ = nullptr;
    bool updatingCoverage_ = false;
    bool coverageStale_ = false;
};
