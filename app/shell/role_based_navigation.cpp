#include "shell/role_based_navigation.h"

#include "config/team_context_seam.h"
#include "models/session/session_context.h"
#include "platform/url_launcher.h"
#include "services/auth/auth_service.h"
#include "services/navigation/route_resolves.h"
#include "theme/toast.h"
#include "theme/ui/responsive/responsive_utils.h"
#include "toolkit/error_hooks.h"
#include "toolkit/log_categories.h"
#include "toolkit/router.h"
#include "utils/exception_text.h"

#include <QDebug>
#include <QPointer>


namespace {

QString roleNavErrorText()
{
    return exceptionText(std::current_exception());
}

QCoro::Task<> roleNavPushAndWait(QPointer<Router> router, QString route, std::function<void()> onReturn)
{
    QCoro::Task<QVariant> pushed = router->push(route);
    co_await std::move(pushed);
    if (onReturn)
        onReturn();
}

} // namespace

QString RoleBasedNavigation::homeForBreakpoint(bool expanded)
{
    return expanded ? QStringLiteral("/dashboard") : QStringLiteral("/unified-home");
}

QString RoleBasedNavigation::homeForBreakpoint(const QWidget* context)
{
    return homeForBreakpoint(ResponsiveUtils::isExpanded(context));
}

QString RoleBasedNavigation::homeForSession(const SessionContext& session, bool expanded)
{
    if (session.hasOwnWorkspace) {
        if (!session.ownWorkspace || !session.ownWorkspace->onboardingComplete)
            return QStringLiteral("/onboarding");
        return homeForBreakpoint(expanded);
    }
    if (session.openMemberships().isEmpty())
        return session.supporterOf.isEmpty() ? QStringLiteral("/onboarding") : QStringLiteral("/supporter-home");
    return homeForBreakpoint(expanded);
}

QString RoleBasedNavigation::homeRouteSync(bool expanded)
{
    try {
        if (const auto& session = AuthService::instance().cachedSessionContext())
            return homeForSession(*session, expanded);
        if (TeamContextSeam::currentTeam())
            return homeForBreakpoint(expanded);
    } catch (...) {
        qCDebug(lcShell).noquote() << QStringLiteral("[RoleBasedNav] Error determining home route: ") + roleNavErrorText();
    }
    qCDebug(lcShell).noquote() << QStringLiteral("[RoleBasedNav] No cached session - forcing re-auth");
    return QStringLiteral("/login");
}

QString RoleBasedNavigation::getHomeRouteSync(const QWidget* context)
{
    return homeRouteSync(ResponsiveUtils::isExpanded(context));
}

QCoro::Task<QString> RoleBasedNavigation::getHomeRoute(QWidget* context)
{
    QPointer<QWidget> view(context);
    try {
        std::optional<SessionContext> session = co_await AuthService::instance().fetchSessionContext();
        if (session && view)
            co_return homeForSession(*session, ResponsiveUtils::isExpanded(view));
    } catch (...) {
        qCDebug(lcShell).noquote() << QStringLiteral("[RoleBasedNav] Error fetching session context: ") + roleNavErrorText();
    }
    if (view) {
        try {
            if (TeamContextSeam::currentTeam())
                co_return homeForBreakpoint(ResponsiveUtils::isExpanded(view));
        } catch (...) {
            qCDebug(lcShell).noquote() << QStringLiteral("[RoleBasedNav] No team context available: ") + roleNavErrorText();
        }
    }
    qCDebug(lcShell).noquote() << QStringLiteral("[RoleBasedNav] \u26a0\ufe0f No session context - forcing re-auth");
    co_return QStringLiteral("/login");
}

void openDashboardRoute(QWidget* context, const QString& route, std::function<void()> onReturn)
{
    if (route.isEmpty())
        return;
    if (const auto address = parseWebAddress(route)) {
        const QString scheme = address->scheme().toLower();
        if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
            try {
                UrlLauncher::open(*address);
            } catch (...) {
                qCDebug(lcShell).noquote() << QStringLiteral("[openDashboardRoute] Could not open ") + route + QStringLiteral(": ")
                    + roleNavErrorText();
            }
            return;
        }
    }
    QPointer<Router> router = context ? Router::of(context) : nullptr;
    if (router && routeResolves(router, route)) {
        ErrorHooks::guardDetached(roleNavPushAndWait(router, route, std::move(onReturn)));
        return;
    }
    qCDebug(lcShell).noquote() << QStringLiteral("[openDashboardRoute] \"") + route
        + QStringLiteral("\" matches no page in this router \u2014 not pushed. Either a page changed its location or "
                         "the server points at a location that does not exist.");
    if (context)
        showInfo(context, QStringLiteral("That page couldn't be opened"));
}
