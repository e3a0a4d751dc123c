#include "theme/ui/elegant/surfaces/elegant_card.h"

#include "theme/app_theme.h"
#include "theme/color_math.h"
#include "theme/shadow_caster.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

QString toWire(ElegantElevation elevation)
{
    switch (elevation) {
    case ElegantElevation::flat: return QStringLiteral("flat");
    case ElegantElevation::standard: return QStringLiteral("standard");
    case ElegantElevation::lifted: return QStringLiteral("lifted");
    }
    return {};
}

template <>
std::optional<ElegantElevation> fromWire<ElegantElevation>(const QString& wire)
{
    for (auto e : { ElegantElevation::flat, ElegantElevation::standard, ElegantElevation::lifted }) {
        if (toWire(e) == wire)
            return e;
    }
    return std::nullopt;
}

QString label(ElegantElevation elevation)
{
    switch (elevation) {
    case ElegantElevation::flat: return QStringLiteral("Flat");
    case ElegantElevation::standard: return QStringLiteral("Standard");
    case ElegantElevation::lifted: return QStringLiteral("Lifted");
    }
    return {};
}

QList<BoxShadow> elevationShadows(ElegantElevation elevation)
{
    switch (elevation) {
    case ElegantElevation::flat: return {};
    case ElegantElevation::standard: return { { ColorMath::withAlpha(AppTheme::color(nullptr, OrloColor::shadowInk), 0.05), QPointF(0, 1), 6, 0 } };
    case ElegantElevation::lifted: return { { ColorMath::withAlpha(AppTheme::color(nullptr, OrloColor::shadowInk), 0.09), QPointF(0, 3), 14, 0 } };
    }
    return {};
}

ElegantCardLook ElegantCardLook::of(const ElegantCardParams& params, const QColor& bgCard, const QColor& inkHairline)
{
    ElegantCardLook look;
    look.fill = params.tint ? ColorMath::compositeOver(*params.tint, bgCard) : bgCard;
    if (params.toneColor)
        look.border = ColorMath::withAlpha(*params.toneColor, 0.28);
    else if (params.bordered)
        look.border = inkHairline;
    return look;
}

ElegantCard::ElegantCard(ElegantCardParams params, QWidget* parent)
    : PressableWidget(parent)
    , params_(std::move(params))
    , body_(new QWidget(this))
    , foot_(new QWidget(this))
    , bodyLayout_(new QVBoxLayout(body_))
    , footLayout_(new QVBoxLayout(foot_))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(body_);
    outer->addSpacing(1); // the footer divider
    outer->addWidget(foot_);
    bodyLayout_->setSpacing(0);
    footLayout_->setSpacing(0);
    relayout();
}

void ElegantCard::setParams(ElegantCardParams params)
{
    params_ = std::move(params);
    relayout();
}

void ElegantCard::setChild(QWidget* child)
{
    if (child_ == child)
        return;
    delete child_;
    child_ = child;
    if (child_)
        bodyLayout_->addWidget(child_);
    relayout();
}

void ElegantCard::setFooter(QWidget* footer)
{
    if (footer_ == footer)
        return;
    delete footer_;
    footer_ = footer;
    if (footer_)
        footLayout_->addWidget(footer_);
    relayout();
}

ElegantCardLook ElegantCard::look() const
{
    return ElegantCardLook::of(params_, AppTheme::bgCard(this), AppTheme::inkHairline(this));
}

void ElegantCard::relayout()
{
    bodyLayout_->setContentsMargins(params_.padding);
    footLayout_->setContentsMargins(params_.padding.left(), OrloSpacing::kMd, params_.padding.right(), OrloSpacing::kMd);
    foot_->setVisible(footer_ != nullptr);
    if (auto* outer = static_cast<QVBoxLayout*>(layout())) {
        if (QLayoutItem* divider = outer->itemAt(1); divider && divider->spacerItem())
            divider->spacerItem()->changeSize(0, footer_ ? 1 : 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
        outer->invalidate();
    }
    if (!shadow_ && parentWidget())
        shadow_ = new ShadowCaster(this);
    if (shadow_)
        shadow_->setShadows(elevationShadows(params_.elevation), params_.radius);
    setCursor(params_.onTap ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFocusPolicy(params_.onTap ? Qt::TabFocus : Qt::NoFocus);
    if (!params_.onTap)
        clearPointerState();
    update();
}

void ElegantCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());
    const ElegantCardLook l = look();
    QPainterPath shape;
    shape.addRoundedRect(box, params_.radius, params_.radius);
    painter.fillPath(shape, l.fill);
    if (footer_) {
        const int y = body_->geometry().bottom() + 1;
        painter.fillRect(QRectF(0, y, box.width(), 1), ColorMath::withAlpha(AppTheme::color(this, OrloColor::shadowInk), 0.04));
    }
    // The tap response (hover and press wash) is clipped to the corners.
    if (params_.onTap && (isHovered() || isPressed()))
        painter.fillPath(shape, AppTheme::subtleOverlay(this, isPressed() ? 0.08 : 0.04));
    if (l.border) {
        painter.setPen(QPen(*l.border, 1));
        painter.setBrush(Qt::NoBrush);
        const qreal r = std::max<qreal>(0, params_.radius - 0.5);
        painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), r, r);
    }
}

void ElegantCard::trigger()
{
    const auto tap = params_.onTap;
    tap();
}

bool ElegantCard::event(QEvent* event)
{
    const bool handled = PressableWidget::event(event);
    if (event->type() == QEvent::ParentChange)
        relayout();
    return handled;
}
