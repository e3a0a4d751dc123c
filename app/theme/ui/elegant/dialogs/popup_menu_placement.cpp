#include "theme/ui/elegant/dialogs/popup_menu_placement.h"
#include "theme/orlo_tokens.h"

#include <algorithm>

namespace {

constexpr qreal kPopupEdge = 8;
constexpr qreal kPopupGap = OrloSpacing::kXs;

qreal popupLeftFor(PopupAlign align, const QRectF& anchor, qreal width)
{
    switch (align) {
    case PopupAlign::start:
        return anchor.left();
    case PopupAlign::end:
        return anchor.right() - width;
    case PopupAlign::center:
        return anchor.center().x() - width / 2;
    }
    return anchor.left();
}

} // namespace

qreal elegantPopupEstimatedHeight(int itemCount, bool searchable, std::optional<qreal> estimatedHeight)
{
    if (estimatedHeight)
        return *estimatedHeight;
    return 48.0 * itemCount + 16 + (searchable ? 44 : 0);
}

ElegantPopupPlacement placeElegantPopup(const QRectF& anchor, const QSizeF& area, qreal width, qreal estimatedHeight,
                                        PopupAlign align)
{
    ElegantPopupPlacement placed;

    const auto fits = [&](qreal left) { return left >= kPopupEdge && left + width <= area.width() - kPopupEdge; };
    const qreal first = popupLeftFor(align, anchor, width);
    const PopupAlign opposite = align == PopupAlign::start ? PopupAlign::end : PopupAlign::start;
    const qreal second = popupLeftFor(opposite, anchor, width);
    if (fits(first))
        placed.left = first;
    else if (fits(second))
        placed.left = second;
    else if (area.width() - kPopupEdge - width >= kPopupEdge)
        placed.left = std::clamp(first, kPopupEdge, area.width() - kPopupEdge - width);
    else
        placed.left = (area.width() - width) / 2; // no room for the margins: centred, overhanging both sides alike

    const qreal below = area.height() - anchor.bottom() - kPopupGap - kPopupEdge;
    const qreal above = anchor.top() - kPopupGap - kPopupEdge;
    placed.above = !(estimatedHeight <= below || below >= above);
    const qreal room = placed.above ? above : below;
    placed.maxHeight = std::clamp(std::max(room, qreal(120)), qreal(0), 0.7 * area.height());
    placed.usedHeight = std::min(estimatedHeight, placed.maxHeight);
    if (placed.above)
        placed.top = anchor.top() - placed.usedHeight - kPopupGap;
    else
        placed.top = std::min(anchor.bottom() + kPopupGap, area.height() - kPopupEdge - placed.usedHeight);
    placed.top = std::max(placed.top, kPopupEdge);
    return placed;
}

QPointF placeContextMenu(QPointF position, const QSizeF& window, int itemCount)
{
    constexpr qreal kContextMenuWidth = 180;
    qreal x = position.x();
    if (x + kContextMenuWidth > window.width() - kPopupEdge)
        x = window.width() - kContextMenuWidth - kPopupEdge;
    x = std::max(x, kPopupEdge);
    const qreal height = 40.0 * itemCount + 12;
    qreal y = position.y();
    if (y + height > window.height() - kPopupEdge)
        y = window.height() - height - kPopupEdge;
    y = std::max(y, kPopupEdge);
    return { x, y };
}
