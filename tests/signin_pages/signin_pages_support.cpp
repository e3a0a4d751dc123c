#include "signin_pages_support.h"

#include "routes/route_environment.h"
#include "routes/route_table.h"
#include "pages/auth/login_screen.h"
#include "pages/auth/post_sign_in_navigation.h"
#include "platform/url_launcher.h"
#include "services/auth/auth_service.h"
#include "sign_in_reset.h"
#include "theme/ui/responsive/responsive_utils.h"
#include "toolkit/app_scope.h"
#include "toolkit/widgets/context_utils.h"
#include "toolkit/widgets/router_view.h"
#include "widget_helpers.h"

SigninPagesWorld::SigninPagesWorld(const QString& location, QSize size)
{
    resetSignInState();
    AuthService::instance().setCurrentUser(std::nullopt);
    seedLocalService(fx.service, LocalHost::General);
    seedLocalService(fx.service, LocalHost::Auth);
    UrlLauncher::setHandler([this](const QUrl& address) {
        launched.append(address);
        return launcherOpens;
    });
    ContextUtils::setToastPresenter([this](QWidget*, const Notice& notice) { toasts.append(notice.title); });
    PostAuthNavigation::resetForTest();
    LoginScreen::resetForTest();

    openRoutedWindow(size);
    if (location != QLatin1String("/login"))
        router->go(location);
}

SigninPagesWorld::~SigninPagesWorld()
{
    window.reset();
    UrlLauncher::setHandler({});
    ContextUtils::setToastPresenter({});
    PostAuthNavigation::resetForTest();
    LoginScreen::resetForTest();
    AuthService::instance().setCurrentUser(std::nullopt);
    resetSignInState();
}

QJsonObject SigninPagesWorld::lastBody(const char* method, const char* path) const
{
    const auto request = fx.service.lastRequest(QByteArray(method), QString::fromLatin1(path));
    return request ? request->json().toObject() : QJsonObject();
}

int SigninPagesWorld::count(const char* method, const char* path) const
{
    return int(fx.service.requestsTo(QByteArray(method), QString::fromLatin1(path)).size());
}

bool signinPagesPress(QWidget* root, const char* name)
{
    return testing_kit::clickChild(root, QString::fromLatin1(name));
}
