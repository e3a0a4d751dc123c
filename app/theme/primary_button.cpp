#include "theme/primary_button.h"

#include "theme/animated_value.h"
#include "theme/app_fonts.h"
#include "theme/app_theme.h"
#include "theme/color_math.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <limits>

namespace {

constexpr int kPrimaryButtonAnimMs = 120;
constexpr int kPrimaryButtonIconPx = 18;
constexpr qreal kPrimaryButtonIconGap = OrloSpacing::kSm;

TextStyle primaryButtonLabelStyle()
{
    return AppTheme::labelMedium().withWeight(600).withHeight(1.2);
}

} // namespace

PrimaryButtonLook PrimaryButtonLook::of(bool enabled, bool destructive, bool hovered, bool pressed)
{
    PrimaryButtonLook look;
    if (!enabled) {
        look.fill = Fill::disabled;
        return look;
    }
    if (destructive) {
        look.fill = Fill::danger;
        look.fillAlpha = pressed ? 204 : hovered ? 230 : 255;
        return look;
    }
    look.fill = Fill::gradient;
    look.veilAlpha = pressed ? 46 : hovered ? 20 : 0;
    return look;
}

PrimaryButton::PrimaryButton(PrimaryButtonParams params, QWidget* parent)
    : PressableWidget(parent)
    , params_(std::move(params))
    , veil_(new AnimatedValue(0, kPrimaryButtonAnimMs, QEasingCurve::OutCubic, this))
    , dangerAlpha_(new AnimatedValue(255, kPrimaryButtonAnimMs, QEasingCurve::OutCubic, this))
    , disabled_(new AnimatedValue(params_.onPressed ? 0 : 1, kPrimaryButtonAnimMs, QEasingCurve::OutCubic, this))
{
    for (AnimatedValue* value : { veil_, dangerAlpha_, disabled_ })
        connect(value, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    refresh();
}

PrimaryButtonParams PrimaryButton::topBar(const QString& text, std::function<void()> onPressed)
{
    PrimaryButtonParams p;
    p.text = text;
    p.onPressed = std::move(onPressed);
    constexpr int kCompactPaddingH = 14;
    constexpr int kCompactPaddingV = 7;
    p.padding = QMargins(kCompactPaddingH, kCompactPaddingV, kCompactPaddingH, kCompactPaddingV);
    p.borderRadius = OrloRadius::kSm;
    p.height = 34;
    p.destructive = false;
    return p;
}

void PrimaryButton::setParams(PrimaryButtonParams params)
{
    params_ = std::move(params);
    if (!isEnabledButton())
        clearPointerState();
    else
        syncHover();
    refresh();
}

void PrimaryButton::setChild(QWidget* child)
{
    if (child_ == child)
        return;
    if (child_)
        child_->deleteLater();
    child_ = child;
    if (child_) {
        child_->setParent(this);
        child_->setAttribute(Qt::WA_TransparentForMouseEvents);
        child_->show();
    }
    refresh();
}

PrimaryButtonLook PrimaryButton::look() const
{
    return PrimaryButtonLook::of(isEnabledButton(), params_.destructive, isHovered(), isPressed());
}

void PrimaryButton::refresh()
{
    const PrimaryButtonLook target = look();
    veil_->animateTo(target.veilAlpha);
    dangerAlpha_->animateTo(target.fill == PrimaryButtonLook::Fill::danger ? target.fillAlpha : 255);
    // The disabled look comes at once, so its label never sits on the fading accent; the enabled one
    // fades in with its label.
    if (target.fill == PrimaryButtonLook::Fill::disabled)
        disabled_->jumpTo(1);
    else
        disabled_->animateTo(0);
    setCursor(isEnabledButton() ? Qt::PointingHandCursor : Qt::ForbiddenCursor);
    setAccessibleName(params_.text);

    setFixedHeight(params_.height);
    if (params_.width && std::isinf(*params_.width)) {
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else if (params_.width) {
        setFixedWidth(qRound(*params_.width));
    } else {
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    if (child_) {
        QPalette pal = child_->palette();
        const QColor ink = isEnabledButton() ? AppTheme::color(this, OrloColor::inkOnAccent) : AppTheme::txtSecondary(this);
        pal.setColor(QPalette::WindowText, ink);
        pal.setColor(QPalette::Text, ink);
        child_->setPalette(pal);
        child_->setFont(primaryButtonLabelStyle().font());
    }
    updateGeometry();
    layoutChild();
    update();
}

QColor PrimaryButton::contentColor() const
{
    // The disabled label is the secondary text colour: readable on the disabled fill in both themes.
    return ColorMath::lerp(AppTheme::color(this, OrloColor::inkOnAccent), AppTheme::txtSecondary(this), disabled_->value());
}

QSize PrimaryButton::sizeHint() const
{
    qreal contentWidth = 0;
    if (child_) {
        contentWidth = child_->sizeHint().width();
    } else {
        const QFontMetricsF metrics(primaryButtonLabelStyle().font());
        contentWidth = metrics.horizontalAdvance(params_.text);
        if (!params_.glyph.isNull())
            contentWidth += kPrimaryButtonIconPx + (params_.text.isEmpty() ? 0 : kPrimaryButtonIconGap);
    }
    int width = qCeil(contentWidth) + params_.padding.left() + params_.padding.right();
    if (params_.width && !std::isinf(*params_.width))
        width = qRound(*params_.width);
    return QSize(width, params_.height);
}

QSize PrimaryButton::minimumSizeHint() const { return sizeHint(); }

void PrimaryButton::layoutChild()
{
    if (!child_)
        return;
    const QRect inner = rect().marginsRemoved(params_.padding);
    QSize hint = child_->sizeHint().boundedTo(inner.size().expandedTo(QSize(0, 0)));
    if (!hint.isValid())
        hint = inner.size();
    QRect area(QPoint(0, 0), hint);
    area.moveCenter(rect().center());
    child_->setGeometry(area);
}

void PrimaryButton::resizeEvent(QResizeEvent*) { layoutChild(); }

void PrimaryButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF box = QRectF(rect());
    const qreal radius = params_.borderRadius;
    QPainterPath shape;
    shape.addRoundedRect(box, radius, radius);

    const qreal disabledMix = disabled_->value();
    painter.setPen(Qt::NoPen);
    if (disabledMix < 1) {
        painter.setOpacity(1 - disabledMix);
        if (params_.destructive) {
            painter.fillPath(shape, ColorMath::withAlpha(AppTheme::danger(), dangerAlpha_->value() / 255.0));
        } else {
            painter.fillPath(shape, AppTheme::accentGradient(box));
        }
        painter.setOpacity(1);
    }
    if (disabledMix > 0) {
        painter.setOpacity(disabledMix);
        painter.fillPath(shape, AppTheme::subtleOverlay(this, 0.08));
        painter.setOpacity(1);
    }

    if (!child_) {
        const TextStyle style = primaryButtonLabelStyle();
        const QColor ink = contentColor();
        const QFontMetricsF metrics(style.font());
        const qreal textWidth = metrics.horizontalAdvance(params_.text);
        const bool hasGlyph = !params_.glyph.isNull();
        const qreal total = textWidth + (hasGlyph ? kPrimaryButtonIconPx + (params_.text.isEmpty() ? 0 : kPrimaryButtonIconGap) : 0);
        qreal x = box.center().x() - total / 2;
        painter.setPen(ink);
        if (hasGlyph) {
            QFont iconFont(AppFonts::iconFamily());
            iconFont.setPixelSize(kPrimaryButtonIconPx);
            painter.setFont(iconFont);
            painter.drawText(QRectF(x, 0, kPrimaryButtonIconPx, box.height()), Qt::AlignCenter, QString(params_.glyph));
            x += kPrimaryButtonIconPx + kPrimaryButtonIconGap;
        }
        painter.setFont(style.font());
        painter.drawText(QRectF(x, 0, textWidth + 1, box.height()), Qt::AlignLeft | Qt::AlignVCenter, params_.text);
    }

    // The veil lies in front of the fill, the label and the icon.
    const qreal veil = veil_->value();
    if (veil > 0 && !params_.destructive && disabledMix < 1)
        painter.fillPath(shape, AppTheme::color(this, OrloColor::shadowInk, qRound(veil * (1 - disabledMix))));
}

void PrimaryButton::trigger()
{
    // The command may replace or delete this button: copy it first.
    const auto command = params_.onPressed;
    if (command)
        command();
}
