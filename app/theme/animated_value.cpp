#include "theme/animated_value.h"

#include <QVariantAnimation>

AnimatedValue::AnimatedValue(qreal initial, int durationMs, QEasingCurve curve, QObject* parent)
    : QObject(parent)
    , value_(initial)
    , target_(initial)
    , animation_(new QVariantAnimation(this))
{
    animation_->setDuration(durationMs);
    animation_->setEasingCurve(curve);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        value_ = v.toReal();
        emit changed();
    });
    connect(animation_, &QVariantAnimation::finished, this, [this] {
        value_ = target_;
        emit changed();
        emit finished();
    });
}

bool AnimatedValue::isRunning() const { return animation_->state() == QAbstractAnimation::Running; }

void AnimatedValue::animateTo(qreal target)
{
    if (qFuzzyCompare(target + 1, target_ + 1) && (isRunning() || qFuzzyCompare(value_ + 1, target + 1)))
        return;
    animation_->stop();
    animation_->setLoopCount(1);
    target_ = target;
    if (qFuzzyCompare(value_ + 1, target + 1)) {
        value_ = target;
        emit changed();
        return;
    }
    animation_->setStartValue(value_);
    animation_->setEndValue(target);
    animation_->start();
}

void AnimatedValue::jumpTo(qreal value)
{
    animation_->stop();
    target_ = value;
    value_ = value;
    emit changed();
}

void AnimatedValue::loop(qreal from, qreal to)
{
    animation_->stop();
    target_ = to;
    animation_->setStartValue(from);
    animation_->setEndValue(to);
    animation_->setLoopCount(-1);
    animation_->start();
}

void AnimatedValue::stop() { animation_->stop(); }

void AnimatedValue::setDuration(int durationMs) { animation_->setDuration(durationMs); }
