// The looks the toolkit's overlays and page transitions take from the application's theme. The toolkit
// keeps neutral values of its own, used until a theme installs its values (and by the toolkit's tests).
#pragma once

#include "toolkit/route.h"

#include <QColor>
#include <QPointF>

#include <functional>

struct OverlayStyle {
    QColor barrierColor { 0, 0, 0, 138 }; // the dim behind dialogs and sheets: black at 54 %
    int dialogMargin = 24;                // least space kept between a dialog and the window's edges
    int sheetMaxWidth = 640;
    int popupGap = 4;                     // space between a popup and its anchor
};

// How a page of one transition kind moves. The route animation value t runs linearly from 0 to 1 over
// `forwardMs` when the page comes on top, and back from 1 to 0 over `reverseMs` when it leaves; the page
// underneath stays in place. Curves are part of `opacityAt` and `offsetAt`.
struct PageMotionCurves {
    int forwardMs = 250;
    int reverseMs = 250;
    std::function<qreal(qreal t)> opacityAt;   // empty: fully opaque throughout
    std::function<QPointF(qreal t)> offsetAt;  // fraction of the page size; empty: in place throughout

    qreal opacity(qreal t) const { return opacityAt ? opacityAt(t) : 1.0; }
    QPointF offset(qreal t) const { return offsetAt ? offsetAt(t) : QPointF(0, 0); }
};

using PageMotion = std::function<PageMotionCurves(PageTransition kind)>;

class ToolkitStyle {
public:
    ToolkitStyle() = delete;

    static const OverlayStyle& overlay();
    static void setOverlay(const OverlayStyle& style);

    // The motion of `kind` as the installed provider gives it (asked at the start of each transition).
    static PageMotionCurves pageMotion(PageTransition kind);
    // An empty provider goes back to the neutral motion.
    static void setPageMotion(PageMotion motion);

    // The toolkit's own values: slides (PlatformAware and SlideFromRight from the right, SlideFromLeft from
    // the left) and a fade, 250 ms each way on an ease-out curve.
    static PageMotionCurves neutralMotion(PageTransition kind);
    // Neutral overlay style and motion again.
    static void reset();
};
