#include "widgets/home_v2/row_adornment.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/surfaces/deck_editorial.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "toolkit/clock.h"
#include "widgets/home_v2/preview_item_row.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

TextStyle sectionStyle(const QWidget* context)
{
    if (DeckEditorial::of(context))
        return DeckEditorial::kicker(DeckEditorial::faint(context));
    return ElegantSectionLabel::styleFor(context, true);
}

TextStyle trailingStyle(const QWidget* context)
{
    if (DeckEditorial::of(context))
        return DeckEditorial::sansStyle(DeckEditorial::faint(context), 12.5);
    return AppTheme::plainText(12, 500, 1.4);
}

} // namespace

// ---- section header

PreviewSectionHeader::PreviewSectionHeader(QString label, QWidget* parent)
    : QWidget(parent)
    , label_(std::move(label))
{
    setObjectName(QStringLiteral("previewSectionHeader"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(label_);
}

QString PreviewSectionHeader::shownText() const
{
    return DeckEditorial::of(this) ? label_.toUpper() : label_;
}

QSize PreviewSectionHeader::sizeHint() const
{
    const TextStyle style = sectionStyle(this);
    const QFontMetricsF metrics(style.font());
    const qreal line = std::max(style.lineHeight(), metrics.height());
    return { int(std::ceil(32 + metrics.horizontalAdvance(shownText()))), int(std::ceil(12 + line + 4)) };
}

bool PreviewSectionHeader::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)
        updateGeometry();
    return QWidget::event(event);
}

void PreviewSectionHeader::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    const TextStyle style = sectionStyle(this);
    const bool editorial = DeckEditorial::of(this);
    p.setFont(style.font());
    p.setPen(editorial ? DeckEditorial::faint(this) : AppTheme::txtSecondary(this));
    const QRectF box(16, 12, std::max(0, width() - 32), std::max(0, height() - 16));
    const QString text = QFontMetricsF(style.font()).elidedText(shownText(), Qt::ElideRight, box.width());
    p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, text);
}

// ---- source icon

SourceIconLeading::SourceIconLeading(QString assetPath, QColor accent, QWidget* parent)
    : QWidget(parent)
    , asset_(std::move(assetPath))
    , accent_(std::move(accent))
{
    setFixedSize(28, 28);
}

void SourceIconLeading::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = accent_;
    fill.setAlphaF(0.1f);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(rect()), 6, 6);
    paintTintedAsset(p, QRectF(7, 7, 14, 14), asset_, accent_);
}

// ---- file icon

FileIconLeading::FileIconLeading(QString extension, QWidget* parent)
    : QWidget(parent)
    , extension_(std::move(extension))
{
    setFixedSize(32, 32);
    setAccessibleName(extension_.toUpper());
}

void FileIconLeading::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(AppTheme::subtleOverlay(this, 0.05));
    p.drawRoundedRect(QRectF(rect()), 6, 6);
    p.setPen(AppTheme::txtSecondary(this));
    p.setFont(AppTheme::plainText(10, 700).withLetterSpacing(0.3).font());
    p.drawText(QRectF(rect()), Qt::AlignCenter, extension_.toUpper());
}

// ---- dot

LeadingDot::LeadingDot(PreviewTone tone, QColor accent, bool accentForNeutral, QWidget* parent)
    : QWidget(parent)
    , tone_(tone)
    , accent_(std::move(accent))
    , accentForNeutral_(accentForNeutral)
{
    setFixedSize(6, 6);
}

QColor LeadingDot::color() const
{
    if (tone_ == PreviewTone::neutral && accentForNeutral_)
        return accent_;
    return previewToneColor(this, tone_);
}

void LeadingDot::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color());
    p.drawEllipse(QRectF(rect()));
}

// ---- trailing chip

TrailingChip::TrailingChip(PreviewItemTrailing trailing, QWidget* parent)
    : QWidget(parent)
    , trailing_(std::move(trailing))
    , text_(previewFormatTrailing(trailing_, Clock::system().now()))
{
    setObjectName(QStringLiteral("trailingChip"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text_);
    if (text_.isEmpty())
        setFixedSize(0, 0);
}

QColor TrailingChip::color() const
{
    if (DeckEditorial::of(this)) {
        if (trailing_.tone == PreviewTone::critical)
            return DeckEditorial::terra(this);
        if (trailing_.tone == PreviewTone::warning)
            return DeckEditorial::ochre(this);
        return DeckEditorial::faint(this);
    }
    return previewToneColor(this, trailing_.tone);
}

QSize TrailingChip::sizeHint() const
{
    if (text_.isEmpty())
        return { 0, 0 };
    const TextStyle style = trailingStyle(this);
    const QFontMetricsF metrics(style.font());
    return { int(std::ceil(metrics.horizontalAdvance(text_))), int(std::ceil(std::max(style.lineHeight(), metrics.height()))) };
}

void TrailingChip::paintEvent(QPaintEvent*)
{
    if (text_.isEmpty())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(trailingStyle(this).font());
    p.setPen(color());
    p.drawText(QRectF(rect()), Qt::AlignRight | Qt::AlignVCenter, text_);
}

// ---- trailing glyph

TrailingGlyph::TrailingGlyph(QString icon, QWidget* parent)
    : QWidget(parent)
    , icon_(std::move(icon))
{
    setFixedSize(15, 15);
}

char16_t TrailingGlyph::glyphFor(const QString& icon)
{
    if (icon == QLatin1String("forum"))
        return 0xE40D;
    if (icon == QLatin1String("work"))
        return 0xE062;
    return 0xE0CC;
}

void TrailingGlyph::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor color = AppTheme::txtTertiary(this);
    if (icon_.startsWith(QLatin1String("svg:")))
        paintTintedAsset(p, QRectF(0.5, 0.5, 14, 14), icon_.mid(4), color);
    else if (const auto asset = providerIconAsset(icon_))
        paintTintedAsset(p, QRectF(rect()), *asset, color);
    else
        AppIcons::paintGlyph(p, QRectF(rect()), QChar(glyphFor(icon_)), 15, color);
}
