#include "shell/menu_count_chip.h"

#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "theme/color_math.h"
#include "theme/ui/elegant/figures/figure_text.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr qreal kCountChipPadX = 6;
constexpr qreal kCountChipPadY = 1;
constexpr qreal kCountChipRadius = OrloRadius::kMd;

} // namespace

MenuCountChip::MenuCountChip(int count, QWidget* parent)
    : QWidget(parent)
    , count_(count)
{
    setObjectName(QStringLiteral("menuCountChip"));
    setAccessibleName(text());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&ActiveTheme::instance(), &ChangeNotifier::changed, this, [this] {
        updateGeometry();
        update();
    });
}

TextStyle MenuCountChip::textStyle(const QWidget* context)
{
    TextStyle style = AppTheme::labelSmall();
    style.size = 12;
    style.weight = 500;
    style.letterSpacing.reset();
    style.height.reset();
    return AppTheme::weighted(context, style);
}

QSize MenuCountChip::sizeHint() const
{
    const TextStyle style = textStyle(this);
    const qreal w = FigureText::width(style, text()) + 2 * kCountChipPadX;
    const qreal h = FigureText::lineHeight(style) + 2 * kCountChipPadY;
    return { int(std::ceil(w)), int(std::ceil(h)) };
}

void MenuCountChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(ColorMath::withAlpha(AppTheme::txtSecondary(this), 0.18), 1));
    painter.setBrush(AppTheme::bgCard(this));
    painter.drawRoundedRect(box, kCountChipRadius, kCountChipRadius);
    const TextStyle style = textStyle(this);
    const qreal lineHeight = FigureText::lineHeight(style);
    FigureText::paint(painter, QRectF(0, (height() - lineHeight) / 2, width(), lineHeight), style,
                      AppTheme::txtSecondary(this), { text() }, Qt::AlignHCenter);
}
