// The app's width classes and the content-band marker. Every page sorts the width it is shown at into
// compact, medium or expanded; expanded (840 and wider) is where the desktop shell with its rail and
// columns takes over from the narrow layout. All lengths are logical pixels.
//
// `ContentBandScope::mark(widget)` / `isInside(widget)` (a dynamic property on an ancestor). `WidthBand(child,
// {maxWidth, alignToBar})` centres its child in a band ≤ 1376 wide with 48 gutters on expanded layouts and marks
// its content; nested bands pay no second gutter. The rule lives in `BandLayout` (a QLayout: gutter, cap, banded;
// applied at layout time, with size hints and height-for-width). Statics: `bandWidth`, `contentWidth`, `barWidth`,
// `pageBlockInsets`.
//
// The content band is `ContentBandScope` / `WidthBand` of the responsive helpers above.
//
// Width rules have one home: `ResponsiveUtils::isExpanded` (breadcrumbs, compact figures),
// `ResponsiveUtils::isWindowExpanded` (sheet presentation, root view, route environment) and
// `WidthBand::barWidth`/`contentWidth` (breadcrumb band; `ElegantBreadcrumbs::bandWidth()` now reads its own width
// and respects `ContentBandScope`). `isElegantSheetWindowWide`, `CompactFigure::isExpandedAt` and
// `RouteEnvironment::kExpandedMinWidth` are gone.
#pragma once

#include <QString>

class QWidget;

enum class LayoutBreakpoint { compact, medium, expanded };

QString toWire(LayoutBreakpoint breakpoint);
QString label(LayoutBreakpoint breakpoint);

class ResponsiveUtils {
public:
    ResponsiveUtils() = delete;

    static constexpr int kExpandedMinWidth = 840;
    static constexpr int kMediumMinWidth = 600;

    // The class of a width: expanded from 840, medium from 600, else compact.
    static LayoutBreakpoint breakpointFor(qreal width);

    // The width the widget's surroundings report as the screen width: the window's logical width, or,
    // under a zoom other than 1, the zoomed pane's width (see ZoomScope).
    static qreal mediaWidth(const QWidget* context);
    static LayoutBreakpoint getBreakpoint(const QWidget* context);
    static bool isExpanded(const QWidget* context);

    // The real window's own logical width, whatever zoom sits between it and `context`.
    static qreal windowWidth(const QWidget* context);
    static bool isWindowExpanded(const QWidget* context);

    // The widget's parent, crossing from a zoomed pane's root to the view that shows it. Null at the top.
    static QWidget* parentAcrossZoom(const QWidget* widget);
    // The top-level window that really shows `context` (crossing zoomed panes).
    static QWidget* hostWindow(const QWidget* context);

    // Marks `root` as the one that reports `width` as the screen width to everything below it; a negative
    // width removes the mark.
    static void setMediaWidthOverride(QWidget* root, qreal width);
};

// The marker around content that already sits in a centred content band: bands and empty states below
// it skip their own side gutters.
class ContentBandScope {
public:
    ContentBandScope() = delete;

    static void mark(QWidget* widget, bool marked = true);
    static bool isMarked(const QWidget* widget);
    // Whether a marked widget is an ancestor of `context` (the context itself does not count).
    static bool isInside(const QWidget* context);
};

// Whether a widget of type T is an ancestor of `context` (crossing zoomed panes).
template <typename T>
bool hasAncestorOfType(const QWidget* context)
{
    for (QWidget* w = context ? ResponsiveUtils::parentAcrossZoom(context) : nullptr; w;
         w = ResponsiveUtils::parentAcrossZoom(w)) {
        if (qobject_cast<T*>(w))
            return true;
    }
    return false;
}
