#include "theme/ui/elegant/fields/elegant_switch.h"

#include "theme/ui/elegant/text/themed_label.h"
#include "theme/animated_value.h"
#include "theme/app_theme.h"
#include "theme/color_math.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kSwitchMotionMs = 160;
constexpr qreal kSwitchKnob = 18;
constexpr qreal kSwitchLabelGap = OrloSpacing::kMd;

} // namespace

ElegantSwitch::ElegantSwitch(ElegantSwitchParams params, QWidget* parent)
    : PressableWidget(parent)
    , position_(new AnimatedValue(params.value ? 1 : 0, kSwitchMotionMs, QEasingCurve::OutQuad, this))
    , label_(new ThemedLabel({}, [](const QWidget*) { return AppTheme::bodyMedium(); }, &AppTheme::txtSecondary, this))
    , dim_(new QGraphicsOpacityEffect(this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(int(kTrackWidth + kSwitchLabelGap), 0, 0, 0);
    row->addWidget(label_, 1, Qt::AlignVCenter);
    label_->setWordWrap(true);
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    setMinimumHeight(kRowHeight);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setCheckable(true);
    setGraphicsEffect(dim_);
    connect(position_, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    setParams(std::move(params));
}

void ElegantSwitch::setParams(ElegantSwitchParams params)
{
    params_ = std::move(params);
    if (isVisible())
        position_->animateTo(params_.value ? 1 : 0);
    else
        position_->jumpTo(params_.value ? 1 : 0);
    label_->setText(params_.label.value_or(QString()));
    label_->setVisible(params_.label.has_value());
    layout()->setContentsMargins(params_.label ? int(kTrackWidth + kSwitchLabelGap) : int(kTrackWidth), 0, 0, 0);
    dim_->setOpacity(params_.enabled ? 1.0 : 0.5);
    dim_->setEnabled(!params_.enabled);
    setCursor(params_.enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setAccessibleName(params_.label.value_or(QStringLiteral("Switch")));
    setChecked(params_.value);
    if (!params_.enabled)
        clearPointerState();
    updateGeometry();
    update();
}

QRectF ElegantSwitch::trackRect() const
{
    return QRectF(0, (height() - kTrackHeight) / 2, kTrackWidth, kTrackHeight);
}

QRectF ElegantSwitch::knobRect() const
{
    const QRectF track = trackRect();
    const qreal left = 3 + (23 - 3) * position_->value();
    return QRectF(track.left() + left, track.top() + 3, kSwitchKnob, kSwitchKnob);
}

QColor ElegantSwitch::trackColor() const
{
    const QColor off = ColorMath::withAlpha(AppTheme::txtTertiary(this), 0.1);
    return ColorMath::lerp(off, AppTheme::switchOn(this), position_->value());
}

void ElegantSwitch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (params_.enabled && (isHovered() || isPressed())) {
        QPainterPath wash;
        wash.addRoundedRect(QRectF(rect()), 6, 6);
        painter.fillPath(wash, AppTheme::subtleOverlay(this, isPressed() ? 0.08 : 0.05));
    }
    const QRectF track = trackRect();
    painter.setPen(Qt::NoPen);
    painter.setBrush(trackColor());
    painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);

    const QRectF knob = knobRect();
    // Shadow of black at 0.12, offset (0, 1), blur 3.
    painter.setBrush(ColorMath::withAlpha(AppTheme::color(this, OrloColor::shadowInk), 0.06));
    painter.drawEllipse(knob.translated(0, 1).adjusted(-1.5, -1.5, 1.5, 1.5));
    painter.setBrush(ColorMath::withAlpha(AppTheme::color(this, OrloColor::shadowInk), 0.06));
    painter.drawEllipse(knob.translated(0, 1).adjusted(-0.5, -0.5, 0.5, 0.5));
    painter.setBrush(AppTheme::color(this, OrloColor::switchThumb));
    painter.drawEllipse(knob);
}

void ElegantSwitch::trigger()
{
    if (params_.enabled && params_.onChanged) {
        const auto report = params_.onChanged;
        report(!params_.value);
    }
}
