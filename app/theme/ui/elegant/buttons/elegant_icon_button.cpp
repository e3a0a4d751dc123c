#include "theme/ui/elegant/buttons/elegant_icon_button.h"

#include "theme/animated_value.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/color_math.h"
#include "theme/ui/elegant/buttons/elegant_button_accessible.h"

#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

namespace {
constexpr qreal kIconButtonBox = 34;
constexpr qreal kIconButtonTouch = 44;
constexpr qreal kIconButtonDot = 6;
} // namespace

ElegantIconButton::ElegantIconButton(ElegantIconButtonParams params, QWidget* parent)
    : PressableWidget(parent)
    , params_(std::move(params))
    , opacity_(new AnimatedValue(params_.onPressed ? 1.0 : kDisabledOpacity, kFadeMs, QEasingCurve::Linear, this))
{
    ElegantButtonAccessible::install();
    connect(opacity_, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    refresh();
}

void ElegantIconButton::setParams(ElegantIconButtonParams params)
{
    params_ = std::move(params);
    refresh();
}

void ElegantIconButton::activate()
{
    if (params_.onPressed) {
        const auto command = params_.onPressed;
        command();
    }
}

void ElegantIconButton::refresh()
{
    const int touch = int(std::ceil(params_.compact ? params_.size + 8 : kIconButtonTouch));
    setFixedSize(touch, touch);
    setToolTip(params_.tooltip);
    setAccessibleName(params_.tooltip);
    setProperty("elegantEnabled", isEnabledButton());
    setFocusPolicy(isEnabledButton() ? Qt::TabFocus : Qt::NoFocus);
    setCursor(isEnabledButton() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (!isEnabledButton())
        clearPointerState();
    opacity_->animateTo(targetOpacity());
    update();
}

QColor ElegantIconButton::glyphColor() const
{
    if (params_.active)
        return params_.color.value_or(AppTheme::txtPrimary(this));
    return AppTheme::txtSecondary(this);
}

QColor ElegantIconButton::dotPaintColor() const
{
    return params_.dotColor.value_or(params_.color.value_or(AppTheme::txtPrimary(this)));
}

std::optional<QColor> ElegantIconButton::ringColor() const
{
    if (!drawsBackground() || !params_.active)
        return std::nullopt;
    return ColorMath::withAlpha(params_.color.value_or(AppTheme::txtPrimary(this)), 0.35);
}

QRectF ElegantIconButton::visualBox() const
{
    const qreal side = params_.compact ? params_.size + 8 : kIconButtonBox;
    return QRectF((width() - side) / 2, (height() - side) / 2, side, side);
}

QRectF ElegantIconButton::glyphRect() const
{
    const qreal side = params_.size;
    return QRectF((width() - side) / 2, (height() - side) / 2, side, side);
}

QRectF ElegantIconButton::dotRect() const
{
    const QRectF glyph = glyphRect();
    return QRectF(glyph.right() + 2 - kIconButtonDot, glyph.top() - 2, kIconButtonDot, kIconButtonDot);
}

qreal ElegantIconButton::contentOpacity() const { return opacity_->value(); }

QColor ElegantIconButton::overlay() const
{
    if (!isEnabledButton())
        return Qt::transparent;
    if (isPressed())
        return AppTheme::subtleOverlay(this, 0.08);
    if (isHovered())
        return AppTheme::subtleOverlay(this);
    return Qt::transparent;
}

QSize ElegantIconButton::sizeHint() const { return size(); }

QImage ElegantIconButton::glyphImage(qreal devicePixelRatio) const
{
    const qreal side = params_.size;
    const int pixels = int(std::ceil(side * devicePixelRatio));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, side, side);
    // The glyph's shape in white, then the paint laid over it (source-in keeps only the shape).
    if (params_.icon) {
        AppIcons::paintGlyph(painter, box, QChar(*params_.icon), side, Qt::white);
    } else if (params_.svgAsset) {
        QSvgRenderer renderer(assetResourcePath(*params_.svgAsset));
        if (renderer.isValid())
            renderer.render(&painter, box);
    }
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    if (params_.accent)
        painter.fillRect(box, AppTheme::accentGradient(box));
    else
        painter.fillRect(box, glyphColor());
    return image;
}

void ElegantIconButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor wash = overlay();
    if (wash.alpha() > 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(wash);
        painter.drawEllipse(QRectF(rect()));
    }
    painter.setOpacity(contentOpacity());
    if (drawsBackground()) {
        const QRectF box = visualBox();
        painter.setBrush(AppTheme::bgSecondary(this));
        if (const auto ring = ringColor())
            painter.setPen(QPen(*ring, 1));
        else
            painter.setPen(Qt::NoPen);
        painter.drawEllipse(ringColor() ? box.adjusted(0.5, 0.5, -0.5, -0.5) : box);
    }
    painter.drawImage(glyphRect().topLeft(), glyphImage(devicePixelRatioF()));
    if (params_.dot) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(dotPaintColor());
        painter.drawEllipse(dotRect());
    }
}
