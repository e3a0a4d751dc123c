#include "toolkit/widgets/navigator_view.h"

#include "toolkit/log_categories.h"

#include <QDebug>
#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QResizeEvent>
#include <QVariantAnimation>

#include <algorithm>
#include <exception>

NavigatorView::NavigatorView(QWidget* parent)
    : QWidget(parent)
    , animation_(new QVariantAnimation(this))
{
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    animation_->setObjectName(QStringLiteral("pageTransition"));
    animation_->setEasingCurve(QEasingCurve::Linear); // curves belong to the motion
    connect(animation_, &QVariantAnimation::valueChanged, this,
        [this](const QVariant& value) { applyProgress(value.toReal()); });
    connect(animation_, &QVariantAnimation::finished, this, &NavigatorView::settle);
}

QWidget* NavigatorView::buildPage(const NavigatorItem& item)
{
    QWidget* widget = nullptr;
    try {
        widget = item.build ? item.build() : nullptr;
    } catch (const std::exception& error) {
        qCWarning(lcRouter) << "[Navigator] page" << item.key << "failed to build:" << error.what();
    } catch (...) {
        qCWarning(lcRouter) << "[Navigator] page" << item.key << "failed to build";
    }
    if (!widget)
        widget = new QWidget;
    widget->setParent(this);
    widget->setGeometry(rect());
    widget->hide();
    return widget;
}

void NavigatorView::setItems(const std::vector<NavigatorItem>& items)
{
    finishTransition();
    const QString oldTopKey = pages_.empty() ? QString() : pages_.back().key;
    const PageTransition oldTopTransition = pages_.empty() ? PageTransition::PlatformAware : pages_.back().transition;
    QPointer<QWidget> oldTop = pages_.empty() ? nullptr : pages_.back().widget;

    std::vector<PageSlot> next;
    next.reserve(items.size());
    for (const NavigatorItem& item : items) {
        const auto known = std::find_if(pages_.begin(), pages_.end(), [&](const PageSlot& slot) { return slot.key == item.key; });
        PageSlot slot;
        slot.key = item.key;
        slot.transition = item.transition;
        if (known != pages_.end() && known->widget) {
            slot.widget = known->widget;
            known->widget = nullptr;
        } else {
            slot.widget = buildPage(item);
        }
        next.push_back(std::move(slot));
    }
    // Whatever left the stack goes; the old top stays until the transition away from it ends.
    for (PageSlot& slot : pages_) {
        if (slot.widget && slot.widget != oldTop)
            slot.widget->deleteLater();
    }
    const bool oldTopStays = std::any_of(next.begin(), next.end(), [&](const PageSlot& slot) { return slot.widget == oldTop; });
    if (oldTop && !oldTopStays)
        retired_.push_back(oldTop);

    const bool wasBelow = std::any_of(pages_.begin(), pages_.end(),
        [&](const PageSlot& slot) { return !next.empty() && slot.key == next.back().key; });
    pages_ = std::move(next);

    QWidget* newTop = pages_.empty() ? nullptr : pages_.back().widget.data();
    for (const PageSlot& slot : pages_) {
        if (slot.widget && slot.widget != newTop && slot.widget != oldTop)
            slot.widget->hide();
    }
    if (newTop == oldTop) {
        settle();
        return;
    }
    from_ = oldTop;
    to_ = newTop;
    forward_ = !wasBelow || oldTopKey.isEmpty();
    if (to_) {
        to_->show();
        to_->raise();
    }
    if (!from_ || !to_ || duration_ == 0 || !isVisible()) {
        settle();
        return;
    }
    motion_ = ToolkitStyle::pageMotion(forward_ ? pages_.back().transition : oldTopTransition);
    const int duration = duration_ > 0 ? duration_ : (forward_ ? motion_.forwardMs : motion_.reverseMs);
    if (duration <= 0) {
        settle();
        return;
    }
    // The moving page (the new top, or the leaving one) lies over the page it uncovers.
    QWidget* moving = movingPage();
    moving->raise();
    if (motion_.opacityAt)
        moving->setGraphicsEffect(new QGraphicsOpacityEffect(moving));
    animation_->setDuration(duration);
    applyProgress(0.0);
    animation_->start();
}

void NavigatorView::applyProgress(qreal progress)
{
    const QRect full = rect();
    const qreal t = forward_ ? progress : 1.0 - progress;
    QWidget* moving = movingPage();
    QWidget* still = forward_ ? from_.data() : to_.data();
    if (still)
        still->setGeometry(full);
    if (!moving)
        return;
    const QPointF offset = motion_.offset(t);
    moving->setGeometry(full.translated(qRound(offset.x() * full.width()), qRound(offset.y() * full.height())));
    if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(moving->graphicsEffect()))
        effect->setOpacity(std::clamp(motion_.opacity(t), 0.0, 1.0));
}

void NavigatorView::settle()
{
    if (animation_->state() != QAbstractAnimation::Stopped)
        animation_->stop();
    for (QWidget* widget : { from_.data(), to_.data() }) {
        if (widget && widget->graphicsEffect())
            widget->setGraphicsEffect(nullptr);
    }
    QWidget* top = currentPage();
    for (const PageSlot& slot : pages_) {
        if (slot.widget) {
            slot.widget->setGeometry(rect());
            slot.widget->setVisible(slot.widget == top);
        }
    }
    for (auto& widget : retired_) {
        if (widget) {
            widget->hide();
            widget->deleteLater();
        }
    }
    retired_.clear();
    const bool changed = from_ || to_;
    from_ = nullptr;
    to_ = nullptr;
    if (changed)
        emit transitionFinished();
}

void NavigatorView::finishTransition()
{
    if (isTransitioning())
        settle();
}

bool NavigatorView::isTransitioning() const
{
    return animation_->state() != QAbstractAnimation::Stopped;
}

QWidget* NavigatorView::page(const QString& key) const
{
    for (const PageSlot& slot : pages_) {
        if (slot.key == key)
            return slot.widget;
    }
    return nullptr;
}

QWidget* NavigatorView::currentPage() const
{
    return pages_.empty() ? nullptr : pages_.back().widget.data();
}

QStringList NavigatorView::keys() const
{
    QStringList keys;
    for (const PageSlot& slot : pages_)
        keys << slot.key;
    return keys;
}

void NavigatorView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (isTransitioning()) {
        applyProgress(animation_->currentValue().toReal());
        return;
    }
    for (const PageSlot& slot : pages_) {
        if (slot.widget)
            slot.widget->setGeometry(rect());
    }
}
