// Where overlay content goes inside the window: plain geometry, tested without widgets.
#pragma once

#include "toolkit/toolkit_style.h"

#include <QRect>
#include <QSize>

// The margin, maximum width and gap default to the installed OverlayStyle.

// A dialog of preferred size `hint`, shrunk to fit `bounds` less the margin, centred.
QRect placeDialog(QSize hint, const QRect& bounds, int margin = ToolkitStyle::overlay().dialogMargin);

// A sheet along the bottom edge: as wide as its hint allows between the bounds' width and the sheet's
// maximum width, centred horizontally, at most the bounds' height.
QRect placeSheet(QSize hint, const QRect& bounds, int maxWidth = ToolkitStyle::overlay().sheetMaxWidth);

// A popup of `size` below `anchor`, left edges aligned; above it when it does not fit below and there
// is more room above; shifted (and, when larger than `bounds`, shrunk) to stay inside `bounds`.
QRect placePopup(const QRect& anchor, QSize size, const QRect& bounds, int gap = ToolkitStyle::overlay().popupGap);
