#include "toolkit/route.h"

namespace {

struct RouteTransitionWire {
    PageTransition value;
    const char* wire;
    const char* label;
};

constexpr RouteTransitionWire kRouteTransitionWires[] = {
    { PageTransition::PlatformAware, "platformAware", "Platform default" },
    { PageTransition::Fade, "fade", "Fade" },
    { PageTransition::SlideFromLeft, "slideFromLeft", "Slide from left" },
    { PageTransition::SlideFromRight, "slideFromRight", "Slide from right" },
};

struct RouteErrorWire {
    RouteErrorKind value;
    const char* wire;
    const char* label;
};

constexpr RouteErrorWire kRouteErrorWires[] = {
    { RouteErrorKind::None, "none", "No error" },
    { RouteErrorKind::NotFound, "notFound", "Page not found" },
    { RouteErrorKind::TooManyRedirects, "tooManyRedirects", "Too many redirects" },
    { RouteErrorKind::RedirectLoop, "redirectLoop", "Redirect loop" },
    { RouteErrorKind::RedirectFailed, "redirectFailed", "Redirect failed" },
};

} // namespace

QString toWire(PageTransition transition)
{
    for (const auto& entry : kRouteTransitionWires) {
        if (entry.value == transition)
            return QString::fromLatin1(entry.wire);
    }
    return {};
}

template <>
std::optional<PageTransition> fromWire<PageTransition>(const QString& wire)
{
    for (const auto& entry : kRouteTransitionWires) {
        if (wire == QLatin1String(entry.wire))
            return entry.value;
    }
    return std::nullopt;
}

QString label(PageTransition transition)
{
    for (const auto& entry : kRouteTransitionWires) {
        if (entry.value == transition)
            return QString::fromLatin1(entry.label);
    }
    return {};
}

QString toWire(RouteErrorKind kind)
{
    for (const auto& entry : kRouteErrorWires) {
        if (entry.value == kind)
            return QString::fromLatin1(entry.wire);
    }
    return {};
}

template <>
std::optional<RouteErrorKind> fromWire<RouteErrorKind>(const QString& wire)
{
    for (const auto& entry : kRouteErrorWires) {
        if (wire == QLatin1String(entry.wire))
            return entry.value;
    }
    return std::nullopt;
}

QString label(RouteErrorKind kind)
{
    for (const auto& entry : kRouteErrorWires) {
        if (entry.value == kind)
            return QString::fromLatin1(entry.label);
    }
    return {};
}

std::optional<QString> RouteState::query(const QString& name) const
{
    for (const auto& [key, value] : queryItems) {
        if (key == name)
            return value;
    }
    return std::nullopt;
}

Route Route::page(QString path, PageBuilder builder, PageTransition transition, std::vector<Route> children)
{
    Route route;
    route.path = std::move(path);
    route.builder = std::move(builder);
    route.transition = transition;
    route.routes = std::move(children);
    return route;
}

Route Route::redirectOnly(QString path, RouteRedirect redirect)
{
    Route route;
    route.path = std::move(path);
    route.redirect = std::move(redirect);
    return route;
}

Route Route::shell(ShellBuilder builder, std::vector<Route> children)
{
    Route route;
    route.shellBuilder = std::move(builder);
    route.routes = std::move(children);
    return route;
}

Route Route::withRedirect(RouteRedirect guard) const
{
    Route copy = *this;
    copy.redirect = std::move(guard);
    return copy;
}
