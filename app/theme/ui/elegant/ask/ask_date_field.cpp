#include "theme/ui/elegant/ask/ask_date_field.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/orlo_tokens.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

constexpr char16_t kAskDateFieldGlyph = 0xE063; // calendar
constexpr qreal kAskDateFieldGlyphSize = 14;
constexpr qreal kAskDateFieldPadH = 10;
constexpr qreal kAskDateFieldPadV = 6;

TextStyle askDateFieldStyle()
{
    return AppTheme::bodySmall().withWeight(500);
}

} // namespace

AskDateField::AskDateField(AskDateFieldParams params, QWidget* parent)
    : PressableWidget(parent)
    , params_(std::move(params))
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(params_.label);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

void AskDateField::setParams(AskDateFieldParams params)
{
    params_ = std::move(params);
    setAccessibleName(params_.label);
    if (!acceptsPress())
        clearPointerState();
    updateGeometry();
    update();
}

QSize AskDateField::sizeHint() const
{
    const TextStyle style = askDateFieldStyle();
    const QFontMetricsF metrics(style.font());
    const qreal w = kAskDateFieldPadH + kAskDateFieldGlyphSize + OrloSpacing::kSm + metrics.horizontalAdvance(params_.label)
        + kAskDateFieldPadH + 2;
    const qreal h = kAskDateFieldPadV + std::max(style.lineHeight(), kAskDateFieldGlyphSize) + kAskDateFieldPadV;
    return QSize(int(std::ceil(w)), int(std::ceil(h)));
}

QSize AskDateField::minimumSizeHint() const
{
    return QSize(int(kAskDateFieldPadH * 2 + kAskDateFieldGlyphSize + OrloSpacing::kSm + 24), sizeHint().height());
}

void AskDateField::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(params_.enabled ? 1.0 : 0.5);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppTheme::bgSecondary(this));
    painter.drawRoundedRect(box, OrloRadius::kSm, OrloRadius::kSm);
    if (acceptsPress() && (isHovered() || isPressed())) {
        painter.setBrush(AppTheme::subtleOverlay(this, isPressed() ? 0.08 : 0.05));
        painter.drawRoundedRect(box, OrloRadius::kSm, OrloRadius::kSm);
    }
    const QRectF inner = box.adjusted(kAskDateFieldPadH, kAskDateFieldPadV, -kAskDateFieldPadH, -kAskDateFieldPadV);
    const QRectF glyph(inner.left(), inner.center().y() - kAskDateFieldGlyphSize / 2, kAskDateFieldGlyphSize,
                       kAskDateFieldGlyphSize);
    AppIcons::paintGlyph(painter, glyph, QChar(kAskDateFieldGlyph), kAskDateFieldGlyphSize, AppTheme::txtSecondary(this));
    const TextStyle style = askDateFieldStyle();
    const QRectF textBox(glyph.right() + OrloSpacing::kSm, inner.top(), std::max<qreal>(0, inner.right() - glyph.right() - OrloSpacing::kSm),
                         inner.height());
    const QFontMetricsF metrics(style.font());
    painter.setFont(style.font());
    painter.setPen(AppTheme::txtPrimary(this));
    painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter, metrics.elidedText(params_.label, Qt::ElideRight, textBox.width()));
}

void AskDateField::trigger()
{
    const auto tap = params_.onTap;
    if (params_.enabled && tap)
        tap();
}
