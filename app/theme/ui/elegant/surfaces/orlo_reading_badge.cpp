#include "theme/ui/elegant/surfaces/orlo_reading_badge.h"

#include "config/brand_config.h"
#include "theme/animated_value.h"
#include "theme/app_theme.h"
#include "theme/color_math.h"
#include "theme/shadow_caster.h"
#include "theme/ui/elegant/surfaces/kit_cards_accessible.h"
#include "theme/ui/elegant/dialogs/elegant_delayed_tooltip.h"
#include "theme/ui/elegant/lists/list_row_parts.h"

#include <QEvent>
#include <QPainter>

OrloReadingBadge::OrloReadingBadge(OrloReadingBadgeParams params, QWidget* parent)
    : PressableWidget(parent)
    , params_(std::move(params))
    // A repeating clock over 0..2 read as 0..1..0: the pulse rises and falls in 1.9 s each.
    , pulse_(new AnimatedValue(0, 2 * kPulseMs, QEasingCurve::Linear, this))
    , glow_(nullptr)
    , tooltip_(nullptr)
{
    KitCardsAccessible::install();
    setFixedSize(kTarget, kTarget);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setProperty("elegantEnabled", true);
    tooltip_ = new ElegantDelayedTooltip(this, [this](QPoint) { return params_.tooltip; });
    connect(pulse_, &AnimatedValue::changed, this, [this] {
        refreshGlow();
        update();
    });
    pulse_->loop(0, 2);
    setParams(params_);
}

void OrloReadingBadge::setParams(OrloReadingBadgeParams params)
{
    params_ = std::move(params);
    setAccessibleName(params_.tooltip);
    refreshGlow();
    update();
}

qreal OrloReadingBadge::pulseAt(qreal loopValue)
{
    const qreal v = qBound<qreal>(0, loopValue, 2);
    return v <= 1 ? v : 2 - v;
}

qreal OrloReadingBadge::pulse() const { return pulseAt(pulse_->value()); }

BoxShadow OrloReadingBadge::glowFor(qreal pulse, bool active)
{
    BoxShadow shadow;
    shadow.color = ColorMath::withAlpha(AppTheme::accent(), 0.08 + 0.12 * qBound<qreal>(0, pulse, 1));
    shadow.blurRadius = 14;
    shadow.spreadRadius = active ? 3 : 1;
    return shadow;
}

QRectF OrloReadingBadge::circleRect() const
{
    return QRectF((width() - kCircle) / 2.0, (height() - kCircle) / 2.0, kCircle, kCircle);
}

void OrloReadingBadge::activate()
{
    if (params_.onTap) {
        const auto tap = params_.onTap;
        tap();
    }
}

QSize OrloReadingBadge::sizeHint() const { return QSize(kTarget, kTarget); }

void OrloReadingBadge::refreshGlow()
{
    // The glow is drawn by a sibling under the badge so that it may spread past the 44 square.
    if (!glow_ && parentWidget()) {
        glow_ = new ShadowCaster(this);
        const qreal inset = (kTarget - kCircle) / 2.0;
        glow_->setBoxInsets(QMarginsF(inset, inset, inset, inset));
    }
    if (glow_)
        glow_->setShadows({ glowFor(pulse(), params_.active) }, kCircle / 2.0);
}

void OrloReadingBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle = circleRect();
    painter.setPen(QPen(ColorMath::withAlpha(AppTheme::accent(), 0.35), 1));
    painter.setBrush(AppTheme::bgCard(this));
    painter.drawEllipse(circle.adjusted(0.5, 0.5, -0.5, -0.5));
    const QRectF mark = circle.adjusted(kPadding, kPadding, -kPadding, -kPadding);
    // Before the brand is fixed (tests, early start) the main brand's mark stands in.
    const QString asset = BrandConfig::isInitialized()
        ? BrandConfig::asset(QStringLiteral("monogram.svg"))
        : QStringLiteral("assets/%1/monogram.svg").arg(QString::fromLatin1(BrandConfig::kMainBrandKey));
    paintTintedAsset(painter, mark, asset, AppTheme::accent());
    if (hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(AppTheme::focusBorder(this), 1.5));
        painter.drawEllipse(circle.adjusted(-2, -2, 2, 2));
    }
}
