// The kit's sheets. Each opener is a coroutine that finishes with the value the sheet was closed with
// (closeElegantSheet from inside the body or footer), or nothing when the user dismissed it (a click
// outside, Esc, the close button, a drag down). Every open sheet counts as an open modal.
//
//     auto* actions = new ElegantSheetActions({.primaryLabel = "Add", .onPrimary = [&] { closeElegantSheet(form, form->value()); }});
//     const std::optional<QVariant> picked = co_await showElegantSheet(form, this, "Add a tag", {.footer = actions});
//
// Sheets: `showElegantSheet(body, context, title, ElegantSheetOptions{subtitle, footer, onSearch, searchHint,
// scrollable})`, `showElegantDraggableSheet(builder(QScrollArea*), context, title,
// ElegantDraggableSheetOptions{..., initialSize 0.55, minSize 0.35, maxSize 0.93})`, `showElegantFullSheet(body,
// context)` → `std::optional<QVariant>`: the value given to `closeElegantSheet(widgetInside, value)`, nothing when
// dismissed. A window from 840 wide gets the centred panel; narrower ones a bottom sheet. The sheet is a
// whole-window stage (`showSheet`) holding a blurred picture of the window, the tap-outside area and the frame
// (`ElegantSheetFrame`, `elegant_sheet_frame.h`). Footers: `ElegantSheetActions{primaryLabel, onPrimary (empty:
// disabled), secondaryLabel, onSecondary, destructive}`. `showNeverSendSheet(context)` (`never_send_sheet.h`).
#pragma once

#include "theme/ui/elegant/dialogs/elegant_sheet_frame.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>

class QScrollArea;

struct ElegantSheetOptions {
    QString subtitle;
    QWidget* footer = nullptr;                      // usually an ElegantSheetActions row
    std::function<void(const QString&)> onSearch;
    QString searchHint = QStringLiteral("Search…");
    bool scrollable = false;
};

struct ElegantDraggableSheetOptions {
    QString subtitle;
    QWidget* footer = nullptr;
    std::function<void(const QString&)> onSearch;
    QString searchHint = QStringLiteral("Search…");
    qreal initialSize = 0.55;   // fractions of the height the sheet may take
    qreal minSize = 0.35;       // reaching it closes the sheet
    qreal maxSize = 0.93;
};

// Builds the draggable sheet's body around `scroller`, the scroll area the sheet hands it: put the list
// in it (setWidget) and return it, or a widget that holds it.
using ElegantSheetBodyBuilder = std::function<QWidget*(QScrollArea* scroller)>;

// The standard sheet: a centred panel (at most 520 wide and 80 % of the window's height) on a wide
// window (ResponsiveUtils::isWindowExpanded, decided once, when the sheet opens), else a bottom sheet at
// most 560 wide.
QCoro::Task<std::optional<QVariant>> showElegantSheet(QWidget* body, QWidget* context, QString title,
                                                      ElegantSheetOptions options = {});
// A bottom sheet whose height snaps between fractions of the window; the centred panel on a wide window.
QCoro::Task<std::optional<QVariant>> showElegantDraggableSheet(ElegantSheetBodyBuilder builder, QWidget* context,
                                                               QString title, ElegantDraggableSheetOptions options = {});
// A bottom sheet filling the window but for a 24-high strip at the top; no header.
QCoro::Task<std::optional<QVariant>> showElegantFullSheet(QWidget* body, QWidget* context);

// Closes the sheet holding `inside` with `result`; false when `inside` is in no sheet.
bool closeElegantSheet(QWidget* inside, const QVariant& result);
// Dismisses the sheet holding `inside` as the close button does.
bool dismissElegantSheet(QWidget* inside);

// How the draggable sheet settles: plain arithmetic.
namespace elegant_sheet_snap {
// min, then initial only when strictly between min and max, then max.
QList<qreal> snapPoints(qreal minSize, qreal initialSize, qreal maxSize);
// The size a release at `size` with vertical speed `velocity` (px/s, positive down) settles at; a
// result at or below `minSize` means the sheet closes.
qreal releaseTarget(const QList<qreal>& points, qreal size, qreal velocity, qreal minSize, qreal maxSize);
constexpr qreal kFlingVelocity = 350;
constexpr qreal kCloseSlack = 0.005;
} // namespace elegant_sheet_snap
