#include "signin_page_support.h"

#include "services/auth/auth_state.h"
#include "theme/clean_button.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"
#include "theme/ui/responsive/responsive_utils.h"

#include <QLineEdit>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>

namespace {

QStringList& signinPageConsoleLines()
{
    static QStringList lines;
    return lines;
}

QtMessageHandler& signinPagePreviousHandler()
{
    static QtMessageHandler previous = nullptr;
    return previous;
}

void signinPageCatch(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    signinPageConsoleLines().append(message);
    if (QtMessageHandler previous = signinPagePreviousHandler(); previous && type != QtDebugMsg)
        previous(type, context, message);
}

} // namespace

SigninPageConsole::SigninPageConsole()
{
    signinPageConsoleLines().clear();
    signinPagePreviousHandler() = qInstallMessageHandler(signinPageCatch);
}

SigninPageConsole::~SigninPageConsole()
{
    qInstallMessageHandler(signinPagePreviousHandler());
}

QStringList SigninPageConsole::lines() const
{
    return signinPageConsoleLines();
}

int SigninPageConsole::count(const QString& prefix) const
{
    int n = 0;
    for (const QString& line : signinPageConsoleLines())
        n += line.startsWith(prefix) ? 1 : 0;
    return n;
}

SigninPageWorld::SigninPageWorld(QSize size)
{
    resetSignInState();
    seedLocalService(fx.service, LocalHost::General);
    seedLocalService(fx.service, LocalHost::Auth);
    auto state = verification;
    LocalAuthentication::setFactory([state] { return std::make_unique<SigninPageFakeAuth>(state); });
    DesktopAuthTransport::resetForTest();
    DesktopAuthTransport::setWindowToFront([] {});
    DesktopAuthTransport::setBrowserOpener([this](const QUrl& address) {
        opened.append(address);
        if (followBrowser)
            follow(address);
        return true;
    });
    UrlLauncher::setHandler([this](const QUrl& address) {
        launched.append(address);
        return true;
    });
    PostAuthNavigation::resetForTest();
    LoginScreen::resetForTest();

    openRoutedWindow(size);
}

SigninPageWorld::~SigninPageWorld()
{
    window.reset();
    LocalAuthentication::setFactory({});
    DesktopAuthTransport::resetForTest();
    UrlLauncher::setHandler({});
    PostAuthNavigation::resetForTest();
    LoginScreen::resetForTest();
    resetSignInState();
}

LoginScreen* SigninPageWorld::page() const
{
    if (LoginScreen* shown = visiblePage<LoginScreen>())
        return shown;
    return window->findChild<LoginScreen*>();
}

bool SigninPageWorld::pageReady()
{
    return QTest::qWaitFor([this] { return page() && page()->quickSignInChecked(); }, 5000);
}

void SigninPageWorld::typeCredentials(const QString& email, const QString& password)
{
    page()->emailController()->setText(email);
    page()->passwordController()->setText(password);
}

void SigninPageWorld::pressEmailSignIn()
{
    auto* button = page()->findChild<CleanButton*>(QStringLiteral("EmailSignInButton"));
    QVERIFY(button);
    testing_kit::click(button);
}

void SigninPageWorld::follow(const QUrl& start)
{
    // A browser: the start page answers with a redirect to the loopback listener, which it then opens.
    auto* network = new QNetworkAccessManager(window.get());
    QNetworkRequest request(start);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply* first = network->get(request);
    QObject::connect(first, &QNetworkReply::finished, network, [network, first] {
        const QUrl back = QUrl::fromEncoded(first->rawHeader("location"));
        first->deleteLater();
        QNetworkRequest callback(back);
        callback.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        QNetworkReply* second = network->get(callback);
        QObject::connect(second, &QNetworkReply::finished, second, &QObject::deleteLater);
    });
}
