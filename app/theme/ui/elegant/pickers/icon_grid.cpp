#include "theme/ui/elegant/pickers/icon_grid.h"

#include "theme/app_theme.h"
#include "theme/color_math.h"
#include "theme/pressable_widget.h"
#include "theme/roving_focus.h"
#include "theme/ui/elegant/figures/figure_text.h"
#include "theme/ui/elegant/lists/list_row_parts.h"

#include <QAbstractButton>
#include <QPainter>

#include <cmath>

namespace {

TextStyle iconGridLabelStyle()
{
    return AppTheme::labelSmall().withWeight(400);
}

} // namespace

// One tile: the icon over its label, washed while pressed.
class IconGrid::Tile : public PressableWidget {
public:
    Tile(IconGrid* grid, int index)
        : PressableWidget(grid)
        , grid_(grid)
        , index_(index)
    {
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(item().label);
    }

protected:
    const IconGridItem& item() const { return grid_->params_.items[index_]; }
    bool acceptsPress() const override { return static_cast<bool>(item().onTap); }
    void trigger() override
    {
        const auto tap = item().onTap;
        tap();
    }

    void paintEvent(QPaintEvent*) override
    {
        const IconGridParams& params = grid_->params_;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const TextStyle style = iconGridLabelStyle();
        const QRectF tile(rect());
        if (isPressed()) {
            p.setPen(Qt::NoPen);
            p.setBrush(AppTheme::subtleOverlay(this, 0.06));
            p.drawRoundedRect(tile, 6, 6);
        }
        const QColor iconColor = ColorMath::withAlpha(AppTheme::txtPrimary(this), params.opacity);
        const QColor labelColor = ColorMath::withAlpha(AppTheme::txtSecondary(this), params.opacity);
        const QRectF icon(tile.center().x() - params.iconSize / 2, tile.top() + 8, params.iconSize, params.iconSize);
        paintTintedAsset(p, icon, QStringLiteral("assets/icons/") + item().iconName + QStringLiteral(".svg"), iconColor);
        const QRectF label(tile.left(), icon.bottom() + 8, tile.width(), style.lineHeight());
        FigureText::paint(p, label, style, labelColor, { FigureText::elided(style, item().label, tile.width()) },
                          Qt::AlignHCenter);
    }

private:
    IconGrid* grid_;
    int index_;
};

IconGrid::IconGrid(IconGridParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
    , focusStop_(new RovingFocus(this))
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    QList<QAbstractButton*> buttons;
    for (int i = 0; i < params_.items.size(); ++i) {
        auto* tile = new Tile(this, i);
        tiles_ << tile;
        buttons << tile;
    }
    focusStop_->setButtons(buttons);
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

void IconGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const QList<QRectF> rects = tileRects(width());
    for (int i = 0; i < tiles_.size() && i < rects.size(); ++i)
        tiles_[i]->setGeometry(rects[i].toAlignedRect());
}
