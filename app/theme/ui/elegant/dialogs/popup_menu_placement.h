// Where anchored menus and pointer context menus go inside the window: plain geometry, tested without
// widgets.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

// How a menu lines up with its anchor; it also names the corner the menu grows in from (top left, top
// right, top centre).
enum class PopupAlign { start, end, center };

struct ElegantPopupPlacement {
    qreal left = 0;
    qreal top = 0;
    qreal maxHeight = 0;   // the most the menu may take; its rows scroll beyond it
    qreal usedHeight = 0;  // min(estimate, maxHeight): what the top edge was computed from
    bool above = false;    // opened above the anchor
};

// The estimate a menu is placed by when the caller gives none: 48 per item and 16, plus 44 for a search
// field.
qreal elegantPopupEstimatedHeight(int itemCount, bool searchable, std::optional<qreal> estimatedHeight = std::nullopt);

// A menu `width` wide hanging from `anchor` in an area of `area` (both in the same coordinates, the area
// starting at 0,0). Kept 8 inside the area; flipped to the other alignment when its own does not fit;
// opened above when the estimate does not fit below and there is more room above. When the area is too
// narrow for the menu and its margins, the menu is centred in it.
ElegantPopupPlacement placeElegantPopup(const QRectF& anchor, const QSizeF& area, qreal width, qreal estimatedHeight,
                                        PopupAlign align);

// Top-left corner of a pointer context menu of `itemCount` rows (40 each, plus 12) at `position`: kept
// 8 inside the window, assuming the menu's least width of 180.
QPointF placeContextMenu(QPointF position, const QSizeF& window, int itemCount);
