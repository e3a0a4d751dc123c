#include "toolkit/toolkit_style.h"

#include <QEasingCurve>

namespace {

struct ToolkitStyleState {
    OverlayStyle overlay;
    PageMotion motion;
};

ToolkitStyleState& toolkitStyleState()
{
    static ToolkitStyleState state;
    return state;
}

qreal toolkitStyleEaseOut(qreal t) { return QEasingCurve(QEasingCurve::OutCubic).valueForProgress(t); }

} // namespace

const OverlayStyle& ToolkitStyle::overlay() { return toolkitStyleState().overlay; }

void ToolkitStyle::setOverlay(const OverlayStyle& style) { toolkitStyleState().overlay = style; }

PageMotionCurves ToolkitStyle::pageMotion(PageTransition kind)
{
    const PageMotion& motion = toolkitStyleState().motion;
    return motion ? motion(kind) : neutralMotion(kind);
}

void ToolkitStyle::setPageMotion(PageMotion motion) { toolkitStyleState().motion = std::move(motion); }

PageMotionCurves ToolkitStyle::neutralMotion(PageTransition kind)
{
    PageMotionCurves curves;
    switch (kind) {
    case PageTransition::Fade:
        curves.opacityAt = toolkitStyleEaseOut;
        break;
    case PageTransition::SlideFromLeft:
        curves.offsetAt = [](qreal t) { return QPointF(-(1 - toolkitStyleEaseOut(t)), 0); };
        break;
    case PageTransition::PlatformAware:
    case PageTransition::SlideFromRight:
        curves.offsetAt = [](qreal t) { return QPointF(1 - toolkitStyleEaseOut(t), 0); };
        break;
    }
    return curves;
}

void ToolkitStyle::reset()
{
    toolkitStyleState() = ToolkitStyleState {};
}
