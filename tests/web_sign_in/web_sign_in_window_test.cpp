#include "api_session_fixture.h"
#include "local_service_seeds.h"
#include "seed_demo.h"
#include "seed_sign_in.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "services/auth/auth_service.h"
#include "services/auth/auth_state.h"
#include "services/auth/browser_sign_in.h"
#include "toolkit/widgets/embedded_web_media.h"
#include "widgets/auth/web_sign_in_window.h"

#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

#include <memory>
#include <optional>

namespace {

// How a provider sign-in task ended: its result, or the text of what it threw.
struct WebSignInTestEnd {
    std::optional<ProviderSignInResult> result;
    QString thrown;
};

QCoro::Task<WebSignInTestEnd> webSignInTestCapture(QCoro::Task<ProviderSignInResult> task)
{
    WebSignInTestEnd end;
    try {
        end.result = co_await std::move(task);
    } catch (const std::exception& error) {
        end.thrown = QString::fromUtf8(error.what());
    }
    co_return end;
}

} // namespace

// The in-app fallback of the browser sign-in, in the real web view against the stand-in's provider page:
// the page's answer comes back on the landing address, whose state must be the attempt's; closing the
// window cancels.
class WebSignInWindowTest : public QObject {
    Q_OBJECT
    // The first page starts the web engine's processes: seconds on a slow machine.
    static constexpr int kLoadMs = 60000;

private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>();
        seedLocalService(fx_->service, LocalHost::Auth);
        fx_->service.route("GET", "/user/profile", [](const StandInRequest&, StandInReply& reply) {
            reply.sendJson(QJsonObject {{QStringLiteral("user"), QJsonObject {{QStringLiteral("id"), QLatin1String(kDemoUserId)},
                                                                              {QStringLiteral("email"), QLatin1String(kSignInDemoEmail)}}}});
        });
        DesktopAuthTransport::resetForTest();
        // No system browser: the sign-in falls back to the in-app window.
        DesktopAuthTransport::setBrowserOpener([](const QUrl&) { return false; });
        WebSignInWindow::install();
    }
    void cleanup()
    {
        DesktopAuthTransport::resetForTest();
        AuthState::instance().setAuthenticated(false);
        fx_.reset();
    }

    void callbackMatch_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("matches");
        QTest::newRow("landing with tokens") << "https://auth.example/oauth/desktop-landing?access_token=a" << true;
        QTest::newRow("host in capitals") << "https://AUTH.example/oauth/desktop-landing" << true;
        QTest::newRow("other path") << "https://auth.example/oauth/desktop-landing/x" << false;
        QTest::newRow("other host") << "https://evil.example/oauth/desktop-landing" << false;
        QTest::newRow("other scheme") << "http://auth.example/oauth/desktop-landing" << false;
    }
    void callbackMatch()
    {
        QFETCH(QString, address);
        QFETCH(bool, matches);
        WebSignInOptions options;
        options.callbackScheme = QStringLiteral("https");
        options.callbackHost = QStringLiteral("auth.example");
        options.callbackPath = QStringLiteral("/oauth/desktop-landing");
        QCOMPARE(WebSignInWindow::matchesCallback(QUrl(address), options), matches);
    }

    // The provider's page is shown; its answer reaches the landing address, which is read and never
    // loaded. Allowing signs in; a landing with another state is refused; X turned down is declined.
    void providerPageAnswers_data()
    {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("end");
        QTest::newRow("allowed") << "google-signin" << "document.getElementById('allow').click()"
                                 << int(ProviderSignInEnd::signedIn);
        QTest::newRow("another attempt's state")
            << "microsoft-signin"
            << "document.querySelector('input[name=state]').value='forged';document.getElementById('allow').click()"
            << int(ProviderSignInEnd::failed);
        QTest::newRow("X turned down") << "twitter" << "document.getElementById('deny').click()"
                                       << int(ProviderSignInEnd::declined);
    }
    void providerPageAnswers()
    {
        QFETCH(QString, provider);
        QFETCH(QString, script);
        QFETCH(int, end);
        AuthService& auth = AuthService::instance();
        auto running = webSignInTestCapture(auth.signInWithProvider(provider));
        QPointer<WebSignInWindow> window = WebSignInWindow::current();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QCOMPARE(DesktopAuthTransport::lastDesktopMode(), DesktopAuthTransportMode::webviewLanding);
        QVERIFY(openProviderPage(window, provider));

        window->webView()->runJavaScript(script);
        const WebSignInTestEnd ended = fx_->run(std::move(running));
        QVERIFY2(ended.result, qPrintable(ended.thrown));
        QCOMPARE(int(ended.result->end), end);
        QVERIFY(fx_->service.lastRequest("POST", QStringLiteral("/oauth/") + provider + QStringLiteral("/consent")));
        QVERIFY(fx_->service.requestsTo("GET", QStringLiteral("/oauth/desktop-landing")).isEmpty());
        const bool signedIn = end == int(ProviderSignInEnd::signedIn);
        QCOMPARE(fx_->stored(QString::fromLatin1(AuthService::kAccessTokenKey)),
                 signedIn ? std::optional<QString>(QLatin1String(kSignInDemoAccessToken)) : std::nullopt);
        QCOMPARE(auth.currentUser().has_value(), signedIn);
        QTRY_VERIFY(!window);
    }

    // "Cancel" and closing the window both end the sign-in as cancelled, with nothing stored; a link
    // cancelled the same way is told apart from a failure.
    void closingCancels_data()
    {
        QTest::addColumn<bool>("closeWindow");
        QTest::newRow("Cancel pressed") << false;
        QTest::newRow("window closed") << true;
    }
    void closingCancels()
    {
        QFETCH(bool, closeWindow);
        auto running = webSignInTestCapture(AuthService::instance().signInWithProvider(QStringLiteral("google-signin")));
        QPointer<WebSignInWindow> window = WebSignInWindow::current();
        QVERIFY(window);
        QVERIFY(openProviderPage(window, QStringLiteral("google-signin")));
        if (closeWindow)
            window->close();
        else
            QVERIFY(testing_kit::clickChild(window.data(), QStringLiteral("webSignInCancel")));
        const WebSignInTestEnd ended = fx_->run(std::move(running));
        QVERIFY2(ended.result, qPrintable(ended.thrown));
        QCOMPARE(ended.result->end, ProviderSignInEnd::waitCancelled);
        QVERIFY(!fx_->stored(QString::fromLatin1(AuthService::kAccessTokenKey)));
        QVERIFY(fx_->service.requestsTo("POST", QStringLiteral("/oauth/google-signin/consent")).isEmpty());
        QTRY_VERIFY(!window);
    }

    // Linking a provider through the window: closing it is told apart from a failure.
    void closingALinkCancelsIt()
    {
        fx_->service.route("POST", "/oauth/initiate-link", [](const StandInRequest&, StandInReply& reply) {
            reply.sendJson(QJsonObject {{QStringLiteral("linkToken"), QStringLiteral("lt-1")}});
        });
        auto running = AuthService::instance().linkProvider(QStringLiteral("microsoft-signin"));
        QTRY_VERIFY(WebSignInWindow::current());
        QPointer<WebSignInWindow> window = WebSignInWindow::current();
        QVERIFY(openProviderPage(window, QStringLiteral("microsoft-signin")));
        QCOMPARE(QUrlQuery(window->webView()->url()).queryItemValue(QStringLiteral("linkToken")), QStringLiteral("lt-1"));
        window->close();
        const LinkProviderResult linked = fx_->run(std::move(running));
        QCOMPARE(linked.outcome, LinkProviderOutcome::cancelled);
        QVERIFY(!linked.message);
        QTRY_VERIFY(!window);
    }

private:
    // Waits until the window shows the stand-in's page of `provider`.
    bool openProviderPage(WebSignInWindow* window, const QString& provider)
    {
        const QString title = QStringLiteral("Sign in with ") + provider;
        if (window->webView()->title() != title) {
            QSignalSpy loaded(window->webView(), &EmbeddedWebView::loadStopped);
            if (!loaded.wait(kLoadMs))
                return false;
        }
        return window->webView()->title() == title
            && window->webView()->url().path() == QStringLiteral("/oauth/") + provider;
    }

    std::unique_ptr<ApiSessionFixture> fx_;
};

QUENBY_TEST(WebSignInWindowTest)

#include "web_sign_in_window_test.moc"
