// Shared by the sign-in page tests: a window holding the real route table at "/login" against the local
// stand-in service, a user-verification fake, and a catcher of console lines.
#pragma once

#include "api_session_fixture.h"
#include "routes/route_environment.h"
#include "routes/route_table.h"
#include "local_service_seeds.h"
#include "pages/auth/login_screen.h"
#include "pages/auth/post_sign_in_navigation.h"
#include "platform/local_authentication.h"
#include "platform/url_launcher.h"
#include "services/auth/browser_sign_in.h"
#include "routed_app_window.h"
#include "sign_in_reset.h"
#include "toolkit/app_scope.h"
#include "toolkit/widgets/context_utils.h"
#include "toolkit/router.h"
#include "toolkit/widgets/router_view.h"
#include "widget_helpers.h"

#include <QPointer>
#include <QStringList>
#include <QTest>

#include <memory>
#include <optional>

// The operating system's user verification as the test wants it.
struct SigninPageAuthState {
    bool available = true;
    bool verified = true;
    QStringList reasons;
};

class SigninPageFakeAuth : public LocalAuthentication {
public:
    explicit SigninPageFakeAuth(std::shared_ptr<SigninPageAuthState> state)
        : state_(std::move(state))
    {
    }
    QCoro::Task<bool> isDeviceSupported() override { co_return state_->available; }
    QCoro::Task<bool> canCheckBiometrics() override { co_return state_->available; }
    QCoro::Task<QStringList> enrolledBiometrics() override
    {
        co_return state_->available ? QStringList {QStringLiteral("face")} : QStringList {};
    }
    QCoro::Task<bool> authenticate(QString reason, LocalAuthenticationOptions) override
    {
        state_->reasons.append(reason);
        co_return state_->verified;
    }

private:
    std::shared_ptr<SigninPageAuthState> state_;
};

// Console lines (qDebug) written while it lives.
class SigninPageConsole {
public:
    SigninPageConsole();
    ~SigninPageConsole();
    QStringList lines() const;
    int count(const QString& prefix) const;
};

// The local service on every host, the real route table in a window at "/login", a recording browser
// and verification fake. One per test function.
class SigninPageWorld : public RoutedAppWindow {
public:
    explicit SigninPageWorld(QSize size = QSize(1200, 1000));
    ~SigninPageWorld();

    ApiSessionFixture fx;
    std::shared_ptr<SigninPageAuthState> verification = std::make_shared<SigninPageAuthState>();
    QList<QUrl> opened;                 // addresses handed to the browser
    QList<QUrl> launched;               // addresses handed to the URL launcher
    bool followBrowser = false;         // the browser goes to the opened start page (and on to the listener)
    LoginScreen* page() const;
    // Waits for the quick sign-in check of the first build.
    bool pageReady();
    void typeCredentials(const QString& email, const QString& password);
    void pressEmailSignIn();
    // Follows a start page's redirect to the loopback listener, as a browser would.
    void follow(const QUrl& start);
};
