#include "theme/ui/elegant/buttons/control_button.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/surfaces/kit_cards_accessible.h"

#include <QPainter>
#include <QPainterPath>

ControlButton::ControlButton(ControlButtonParams params, QWidget* parent)
    : PressableWidget(parent)
    , params_(std::move(params))
{
    KitCardsAccessible::install();
    setMinimumSize(kMinSide, kMinSide);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setParams(params_);
}

void ControlButton::setParams(ControlButtonParams params)
{
    params_ = std::move(params);
    setToolTip(params_.tooltip);
    setAccessibleName(params_.tooltip);
    setProperty("elegantEnabled", isEnabledButton());
    setFocusPolicy(isEnabledButton() ? Qt::TabFocus : Qt::NoFocus);
    setCursor(isEnabledButton() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (!isEnabledButton())
        clearPointerState();
    update();
}

void ControlButton::activate()
{
    if (params_.onPressed) {
        const auto press = params_.onPressed;
        press();
    }
}

QSize ControlButton::sizeHint() const { return QSize(kMinSide, kMinSide); }
QSize ControlButton::minimumSizeHint() const { return QSize(kMinSide, kMinSide); }

void ControlButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    if (isEnabledButton() && (isHovered() || isPressed())) {
        // White ink over the video, in the splash circle (clipped by the button's own square).
        painter.setPen(Qt::NoPen);
        painter.setBrush(isPressed() ? AppTheme::color(this, OrloColor::controlButtonFillPressed) : AppTheme::color(this, OrloColor::controlButtonFill));
        painter.drawEllipse(centre, kSplashRadius, kSplashRadius);
    }
    painter.setOpacity(isEnabledButton() ? 1.0 : kDisabledOpacity);
    const QRectF glyph(centre.x() - kIconSize / 2, centre.y() - kIconSize / 2, kIconSize, kIconSize);
    AppIcons::paintGlyph(painter, glyph, QChar(params_.icon), kIconSize, AppTheme::color(this, OrloColor::inkOnMedia));
    if (hasFocus()) {
        painter.setOpacity(1);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(AppTheme::color(this, OrloColor::controlButtonRing), 1.5));
        painter.drawEllipse(centre, kMinSide / 2.0 - 1, kMinSide / 2.0 - 1);
    }
}
