#include "theme/ui/responsive/responsive_utils.h"

#include "toolkit/widgets/find_ancestor.h"

#include <QVariant>
#include <QWidget>

namespace {

constexpr const char* kResponsiveMediaWidthProperty = "quenbyMediaWidth";
constexpr const char* kResponsiveContentBandProperty = "quenbyContentBand";

} // namespace

QString toWire(LayoutBreakpoint breakpoint)
{
    switch (breakpoint) {
    case LayoutBreakpoint::compact: return QStringLiteral("compact");
    case LayoutBreakpoint::medium: return QStringLiteral("medium");
    case LayoutBreakpoint::expanded: return QStringLiteral("expanded");
    }
    return {};
}

QString label(LayoutBreakpoint breakpoint)
{
    switch (breakpoint) {
    case LayoutBreakpoint::compact: return QStringLiteral("Compact");
    case LayoutBreakpoint::medium: return QStringLiteral("Medium");
    case LayoutBreakpoint::expanded: return QStringLiteral("Expanded");
    }
    return {};
}

LayoutBreakpoint ResponsiveUtils::breakpointFor(qreal width)
{
    if (width >= kExpandedMinWidth)
        return LayoutBreakpoint::expanded;
    if (width >= kMediumMinWidth)
        return LayoutBreakpoint::medium;
    return LayoutBreakpoint::compact;
}

QWidget* ResponsiveUtils::parentAcrossZoom(const QWidget* widget)
{
    return holderWidget(widget);
}

QWidget* ResponsiveUtils::hostWindow(const QWidget* context)
{
    if (!context)
        return nullptr;
    QWidget* window = context->window();
    while (window && window->graphicsProxyWidget()) {
        QWidget* outer = parentAcrossZoom(window);
        if (!outer)
            break;
        window = outer->window();
    }
    return window;
}

qreal ResponsiveUtils::mediaWidth(const QWidget* context)
{
    for (const QWidget* w = context; w; w = parentAcrossZoom(w)) {
        const QVariant value = w->property(kResponsiveMediaWidthProperty);
        if (value.isValid())
            return value.toReal();
    }
    return windowWidth(context);
}

LayoutBreakpoint ResponsiveUtils::getBreakpoint(const QWidget* context)
{
    return breakpointFor(mediaWidth(context));
}

bool ResponsiveUtils::isExpanded(const QWidget* context)
{
    return getBreakpoint(context) == LayoutBreakpoint::expanded;
}

qreal ResponsiveUtils::windowWidth(const QWidget* context)
{
    // Qt widget geometry is already in logical pixels (device pixels divided by the ratio).
    const QWidget* window = hostWindow(context);
    return window ? window->width() : 0;
}

bool ResponsiveUtils::isWindowExpanded(const QWidget* context)
{
    return windowWidth(context) >= kExpandedMinWidth;
}

void ResponsiveUtils::setMediaWidthOverride(QWidget* root, qreal width)
{
    if (!root)
        return;
    root->setProperty(kResponsiveMediaWidthProperty, width < 0 ? QVariant() : QVariant(width));
}

void ContentBandScope::mark(QWidget* widget, bool marked)
{
    if (widget)
        widget->setProperty(kResponsiveContentBandProperty, marked ? QVariant(true) : QVariant());
}

bool ContentBandScope::isMarked(const QWidget* widget)
{
    return widget && widget->property(kResponsiveContentBandProperty).toBool();
}

bool ContentBandScope::isInside(const QWidget* context)
{
    for (QWidget* w = ResponsiveUtils::parentAcrossZoom(context); w; w = ResponsiveUtils::parentAcrossZoom(w)) {
        if (isMarked(w))
            return true;
    }
    return false;
}
