#include "widgets/home_v2/tile_footer.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "utils/widget_tile_choices.h"

#include <QPainter>

namespace {

TextStyle footerStyle(bool tappable)
{
    return AppTheme::plainText(12, tappable ? 500 : 400, 1.3);
}

} // namespace

TileRichFooter::TileRichFooter(int hidden, QColor accent, std::function<void()> onTap, QWidget* parent)
    : PressableWidget(parent)
    , text_(widgetTileFooterText(hidden))
    , accent_(std::move(accent))
    , onTap_(std::move(onTap))
{
    setAccessibleName(text_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (isTappable())
        setCursor(Qt::PointingHandCursor);
}

QSize TileRichFooter::sizeHint() const
{
    const QFontMetricsF metrics(footerStyle(isTappable()).font());
    const int icon = isTappable() ? 4 + 12 : 0;
    return { qCeil(metrics.horizontalAdvance(text_)) + icon + 32, qCeil(std::max<qreal>(metrics.height(), 12)) + 24 };
}

void TileRichFooter::activate()
{
    if (onTap_)
        onTap_();
}

void TileRichFooter::paintEvent(QPaintEvent* event)
{
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (isTappable())
            paintPressWash(p, 0);
        const bool tappable = isTappable();
        const QColor color = tappable ? accent_ : AppTheme::txtTertiary(this);
        const QFont font = footerStyle(tappable).font();
        p.setFont(font);
        p.setPen(color);
        const QFontMetricsF metrics(font);
        const qreal textWidth = metrics.horizontalAdvance(text_);
        const qreal total = textWidth + (tappable ? 4 + 12 : 0);
        const qreal left = (width() - total) / 2.0;
        const QRectF textBox(left, 0, textWidth + 1, height());
        p.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter, text_);
        if (tappable)
            AppIcons::paintGlyph(p, QRectF(left + textWidth + 4, (height() - 12) / 2.0, 12, 12), QChar(kArrow), 12, color);
    }
    PressableWidget::paintEvent(event);
}
