// Where overlay content goes inside the window: plain geometry, tested without widgets.
#pragma once

#include <QRect>
#include <QSize>

constexpr int kOverlayDialogMargin = 24; // least space kept between a dialog and the window's edges
constexpr int kOverlaySheetMaxWidth = 640;
constexpr int kOverlayPopupGap = 4; // space between a popup and its anchor

// A dialog of preferred size `hint`, shrunk to fit `bounds` less the margin, centred.
QRect placeDialog(QSize hint, const QRect& bounds, int margin = kOverlayDialogMargin);

// A sheet along the bottom edge: as wide as its hint allows between the bounds' width and the sheet's
// maximum width, centred horizontally, at most the bounds' height.
QRect placeSheet(QSize hint, const QRect& bounds, int maxWidth = kOverlaySheetMaxWidth);

// A popup of `size` below `anchor`, left edges aligned; above it when it does not fit below and there
// is more room above; shifted (and, when larger than `bounds`, shrunk) to stay inside `bounds`.
QRect placePopup(const QRect& anchor, QSize size, const QRect& bounds, int gap = kOverlayPopupGap);
