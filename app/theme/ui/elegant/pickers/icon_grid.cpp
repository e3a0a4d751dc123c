#include "theme/ui/elegant/pickers/icon_grid.h"

#include "theme/app_theme.h"
#include "theme/color_math.h"
#include "theme/ui/elegant/figures/figure_text.h"
#include "theme/ui/elegant/lists/list_row_parts.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

TextStyle iconGridLabelStyle()
{
    return AppTheme::labelSmall().withWeight(400);
}

} // namespace

IconGrid::IconGrid(IconGridParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setMouseTracking(true);
}

qreal IconGrid::tileWidth(qreal width) const
{
    const int columns = qMax(1, params_.columns);
    return qMax<qreal>(0, (width - (columns - 1) * params_.spacing) / columns);
}

qreal IconGrid::tileHeight() const
{
    return 8 + params_.iconSize + 8 + iconGridLabelStyle().lineHeight() + 8;
}

QList<QRectF> IconGrid::tileRects(qreal width) const
{
    QList<QRectF> out;
    const int columns = qMax(1, params_.columns);
    const qreal w = tileWidth(width);
    const qreal h = tileHeight();
    for (int i = 0; i < params_.items.size(); ++i) {
        const int row = i / columns;
        const int column = i % columns;
        out << QRectF(column * (w + params_.spacing), row * (h + params_.runSpacing), w, h);
    }
    return out;
}

int IconGrid::tileAt(const QPointF& point) const
{
    const QList<QRectF> rects = tileRects(width());
    for (int i = 0; i < rects.size(); ++i)
        if (rects[i].contains(point))
            return i;
    return -1;
}

int IconGrid::heightForWidth(int width) const
{
    const QList<QRectF> rects = tileRects(width);
    return rects.isEmpty() ? 0 : int(std::ceil(rects.last().bottom()));
}

QSize IconGrid::sizeHint() const
{
    const int w = qMax(width(), 320);
    return { w, heightForWidth(w) };
}

void IconGrid::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QList<QRectF> rects = tileRects(width());
    const TextStyle style = iconGridLabelStyle();
    const QColor iconColor = ColorMath::withAlpha(AppTheme::txtPrimary(this), params_.opacity);
    const QColor labelColor = ColorMath::withAlpha(AppTheme::txtSecondary(this), params_.opacity);
    for (int i = 0; i < rects.size(); ++i) {
        const QRectF tile = rects[i];
        if (i == pressed_) {
            p.setPen(Qt::NoPen);
            p.setBrush(AppTheme::subtleOverlay(this, 0.06));
            p.drawRoundedRect(tile, OrloRadius::kSm, OrloRadius::kSm);
        }
        const IconGridItem& item = params_.items[i];
        const QRectF icon(tile.center().x() - params_.iconSize / 2, tile.top() + 8, params_.iconSize, params_.iconSize);
        paintTintedAsset(p, icon, QStringLiteral("assets/icons/") + item.iconName + QStringLiteral(".svg"), iconColor);
        const QRectF label(tile.left(), icon.bottom() + 8, tile.width(), style.lineHeight());
        FigureText::paint(p, label, style, labelColor, { FigureText::elided(style, item.label, tile.width()) },
                          Qt::AlignHCenter);
    }
}

void IconGrid::mouseMoveEvent(QMouseEvent* event)
{
    setCursor(tileAt(event->position()) >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void IconGrid::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        pressed_ = tileAt(event->position());
        update();
    }
}

void IconGrid::mouseReleaseEvent(QMouseEvent* event)
{
    const int pressed = pressed_;
    pressed_ = -1;
    update();
    if (event->button() != Qt::LeftButton || pressed < 0 || tileAt(event->position()) != pressed)
        return;
    if (const auto tap = params_.items[pressed].onTap)
        tap();
}

void IconGrid::leaveEvent(QEvent*)
{
    pressed_ = -1;
    update();
}
