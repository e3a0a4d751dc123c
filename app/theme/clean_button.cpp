#include "theme/clean_button.h"

#include "theme/animated_value.h"
#include "theme/app_fonts.h"
#include "theme/app_theme.h"
#include "theme/circular_loader.h"
#include "theme/color_math.h"
#include "theme/shadow_caster.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr qreal kCleanButtonRadius = OrloRadius::kSm;
constexpr int kCleanButtonSpinnerPx = 16;
constexpr int kCleanButtonIconPx = 18;
constexpr qreal kCleanButtonIconGap = OrloSpacing::kSm;
constexpr qreal kCleanButtonDisabledOpacity = 0.38;

TextStyle cleanButtonLabelStyle()
{
    return AppTheme::labelMedium().withWeight(600).withHeight(1.2);
}

QList<BoxShadow> cleanButtonSoftPair()
{
    return {
        { AppTheme::color(nullptr, OrloColor::shadowSoftNear), QPointF(0, 1), 3, 0 },
        { AppTheme::color(nullptr, OrloColor::shadowSoftFar), QPointF(0, 2), 8, -1 },
    };
}

} // namespace

QString toWire(CleanButtonVariant variant)
{
    switch (variant) {
    case CleanButtonVariant::primary: return QStringLiteral("primary");
    case CleanButtonVariant::secondary: return QStringLiteral("secondary");
    case CleanButtonVariant::outline: return QStringLiteral("outline");
    case CleanButtonVariant::ghost: return QStringLiteral("ghost");
    }
    return {};
}

template <>
std::optional<CleanButtonVariant> fromWire<CleanButtonVariant>(const QString& wire)
{
    for (auto v : { CleanButtonVariant::primary, CleanButtonVariant::secondary, CleanButtonVariant::outline,
                    CleanButtonVariant::ghost }) {
        if (toWire(v) == wire)
            return v;
    }
    return std::nullopt;
}

QString label(CleanButtonVariant variant)
{
    switch (variant) {
    case CleanButtonVariant::primary: return QStringLiteral("Primary");
    case CleanButtonVariant::secondary: return QStringLiteral("Secondary");
    case CleanButtonVariant::outline: return QStringLiteral("Outline");
    case CleanButtonVariant::ghost: return QStringLiteral("Ghost");
    }
    return {};
}

CleanButton::CleanButton(CleanButtonParams params, QWidget* parent)
    : PressableWidget(parent)
    , params_(std::move(params))
    , opacity_(new AnimatedValue(isEnabledButton() ? 1 : kCleanButtonDisabledOpacity, 200, QEasingCurve::InOutCubic, this))
{
    setFocusPolicy(Qt::StrongFocus);
    connect(opacity_, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    refresh();
}

void CleanButton::setParams(CleanButtonParams params)
{
    params_ = std::move(params);
    refresh();
}

qreal CleanButton::drawnOpacity() const { return opacity_->value(); }

QColor CleanButton::contentColor() const
{
    return params_.variant == CleanButtonVariant::primary ? AppTheme::color(this, OrloColor::inkOnAccent) : AppTheme::txtPrimary(this);
}

void CleanButton::refresh()
{
    if (!isEnabledButton())
        clearPointerState();
    opacity_->animateTo(isEnabledButton() ? 1.0 : kCleanButtonDisabledOpacity);
    setCursor(isEnabledButton() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setAccessibleName(params_.text);

    if (params_.loading && !spin_) {
        spin_ = new AnimatedValue(0, 1200, QEasingCurve::Linear, this);
        connect(spin_, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
        spin_->loop(0, 1);
    } else if (!params_.loading && spin_) {
        delete spin_;
        spin_ = nullptr;
    }

    const bool softPair = params_.variant == CleanButtonVariant::primary || params_.variant == CleanButtonVariant::secondary;
    if (softPair && !shadow_ && parentWidget())
        shadow_ = new ShadowCaster(this);
    if (shadow_)
        shadow_->setShadows(softPair ? cleanButtonSoftPair() : QList<BoxShadow> {}, kCleanButtonRadius);

    if (params_.width)
        setFixedWidth(*params_.width);
    else {
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
    }
    const int height = params_.height ? *params_.height : (params_.padding ? sizeHint().height() : 44);
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    updateGeometry();
    update();
}

QSize CleanButton::sizeHint() const
{
    const QMargins padding = params_.padding.value_or(QMargins(OrloSpacing::kXxl, 0, OrloSpacing::kXxl, 0));
    const TextStyle style = cleanButtonLabelStyle();
    qreal contentWidth = 0;
    qreal contentHeight = 0;
    if (params_.loading) {
        contentWidth = contentHeight = kCleanButtonSpinnerPx;
    } else {
        contentWidth = QFontMetricsF(style.font()).horizontalAdvance(params_.text);
        contentHeight = style.lineHeight();
        if (!params_.glyph.isNull()) {
            contentWidth += kCleanButtonIconPx + (params_.text.isEmpty() ? 0 : kCleanButtonIconGap);
            contentHeight = std::max<qreal>(contentHeight, kCleanButtonIconPx);
        }
    }
    const int w = params_.width ? *params_.width : qCeil(contentWidth) + padding.left() + padding.right();
    int h = 44;
    if (params_.height)
        h = *params_.height;
    else if (params_.padding)
        h = qCeil(contentHeight) + padding.top() + padding.bottom();
    return QSize(w, h);
}

void CleanButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity_->value());
    const QRectF box = QRectF(rect());
    QPainterPath shape;
    shape.addRoundedRect(box, kCleanButtonRadius, kCleanButtonRadius);

    switch (params_.variant) {
    case CleanButtonVariant::primary:
        painter.fillPath(shape, AppTheme::accentGradient(box));
        break;
    case CleanButtonVariant::secondary:
        painter.fillPath(shape, AppTheme::bgSecondary(this));
        painter.setPen(QPen(AppTheme::bdrLight(this), 1));
        painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), kCleanButtonRadius - 0.5, kCleanButtonRadius - 0.5);
        break;
    case CleanButtonVariant::outline:
        painter.setPen(QPen(AppTheme::txtPrimary(this), 1));
        painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), kCleanButtonRadius - 0.5, kCleanButtonRadius - 0.5);
        break;
    case CleanButtonVariant::ghost:
        break;
    }

    const QColor ink = contentColor();
    // The ink highlight: the content colour washed over the surface on hover, focus and press.
    if (isEnabledButton() && (isHovered() || isPressed() || hasVisibleFocus()))
        painter.fillPath(shape, ColorMath::withAlpha(ink, isPressed() ? 0.12 : 0.08));

    if (params_.loading) {
        const QRectF square(box.center().x() - kCleanButtonSpinnerPx / 2.0, box.center().y() - kCleanButtonSpinnerPx / 2.0,
                            kCleanButtonSpinnerPx, kCleanButtonSpinnerPx);
        CircularLoader::paintRing(painter, square, spin_ ? spin_->value() : 0, 2, ink, Qt::transparent);
        return;
    }
    const QMargins padding = params_.padding.value_or(QMargins(OrloSpacing::kXxl, 0, OrloSpacing::kXxl, 0));
    const QRectF inner = box.marginsRemoved(QMarginsF(padding));
    const TextStyle style = cleanButtonLabelStyle();
    const QFontMetricsF metrics(style.font());
    const qreal textWidth = metrics.horizontalAdvance(params_.text);
    const bool hasGlyph = !params_.glyph.isNull();
    const qreal total = textWidth + (hasGlyph ? kCleanButtonIconPx + (params_.text.isEmpty() ? 0 : kCleanButtonIconGap) : 0);
    qreal x = inner.center().x() - total / 2;
    painter.setPen(ink);
    if (hasGlyph) {
        QFont iconFont(AppFonts::iconFamily());
        iconFont.setPixelSize(kCleanButtonIconPx);
        painter.setFont(iconFont);
        painter.drawText(QRectF(x, inner.top(), kCleanButtonIconPx, inner.height()), Qt::AlignCenter, QString(params_.glyph));
        x += kCleanButtonIconPx + kCleanButtonIconGap;
    }
    painter.setFont(style.font());
    painter.drawText(QRectF(x, inner.top(), textWidth + 1, inner.height()), Qt::AlignLeft | Qt::AlignVCenter, params_.text);
}






bool CleanButton::event(QEvent* event)
{
    const bool handled = PressableWidget::event(event);
    if (event->type() == QEvent::ParentChange)
        refresh();
    return handled;
}

void CleanButton::activate()
{
    if (!isEnabledButton())
        return;
    const auto command = params_.onPressed;
    command();
}
