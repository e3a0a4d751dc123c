#include "toolkit/route_matcher.h"

#include <QUrl>

#include <exception>

namespace {

QString routeDecodeComponent(const QString& text, bool plusIsSpace)
{
    QByteArray bytes = text.toUtf8();
    if (plusIsSpace)
        bytes.replace('+', ' ');
    return QUrl::fromPercentEncoding(bytes);
}

QString routeJoinPath(const QString& parent, const QString& child)
{
    if (child.startsWith(QLatin1Char('/')))
        return child;
    if (parent.isEmpty() || parent == QLatin1String("/"))
        return QLatin1Char('/') + child;
    return parent + QLatin1Char('/') + child;
}

QString routeNormaliseLocation(const QString& location)
{
    return location.isEmpty() ? QStringLiteral("/") : location;
}

bool routeMatchInto(const std::vector<Route>& routes, const QStringList& segments, qsizetype offset,
    const RouteMatch& sofar, RouteMatch& result)
{
    const QString parentPath = sofar.fullPath;
    for (const Route& route : routes) {
        if (route.isShell()) {
            RouteMatch inner = sofar;
            inner.chain.push_back(&route);
            inner.subLocations.push_back(sofar.subLocations.empty() ? QString() : sofar.subLocations.back());
            if (routeMatchInto(route.routes, segments, offset, inner, result))
                return true;
            continue;
        }
        const bool absolute = route.path.startsWith(QLatin1Char('/'));
        if (absolute && offset != 0)
            continue;
        const QStringList pattern = route.path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (offset + pattern.size() > segments.size())
            continue;
        RouteMatch candidate = sofar;
        bool matches = true;
        for (qsizetype i = 0; i < pattern.size() && matches; ++i) {
            const QString& want = pattern[i];
            const QString value = routeDecodeComponent(segments[offset + i], false);
            if (want.startsWith(QLatin1Char(':'))) {
                matches = !value.isEmpty();
                candidate.pathParameters.insert(want.mid(1), value);
            } else {
                matches = value == want;
            }
        }
        if (!matches)
            continue;
        const qsizetype consumed = offset + pattern.size();
        candidate.chain.push_back(&route);
        candidate.subLocations.push_back(
            QLatin1Char('/') + QStringList(segments.mid(0, consumed)).join(QLatin1Char('/')));
        candidate.fullPath = routeJoinPath(parentPath, route.path);
        if (consumed == segments.size()) {
            result = std::move(candidate);
            return true;
        }
        if (routeMatchInto(route.routes, segments, consumed, candidate, result))
            return true;
    }
    return false;
}

// The location a redirect asks for, or nullopt; a redirect to `current` itself counts as none.
std::optional<QString> routeRedirectTarget(
    const RouterConfig& config, const RouteState& state, const std::optional<RouteMatch>& match)
{
    const QString& current = state.location;
    if (config.redirect) {
        if (auto next = config.redirect(state); next && routeNormaliseLocation(*next) != current)
            return routeNormaliseLocation(*next);
    }
    if (!match)
        return std::nullopt;
    for (const Route* route : match->chain) {
        if (!route->redirect)
            continue;
        if (auto next = route->redirect(state); next && routeNormaliseLocation(*next) != current)
            return routeNormaliseLocation(*next);
    }
    return std::nullopt;
}

RouteResolution routeErrorResolution(
    const QString& location, const std::any& extra, RouteErrorKind kind, const QString& detail)
{
    RouteResolution resolution;
    resolution.state = makeRouteState(ParsedLocation::parse(location), std::nullopt, extra);
    resolution.state.error = kind;
    resolution.state.errorMessage = detail.isEmpty() ? label(kind) : label(kind) + QStringLiteral(": ") + detail;
    return resolution;
}

} // namespace

ParsedLocation ParsedLocation::parse(const QString& location)
{
    ParsedLocation parsed;
    QString text = routeNormaliseLocation(location);
    if (const auto hash = text.indexOf(QLatin1Char('#')); hash >= 0)
        text.truncate(hash);
    parsed.location = routeNormaliseLocation(text);
    const auto question = text.indexOf(QLatin1Char('?'));
    parsed.path = question >= 0 ? text.left(question) : text;
    parsed.queryString = question >= 0 ? text.mid(question + 1) : QString();
    parsed.segments = parsed.path.split(QLatin1Char('/'));
    if (!parsed.segments.isEmpty() && parsed.segments.first().isEmpty())
        parsed.segments.removeFirst();
    if (!parsed.segments.isEmpty() && parsed.segments.last().isEmpty())
        parsed.segments.removeLast();
    for (const QString& item : parsed.queryString.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        const auto equals = item.indexOf(QLatin1Char('='));
        const QString key = equals >= 0 ? item.left(equals) : item;
        const QString value = equals >= 0 ? item.mid(equals + 1) : QString();
        parsed.queryItems.append({ routeDecodeComponent(key, true), routeDecodeComponent(value, true) });
    }
    return parsed;
}

std::optional<RouteMatch> matchRoutes(const std::vector<Route>& routes, const QStringList& segments)
{
    RouteMatch result;
    if (routeMatchInto(routes, segments, 0, RouteMatch {}, result))
        return result;
    return std::nullopt;
}

RouteState makeRouteState(const ParsedLocation& location, const std::optional<RouteMatch>& match, std::any extra)
{
    RouteState state;
    state.location = location.location;
    state.path = location.path;
    state.queryString = location.queryString;
    state.queryItems = location.queryItems;
    state.extra = std::move(extra);
    state.pageKey = location.location;
    if (match) {
        state.fullPath = match->fullPath;
        state.pathParameters = match->pathParameters;
    }
    return state;
}

RouteResolution resolveLocation(const RouterConfig& config, const QString& location, std::any extra)
{
    const QString requested = routeNormaliseLocation(location);
    QStringList visited { requested };
    QString current = requested;
    for (int hops = 0;; ++hops) {
        const ParsedLocation parsed = ParsedLocation::parse(current);
        std::optional<RouteMatch> match;
        if (parsed.path.startsWith(QLatin1Char('/')))
            match = matchRoutes(config.routes, parsed.segments);
        RouteState state = makeRouteState(parsed, match, extra);

        std::optional<QString> next;
        try {
            next = routeRedirectTarget(config, state, match);
        } catch (const std::exception& error) {
            return routeErrorResolution(current, extra, RouteErrorKind::RedirectFailed, QString::fromUtf8(error.what()));
        } catch (...) {
            return routeErrorResolution(current, extra, RouteErrorKind::RedirectFailed, current);
        }

        if (!next) {
            if (!match || !match->leaf()->builder)
                return routeErrorResolution(current, extra, RouteErrorKind::NotFound, current);
            RouteResolution resolution;
            resolution.state = std::move(state);
            resolution.match = std::move(*match);
            return resolution;
        }
        visited.append(*next);
        if (hops + 1 > config.redirectLimit)
            return routeErrorResolution(requested, extra, RouteErrorKind::TooManyRedirects,
                visited.join(QStringLiteral(" -> ")));
        if (visited.indexOf(*next) != visited.size() - 1)
            return routeErrorResolution(requested, extra, RouteErrorKind::RedirectLoop,
                visited.join(QStringLiteral(" -> ")));
        current = *next;
    }
}
