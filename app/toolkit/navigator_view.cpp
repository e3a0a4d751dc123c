#include "toolkit/navigator_view.h"

#include <QDebug>
#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QResizeEvent>
#include <QVariantAnimation>

#include <exception>

NavigatorView::NavigatorView(QWidget* parent)
    : QWidget(parent)
    , animation_(new QVariantAnimation(this))
{
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    animation_->setEasingCurve(QEasingCurve::OutCubic);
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
        qWarning() << "[Navigator] page" << item.key << "failed to build:" << error.what();
    } catch (...) {
        qWarning() << "[Navigator] page" << item.key << "failed to build";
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
    transition_ = forward_ ? pages_.back().transition : oldTopTransition;
    if (to_) {
        to_->show();
        to_->raise();
    }
    if (!from_ || !to_ || duration_ <= 0 || !isVisible()) {
        settle();
        return;
    }
    if (transition_ == PageTransition::Fade) {
        QWidget* fading = forward_ ? to_.data() : from_.data();
        fading->setGraphicsEffect(new QGraphicsOpacityEffect(fading));
        fading->raise();
    }
    animation_->setDuration(duration_);
    applyProgress(0.0);
    animation_->start();
}

void NavigatorView::applyProgress(qreal progress)
{
    const int width = this->width();
    const QRect full = rect();
    if (transition_ == PageTransition::Fade) {
        QWidget* fading = forward_ ? to_.data() : from_.data();
        if (fading) {
            if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(fading->graphicsEffect()))
                effect->setOpacity(forward_ ? progress : 1.0 - progress);
        }
        if (to_)
            to_->setGeometry(full);
        if (from_)
            from_->setGeometry(full);
        return;
    }
    // +1: the incoming page enters from the right; -1: from the left. A backward change mirrors it.
    int direction = transition_ == PageTransition::SlideFromLeft ? -1 : 1;
    if (!forward_)
        direction = -direction;
    if (to_)
        to_->setGeometry(full.translated(qRound(direction * width * (1.0 - progress)), 0));
    if (from_)
        from_->setGeometry(full.translated(qRound(-direction * width * progress), 0));
}

void NavigatorView::settle()
{
    if (animation_->state() == QAbstractAnimation::Running)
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
    return animation_->state() == QAbstractAnimation::Running;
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
