#include "routes/route_redirects.h"

#include "toolkit/route.h"
#include "utils/source_file_link.h"
#include "utils/url_helpers.h"

#include <QUrl>

namespace {

bool routeRedirectsIsUnder(const QString& fullPath, const QString& prefix)
{
    return fullPath == prefix || fullPath.startsWith(prefix + QLatin1Char('/'));
}

// The query string without the parameters named `name` (compared decoded), other pairs as written.
QString routeRedirectsQueryWithout(const QString& queryString, const QString& name)
{
    QStringList kept;
    for (const QString& pair : queryString.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        const QString rawKey = pair.section(QLatin1Char('='), 0, 0);
        QString key = rawKey;
        key.replace(QLatin1Char('+'), QLatin1Char(' '));
        if (QUrl::fromPercentEncoding(key.toUtf8()) != name)
            kept.append(pair);
    }
    return kept.join(QLatin1Char('&'));
}

} // namespace

bool RouteRedirects::isPublicForSignedOut(const QString& fullPath)
{
    // "/reset-password" is public: its link arrives by e-mail, from someone who cannot sign in.
    return fullPath == QLatin1String("/login") || fullPath.startsWith(QLatin1String("/onboarding"))
        || fullPath.startsWith(QLatin1String("/collect-email")) || fullPath == QLatin1String("/contact")
        || fullPath == QLatin1String("/reset-password") || routeRedirectsIsUnder(fullPath, QStringLiteral("/help"))
        || routeRedirectsIsUnder(fullPath, QStringLiteral("/profile/help"));
}

std::optional<QString> RouteRedirects::global(const RouteEnvironment& env, const RouteState& state)
{
    const bool signedIn = env.isAuthenticated && env.isAuthenticated();
    const bool completing = env.completingSignIn && env.completingSignIn();
    if (signedIn) {
        if (state.fullPath != QLatin1String("/login") || completing)
            return std::nullopt;
        if (env.takeReturnLocation) {
            if (auto pending = env.takeReturnLocation())
                return pending;
        }
        return env.homeRoute ? env.homeRoute() : QStringLiteral("/login");
    }
    if (isPublicForSignedOut(state.fullPath))
        return std::nullopt;
    if (env.log)
        env.log(QStringLiteral("[ROUTER] Redirecting to /login: fullPath=") + state.fullPath + QStringLiteral(" loggedIn=false"));
    if (env.rememberReturnLocation)
        env.rememberReturnLocation(state.location);
    return QStringLiteral("/login");
}

QString RouteRedirects::movedHelpLocation(const RouteState& state, const QString& target)
{
    return state.queryString.isEmpty() ? target : target + QLatin1Char('?') + state.queryString;
}

QString RouteRedirects::legacyPipelineLocation(const RouteState& state)
{
    QString target = state.query(QStringLiteral("kind")) == QLatin1String("deal") ? QStringLiteral("/deals")
                                                                                  : QStringLiteral("/leads");
    if (state.pathParameters.contains(QStringLiteral("id")))
        target += QLatin1Char('/') + url::pathSegment(state.param(QStringLiteral("id")));
    const QString rest = routeRedirectsQueryWithout(state.queryString, QStringLiteral("kind"));
    return rest.isEmpty() ? target : target + QLatin1Char('?') + rest;
}

std::optional<QString> RouteRedirects::notifications(const RouteState& state)
{
    if (state.query(QStringLiteral("tab")) != QLatin1String("approval"))
        return std::nullopt;
    return broadcastNotifications(state);
}

QString RouteRedirects::broadcastNotifications(const RouteState& state)
{
    return state.query(QStringLiteral("filter")) == QLatin1String("amplify")
        ? QStringLiteral("/notifications?view=amplify")
        : QStringLiteral("/approvals");
}

std::optional<QString> RouteRedirects::breakpoint(const RouteEnvironment& env, const RouteState& state,
    const QString& ownPath)
{
    if (state.fullPath != ownPath || (env.isExpanded && env.isExpanded()))
        return std::nullopt;
    return env.breakpointHome();
}

std::optional<QString> RouteRedirects::settings(const RouteEnvironment& env, const RouteState& state)
{
    if (state.fullPath == QLatin1String("/settings") && env.isExpanded && env.isExpanded())
        return QStringLiteral("/settings/accounts");
    return std::nullopt;
}

std::optional<QString> RouteRedirects::documents(const RouteEnvironment& env, const RouteState& state)
{
    if (auto answer = guard(env, QStringLiteral("/documents")))
        return answer;
    if (!parseSourceFileLink(state.location))
        return std::nullopt;
    if (env.storePendingSourceOpen)
        env.storePendingSourceOpen(state);
    return state.query(QStringLiteral("filter")) == QLatin1String("recent") ? QStringLiteral("/documents?filter=recent")
                                                                            : QStringLiteral("/documents");
}

std::optional<QString> RouteRedirects::guard(const RouteEnvironment& env, const QString& routeKey)
{
    if (!env.permissionGuard)
        return std::nullopt;
    return env.permissionGuard(routeKey);
}
