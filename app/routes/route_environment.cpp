#include "routes/route_environment.h"

#include "services/auth/auth_state.h"
#include "state/pending_source_file_open.h"
#include "state/return_location.h"
#include "config/team_context_seam.h"
#include "theme/toast.h"
#include "shell/role_based_navigation.h"
#include "theme/ui/responsive/responsive_utils.h"
#include "toolkit/log_categories.h"
#include "utils/permission_utils.h"
#include "utils/source_file_link.h"

#include <QApplication>
#include <QWidget>

QString RouteEnvironment::breakpointHome() const
{
    return RoleBasedNavigation::homeForBreakpoint(isExpanded && isExpanded());
}

QString RouteEnvironment::signedInHome(bool expanded)
{
    if (!AuthState::instance().isAuthenticated())
        return QStringLiteral("/login");
    return RoleBasedNavigation::homeRouteSync(expanded);
}

void RouteEnvironment::guardPermissions(QWidget* toastContext)
{
    QPointer<QWidget> context(toastContext);
    permissionGuard = PermissionUtils::routeGuard(toastContext, &TeamContextSeam::currentTeam, homeRoute, [context] {
        if (!context)
            return;
        showToast(context, PermissionUtils::kRefusedToastTitle,
            ToastOptions { PermissionUtils::kRefusedToastMessage, ToastVariant::warning,
                PermissionUtils::kRefusedToastDurationMs, {}, {} });
    });
}

namespace {

bool routeEnvironmentMainWindowIsExpanded()
{
    const QWidget* widest = nullptr;
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->isWindow() && (!widest || window->width() > widest->width()))
            widest = window;
    }
    return widest && ResponsiveUtils::isWindowExpanded(widest);
}

} // namespace

RouteEnvironment RouteEnvironment::standard()
{
    RouteEnvironment env;
    env.isAuthenticated = [] { return AuthState::instance().isAuthenticated(); };
    env.completingSignIn = [] { return AuthState::instance().completingSignIn(); };
    env.rememberReturnLocation = &ReturnLocation::remember;
    env.takeReturnLocation = &ReturnLocation::take;
    env.refresh = &AuthState::instance();
    env.isExpanded = &routeEnvironmentMainWindowIsExpanded;
    env.homeRoute = [] { return signedInHome(routeEnvironmentMainWindowIsExpanded()); };
    env.log = [](const QString& line) { qCInfo(lcRouter).noquote() << line; };
    env.storePendingSourceOpen = [](const RouteState& state) {
        if (std::optional<SourceFileLink> link = parseSourceFileLink(state.location))
            pendingSourceFileOpen().setValue(std::move(link));
    };
    return env;
}
