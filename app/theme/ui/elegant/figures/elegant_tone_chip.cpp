#include "theme/ui/elegant/figures/elegant_tone_chip.h"

#include "theme/active_theme.h"
#include "theme/app_fonts.h"
#include "theme/app_theme.h"
#include "theme/color_math.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

QSize toneChipSize(const TextStyle& style, const QString& text, int padX, int padY)
{
    const QFontMetricsF metrics(style.font());
    const int w = int(std::ceil(metrics.horizontalAdvance(text))) + 2 * padX;
    const int h = int(std::ceil(style.lineHeight())) + 2 * padY;
    return { w, h };
}

QString toneChipElided(const TextStyle& style, const QString& text, int width)
{
    return QFontMetricsF(style.font()).elidedText(text, Qt::ElideRight, std::max(0, width));
}

void toneChipPaint(QWidget* widget, const QColor& fill, qreal radius, const TextStyle& style, const QColor& ink,
                   const QString& shown, int padX)
{
    QPainter painter(widget);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(widget->rect()), radius, radius);
    painter.fillPath(shape, fill);
    painter.setFont(style.font());
    painter.setPen(ink);
    painter.drawText(QRectF(widget->rect()).adjusted(padX, 0, -padX, 0), Qt::AlignLeft | Qt::AlignVCenter, shown);
}

} // namespace

// ---- ElegantToneDot ----

ElegantToneDot::ElegantToneDot(ElegantTone tone, int size, QWidget* parent)
    : QWidget(parent)
    , tone_(tone)
    , size_(size)
{
    setFixedSize(size_, size_);
    setAccessibleName(accessibleLabel(tone_));
    connect(&ActiveTheme::instance(), &ChangeNotifier::changed, this, qOverload<>(&QWidget::update));
}

QString ElegantToneDot::accessibleLabel(ElegantTone tone)
{
    switch (tone) {
    case ElegantTone::critical: return QStringLiteral("Negative");
    case ElegantTone::warning: return QStringLiteral("Needs a look");
    case ElegantTone::success: return QStringLiteral("Positive");
    default: return QStringLiteral("Neutral");
    }
}

QColor ElegantToneDot::color() const
{
    return tone_ == ElegantTone::neutral ? AppTheme::txtSecondary(this) : ElegantToneColors::resolve(this, tone_);
}

QSize ElegantToneDot::sizeHint() const
{
    return { size_, size_ };
}

void ElegantToneDot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color());
    painter.drawEllipse(QRectF(0, 0, size_, size_));
}

// ---- ElegantToneChip ----

ElegantToneChip::ElegantToneChip(const QString& label, ElegantTone tone, bool solid, QWidget* parent)
    : QWidget(parent)
    , label_(label)
    , tone_(tone)
    , solid_(solid)
{
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setAccessibleName(label_);
    connect(&ActiveTheme::instance(), &ChangeNotifier::changed, this, qOverload<>(&QWidget::update));
}

TextStyle ElegantToneChip::textStyle()
{
    TextStyle style;
    style.family = AppFonts::sansFamily();
    style.size = 11;
    style.weight = 700;
    style.letterSpacing = 0.3;
    return style;
}

QColor ElegantToneChip::fillColor() const
{
    const QColor tone = ElegantToneColors::resolve(this, tone_);
    return solid_ ? tone : ColorMath::withAlpha(tone, 0.12);
}

QColor ElegantToneChip::textColor() const
{
    if (!solid_)
        return ElegantToneColors::resolveText(this, tone_);
    if (tone_ == ElegantTone::critical || tone_ == ElegantTone::action)
        return AppTheme::color(this, OrloColor::inkOnAccent);
    return AppTheme::bgCard(this);
}

QString ElegantToneChip::shownText() const
{
    return toneChipElided(textStyle(), label_, width() - 16);
}

QSize ElegantToneChip::sizeHint() const
{
    return toneChipSize(textStyle(), label_, 8, 3);
}

QSize ElegantToneChip::minimumSizeHint() const
{
    return { 16 + 8, sizeHint().height() };
}

void ElegantToneChip::paintEvent(QPaintEvent*)
{
    toneChipPaint(this, fillColor(), 4, textStyle(), textColor(), shownText(), 8);
}

// ---- ElegantTagChip ----

ElegantTagChip::ElegantTagChip(const QString& text, QWidget* parent)
    : QWidget(parent)
    , text_(text)
{
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setAccessibleName(text_);
    connect(&ActiveTheme::instance(), &ChangeNotifier::changed, this, qOverload<>(&QWidget::update));
}

TextStyle ElegantTagChip::textStyle()
{
    return AppTheme::labelSmall().withWeight(500).withHeight(1.3);
}

QString ElegantTagChip::shownText() const
{
    return toneChipElided(textStyle(), text_, width() - 18);
}

QSize ElegantTagChip::sizeHint() const
{
    return toneChipSize(textStyle(), text_, 9, 3);
}

QSize ElegantTagChip::minimumSizeHint() const
{
    return { 18 + 8, sizeHint().height() };
}

void ElegantTagChip::paintEvent(QPaintEvent*)
{
    toneChipPaint(this, AppTheme::inkTint(this), 6, textStyle(), AppTheme::txtSecondary(this), shownText(), 9);
}
