#include "theme/toast.h"

#include "theme/animated_toast.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "toolkit/clock.h"
#include "toolkit/widgets/overlay_host.h"

#include <QWidget>

#include <algorithm>

QString toWire(ToastVariant variant)
{
    switch (variant) {
    case ToastVariant::success: return QStringLiteral("success");
    case ToastVariant::error: return QStringLiteral("error");
    case ToastVariant::info: return QStringLiteral("info");
    case ToastVariant::warning: return QStringLiteral("warning");
    }
    return {};
}

template <>
std::optional<ToastVariant> fromWire<ToastVariant>(const QString& wire)
{
    for (auto v : { ToastVariant::success, ToastVariant::error, ToastVariant::info, ToastVariant::warning }) {
        if (toWire(v) == wire)
            return v;
    }
    return std::nullopt;
}

QString label(ToastVariant variant)
{
    switch (variant) {
    case ToastVariant::success: return QStringLiteral("Success");
    case ToastVariant::error: return QStringLiteral("Error");
    case ToastVariant::info: return QStringLiteral("Information");
    case ToastVariant::warning: return QStringLiteral("Warning");
    }
    return {};
}

QColor toastAccent(ToastVariant variant, const QWidget* context)
{
    switch (variant) {
    case ToastVariant::success: return AppTheme::txtPrimary(context);
    case ToastVariant::error: return AppTheme::danger();
    case ToastVariant::info: return AppTheme::color(context, OrloColor::noticeInfo);
    case ToastVariant::warning: return AppTheme::warningClr(context);
    }
    return AppTheme::txtPrimary(context);
}

QChar toastGlyph(ToastVariant variant)
{
    switch (variant) {
    case ToastVariant::success: return QChar(AppIcons::kCheck);
    case ToastVariant::error: return QChar(AppIcons::kClose);
    case ToastVariant::info: return QChar(AppIcons::kInfo);
    case ToastVariant::warning: return QChar(AppIcons::kAlert);
    }
    return QChar(AppIcons::kInfo);
}

void showToast(QWidget* context, const QString& title, ToastOptions options)
{
    ToastItem item;
    item.title = title;
    item.message = std::move(options.message);
    item.variant = options.variant;
    item.actions = std::move(options.actions);
    item.durationMs = options.durationMs;
    item.builder = std::move(options.builder);
    ToastQueue::instance().show(context, std::move(item));
}

void showSuccess(QWidget* context, const QString& title, const std::optional<QString>& message)
{
    showToast(context, title, ToastOptions { message, ToastVariant::success, 4000, {}, {} });
}

void showError(QWidget* context, const QString& title, const std::optional<QString>& message)
{
    showToast(context, title, ToastOptions { message, ToastVariant::error, 4000, {}, {} });
}

void showInfo(QWidget* context, const QString& title, const std::optional<QString>& message)
{
    showToast(context, title, ToastOptions { message, ToastVariant::info, 4000, {}, {} });
}

void showWarning(QWidget* context, const QString& title, const std::optional<QString>& message)
{
    showToast(context, title, ToastOptions { message, ToastVariant::warning, 4000, {}, {} });
}

void resetToastQueue() { ToastQueue::instance().reset(); }

int ToastLayout::cardWidth(int layerWidth, int preferredWidth)
{
    if (isWide(layerWidth))
        return std::clamp(preferredWidth, kMinCardWidth, 380);
    return std::max(0, layerWidth - 24);
}

QList<QRect> ToastLayout::place(const QSize& layer, const QList<QSize>& cards)
{
    return place(layer, cards, layer.height() - 16);
}

bool ToastLayout::meets(const QList<QRect>& placed, const QList<QRect>& keepClear)
{
    for (const QRect& card : placed) {
        for (const QRect& area : keepClear) {
            if (card.intersects(area))
                return true;
        }
    }
    return false;
}

QList<QRect> ToastLayout::place(const QSize& layer, const QList<QSize>& cards, int bottom)
{
    QList<QRect> out(cards.size());
    const bool wide = isWide(layer.width());
    for (qsizetype i = cards.size() - 1; i >= 0; --i) {
        const QSize& card = cards[i];
        const int x = wide ? layer.width() - 16 - card.width() : 12;
        out[i] = QRect(x, bottom - card.height(), card.width(), card.height());
        bottom -= card.height() + 8;
    }
    return out;
}

ToastQueue& ToastQueue::instance()
{
    static ToastQueue* queue = new ToastQueue;
    return *queue;
}

void ToastQueue::setClock(Clock* clock) { clock_ = clock; }

Clock& ToastQueue::clock() const { return clock_ ? *clock_ : Clock::system(); }

void ToastQueue::show(QWidget* context, ToastItem item)
{
    if (!context)
        return;
    OverlayHost* host = OverlayHost::of(context);
    QWidget* layer = host ? host->toastLayer() : nullptr;
    if (!layer)
        return;
    // A stack torn down with its view tree would never show a toast again: start afresh instead.
    if (stackHeld_ && !stack_)
        reset();
    items_.append(std::make_shared<ToastItem>(std::move(item)));
    if (!stack_) {
        stack_ = new ToastStack(layer);
        stackHeld_ = true;
    }
    stack_->rebuild(items_);
    emit itemsChanged();
}

void ToastQueue::remove(const ToastItem* item)
{
    const auto found = std::find_if(items_.begin(), items_.end(), [item](const auto& held) { return held.get() == item; });
    if (found == items_.end())
        return;
    items_.erase(found);
    if (items_.isEmpty()) {
        delete stack_.data();
        stack_ = nullptr;
        stackHeld_ = false;
    } else if (stack_) {
        stack_->rebuild(items_);
    }
    emit itemsChanged();
}

void ToastQueue::reset()
{
    if (!stackHeld_ || stack_)
        return;
    items_.clear();
    stackHeld_ = false;
    emit itemsChanged();
}

void ToastQueue::keepClear(QWidget* widget)
{
    keepClear_.removeAll(nullptr);
    if (!widget || keepClear_.contains(widget))
        return;
    keepClear_.append(widget);
    connect(widget, &QObject::destroyed, this, [this] {
        keepClear_.removeAll(nullptr);
        emit keepClearChanged();
    });
    emit keepClearChanged();
}

QList<QWidget*> ToastQueue::keepClearWidgets() const
{
    QList<QWidget*> out;
    for (const auto& widget : keepClear_) {
        if (widget)
            out << widget.data();
    }
    return out;
}

QList<QRect> ToastQueue::keepClearRects(const QWidget* layer) const
{
    QList<QRect> out;
    if (!layer)
        return out;
    const QWidget* window = layer->window();
    for (QWidget* widget : keepClearWidgets()) {
        if (!widget->isVisible() || widget->window() != window)
            continue;
        // Only the part not scrolled or clipped away counts.
        const QRect shown = widget->visibleRegion().boundingRect();
        if (shown.isEmpty())
            continue;
        out << QRect(layer->mapFrom(window, widget->mapTo(window, shown.topLeft())), shown.size());
    }
    return out;
}

QList<AnimatedToast*> ToastQueue::cards() const { return stack_ ? stack_->cards() : QList<AnimatedToast*> {}; }
