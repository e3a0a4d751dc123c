// Toasts: short, transient feedback cards stacked in the window's bottom-right corner (across the bottom
// when the window is narrow). One process-wide queue; every call adds a card that leaves on its own timer.
#pragma once

#include "models/wire_enum.h"

#include <QChar>
#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class AnimatedToast;
class Clock;
class QWidget;
class ToastStack;

enum class ToastVariant { success, error, info, warning };

QString toWire(ToastVariant variant);
template <>
std::optional<ToastVariant> fromWire<ToastVariant>(const QString& wire);
QString label(ToastVariant variant);
// The variant's accent colour (resolved for the theme at `context`) and glyph.
QColor toastAccent(ToastVariant variant, const QWidget* context);
QChar toastGlyph(ToastVariant variant);

struct ToastAction {
    QString label;
    std::function<void()> onPressed;
};

// Custom content in place of the standard card; it receives the toast's dismiss callback.
using ToastBuilder = std::function<QWidget*(std::function<void()> dismiss)>;

struct ToastOptions {
    std::optional<QString> message;
    ToastVariant variant = ToastVariant::success;
    int durationMs = 4000;
    QList<ToastAction> actions;
    ToastBuilder builder;
};

// One queued toast. It has no identifier: the object itself keys its card, so equal texts make two toasts.
struct ToastItem {
    QString title;
    std::optional<QString> message;
    ToastVariant variant = ToastVariant::success;
    QList<ToastAction> actions;
    int durationMs = 4000;
    ToastBuilder builder;
};

// Queues a toast drawn over `context`'s window and returns at once. A null context drops it silently.
void showToast(QWidget* context, const QString& title, ToastOptions options = {});
void showSuccess(QWidget* context, const QString& title, const std::optional<QString>& message = std::nullopt);
void showError(QWidget* context, const QString& title, const std::optional<QString>& message = std::nullopt);
void showInfo(QWidget* context, const QString& title, const std::optional<QString>& message = std::nullopt);
void showWarning(QWidget* context, const QString& title, const std::optional<QString>& message = std::nullopt);
// Called by the sign-out sweep after the view tree was rebuilt: forgets the items of a stack that is no
// longer mounted, so the next toast starts a fresh one. A mounted stack is left alone.
void resetToastQueue();

// Placement of the stack; plain decisions, no widgets.
class ToastLayout {
public:
    static constexpr int kWideFrom = 600;
    static bool isWide(int layerWidth) { return layerWidth >= kWideFrom; }
    // Wide: the preferred width held within 280..380; narrow: the layer width less 12 on each side.
    static int cardWidth(int layerWidth, int preferredWidth);
    static constexpr int kMinCardWidth = 280;
    // Card rectangles in queue order (oldest first, at the top), the newest 16 above the bottom edge,
    // 8 between cards; right-aligned 16 from the right edge when wide, 12 from each side when narrow.
    static QList<QRect> place(const QSize& layer, const QList<QSize>& cards);
    // The same with the newest card's bottom edge at `bottom`.
    static QList<QRect> place(const QSize& layer, const QList<QSize>& cards, int bottom);
    // True when a placed card meets one of the areas to keep clear.
    static bool meets(const QList<QRect>& placed, const QList<QRect>& keepClear);
};

class ToastQueue : public QObject {
    Q_OBJECT
public:
    static ToastQueue& instance();

    // Timers and animations run on this clock (tests pass a FakeClock); nullptr restores the system clock.
    void setClock(Clock* clock);
    Clock& clock() const;

    void show(QWidget* context, ToastItem item);
    // Takes `item` out of the queue (nothing happens when it is no longer queued).
    void remove(const ToastItem* item);
    void reset();

    const QList<std::shared_ptr<ToastItem>>& items() const { return items_; }

    // Widgets the toasts keep clear of (a progress card in the same corner, a page's most important
    // controls): the stack passes beside them at its narrowest width, or else rises above them. Each is
    // held until it is destroyed.
    void keepClear(QWidget* widget);
    // The visible parts of those widgets in `layer`'s window, in `layer`'s coordinates.
    QList<QRect> keepClearRects(const QWidget* layer) const;
    QList<QWidget*> keepClearWidgets() const;
    // True while a stack is mounted in a toast layer.
    bool hasMountedStack() const { return !stack_.isNull(); }
    // The shown cards, oldest first.
    QList<AnimatedToast*> cards() const;

signals:
    void itemsChanged();
    void keepClearChanged();

private:
    ToastQueue() = default;

    QList<std::shared_ptr<ToastItem>> items_;
    QList<QPointer<QWidget>> keepClear_;
    QPointer<ToastStack> stack_;
    bool stackHeld_ = false;
    Clock* clock_ = nullptr;
};
