#include "widgets/home_v2/breathing_monogram.h"

#include "config/brand_config.h"
#include "platform/reduced_motion.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"

#include <QEasingCurve>
#include <QPainter>
#include <QVariantAnimation>

BreathingMonogram::BreathingMonogram(bool breathing, int size, QWidget* parent)
    : QWidget(parent)
    , breathing_(breathing)
    , size_(size)
{
    setFixedSize(size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(BrandConfig::appName());
    connect(&ReducedMotion::instance(), &ReducedMotion::changed, this, [this] { sync(); });
    sync();
}

void BreathingMonogram::setBreathing(bool breathing)
{
    if (breathing_ == breathing)
        return;
    breathing_ = breathing;
    sync();
}

bool BreathingMonogram::isAnimating() const
{
    return controller_ && controller_->state() == QAbstractAnimation::Running;
}

void BreathingMonogram::sync()
{
    const bool move = breathing_ && !ReducedMotion::isRequested();
    if (move && !isAnimating()) {
        if (!controller_) {
            // One run is a whole breath: up over the first half, down over the second.
            controller_ = new QVariantAnimation(this);
            controller_->setStartValue(0.0);
            controller_->setEndValue(1.0);
            controller_->setDuration(2 * kHalfBreathMs);
            controller_->setLoopCount(-1);
            connect(controller_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
                const qreal t = value.toReal();
                const qreal leg = t < 0.5 ? t * 2 : 2 - t * 2;
                breath_ = kLowest + (1.0 - kLowest) * QEasingCurve(QEasingCurve::InOutSine).valueForProgress(leg);
                update();
            });
        }
        breath_ = kLowest;
        controller_->start();
    } else if (!move) {
        if (controller_)
            controller_->stop();
        breath_ = 1.0;
    }
    update();
}

void BreathingMonogram::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(breath_);
    QColor tint = breathing_ ? AppTheme::txtSecondary(this) : AppTheme::txtPrimary(this);
    if (!breathing_)
        tint.setAlphaF(0.85);
    paintTintedAsset(p, QRectF(rect()), BrandConfig::asset(QStringLiteral("monogram.svg")), tint);
}
