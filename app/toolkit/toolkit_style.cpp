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

PageMotionSpec ToolkitStyle::pageMotion(PageTransition kind)
{
    const PageMotion& motion = toolkitStyleState().motion;
    return motion ? motion(kind) : neutralMotion(kind);
}

void ToolkitStyle::setPageMotion(PageMotion motion) { toolkitStyleState().motion = std::move(motion); }

PageMotionSpec ToolkitStyle::neutralMotion(PageTransition kind)
{
    PageMotionSpec spec;
    switch (kind) {
    case PageTransition::Fade:
        spec.opacityAt = toolkitStyleEaseOut;
        break;
    case PageTransition::SlideFromLeft:
        spec.offsetAt = [](qreal t) { return QPointF(-(1 - toolkitStyleEaseOut(t)), 0); };
        break;
    case PageTransition::PlatformAware:
    case PageTransition::SlideFromRight:
        spec.offsetAt = [](qreal t) { return QPointF(1 - toolkitStyleEaseOut(t), 0); };
        break;
    }
    return spec;
}

void ToolkitStyle::reset()
{
    toolkitStyleState() = ToolkitStyleState {};
}
