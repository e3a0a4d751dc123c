#include "test_registry.h"

#include "services/auth/auth_service.h"
#include "services/auth/auth_state.h"
#include "signin_page_support.h"
#include "theme/toast.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "toolkit/widgets/overlay_host.h"

#include <QLabel>
#include <QTest>
#include <QUrlQuery>

namespace {

// The provider's start page sends the browser straight back with `extra` instead of a code.
void providerTestAnswerWith(StandInService& service, const QList<QPair<QString, QString>>& extra)
{
    service.route("GET", "/oauth/:provider", [extra](const StandInRequest& request, StandInReply& reply) {
        QUrl back(request.queryItem(QStringLiteral("successPath")));
        QUrlQuery query;
        for (const auto& item : extra)
            query.addQueryItem(item.first, item.second);
        query.addQueryItem(QStringLiteral("state"), request.queryItem(QStringLiteral("state")));
        back.setQuery(query);
        reply.setHeader("Location", back.toString(QUrl::FullyEncoded).toUtf8());
        reply.send(302, {});
    });
}

QString providerTestToasts()
{
    QStringList titles;
    for (const auto& item : ToastQueue::instance().items())
        titles.append(item->title);
    return titles.join(QLatin1Char('|'));
}

QString providerTestText(QWidget* root, const QString& name)
{
    auto* label = root->findChild<QLabel*>(name);
    return label ? label->text() : QString();
}

} // namespace

class ProviderSignInTest : public QObject {
    Q_OBJECT
private slots:
    void init() { world_ = std::make_unique<SigninPageWorld>(); }
    void cleanup() { world_.reset(); }

    // A provider button opens the browser and shows the waiting card; while it waits the three buttons
    // are off (no shadow); "Keep this in the background" leaves the pill, a tap on it the card again;
    // "Cancel" ends the attempt idle, without a message.
    void providerButtonStartsTheBrowserWait()
    {
        SigninPageWorld& w = *world_;
        QVERIFY(w.pageReady());
        LoginScreen* page = w.page();
        QVERIFY(testing_kit::clickChild(page, QStringLiteral("GoogleSignInButton")));
        QTRY_COMPARE(w.opened.size(), 1);
        QVERIFY(w.opened.first().path().endsWith(QStringLiteral("/oauth/google-signin")));
        QTRY_COMPARE(page->loopbackCardState(), LoopbackCardState::waiting);
        QVERIFY(page->isLoopbackCardExpanded());
        QVERIFY(page->isLoading());
        QTRY_COMPARE(providerTestText(page, QStringLiteral("LoopbackMessage")),
            QStringLiteral("Finish signing in. Your browser is open. Come back here when it says you're done."));
        for (const char* name : {"XSignInButton", "GoogleSignInButton", "MicrosoftSignInButton"}) {
            QWidget* button = page->findChild<QWidget*>(QString::fromLatin1(name));
            QCOMPARE(button->cursor().shape(), Qt::ArrowCursor);
        }
        // A press while loading starts nothing.
        QVERIFY(testing_kit::clickChild(page, QStringLiteral("MicrosoftSignInButton")));
        QCOMPARE(w.opened.size(), 1);

        QVERIFY(testing_kit::clickChild(page, QStringLiteral("LoopbackMinimise")));
        QVERIFY(!page->isLoopbackCardExpanded());
        QTRY_COMPARE(providerTestText(page, QStringLiteral("LoopbackPillText")), QStringLiteral("Signing you in. Tap for details."));
        QVERIFY(testing_kit::clickChild(page, QStringLiteral("LoopbackPill")));
        QVERIFY(page->isLoopbackCardExpanded());

        QTRY_VERIFY(page->findChild<QWidget*>(QStringLiteral("LoopbackCancel")));
        QVERIFY(testing_kit::clickChild(page, QStringLiteral("LoopbackCancel")));
        QTRY_VERIFY(!page->isLoading());
        QCOMPARE(page->loopbackCardState(), LoopbackCardState::hidden);
        QVERIFY(!page->error());
        QCOMPARE(w.location(), QStringLiteral("/login"));
        QVERIFY(!AuthState::instance().isAuthenticated());
    }

    // The browser finishes: the card (collapsed to the pill) goes away and the user lands on the home.
    void browserSignInCompletes()
    {
        SigninPageWorld& w = *world_;
        QVERIFY(w.pageReady());
        w.followBrowser = true;
        QVERIFY(testing_kit::clickChild(w.page(), QStringLiteral("MicrosoftSignInButton")));
        QTRY_COMPARE(w.location(), QStringLiteral("/dashboard"));
        QVERIFY(AuthState::instance().isAuthenticated());
        QVERIFY(w.fx.service.lastRequest("POST", "/oauth/desktop-exchange"));
    }

    // The wait runs out after 240 s: the timed-out card with "Dismiss", and the provider's text.
    void browserWaitTimesOut()
    {
        SigninPageWorld& w = *world_;
        QVERIFY(w.pageReady());
        LoginScreen* page = w.page();
        QVERIFY(testing_kit::clickChild(page, QStringLiteral("MicrosoftSignInButton")));
        QTRY_COMPARE(page->loopbackCardState(), LoopbackCardState::waiting);
        w.fx.clock.advance(240 * 1000 + 1);
        QTRY_COMPARE(page->loopbackCardState(), LoopbackCardState::timedOut);
        QTRY_VERIFY(!page->isLoading());
        QCOMPARE(page->error().value_or(QString()), QStringLiteral("Microsoft sign-in failed."));
        QTRY_COMPARE(providerTestText(page, QStringLiteral("LoopbackMessage")),
            QStringLiteral("That sign-in attempt timed out. Start again when you're ready."));
        QVERIFY(testing_kit::clickChild(page, QStringLiteral("LoopbackDismiss")));
        QCOMPARE(page->loopbackCardState(), LoopbackCardState::hidden);
    }

    // An account that does not exist: the "No account yet" dialog and no error text.
    void unknownAccountShowsTheNoAccountDialog()
    {
        SigninPageWorld& w = *world_;
        providerTestAnswerWith(w.fx.service, {{QStringLiteral("error"), QStringLiteral("account_not_found")}});
        w.followBrowser = true;
        QVERIFY(w.pageReady());
        QVERIFY(testing_kit::clickChild(w.page(), QStringLiteral("GoogleSignInButton")));
        QTRY_VERIFY(w.window->findChild<QWidget*>(QStringLiteral("ElegantInfoDialog")));
        QCOMPARE(providerTestText(w.window.get(), QStringLiteral("ElegantDialogTitle")), QStringLiteral("No account yet"));
        QCOMPARE(providerTestText(w.window.get(), QStringLiteral("ElegantDialogMessage")),
            QStringLiteral("There is no Quenby account for this email yet.\n\nSign up at quenby.app, then sign in here."));
        QTRY_VERIFY(!w.page()->isLoading());
        QVERIFY(!w.page()->error());
        QVERIFY(testing_kit::clickChild(w.window.get(), QStringLiteral("ElegantInfoDismiss")));
    }

    // X refused the sign-in: the "Sign-in stopped" prompt; "Not now" leaves "X sign-in failed.".
    void refusedXOffersAnotherAccount()
    {
        SigninPageWorld& w = *world_;
        providerTestAnswerWith(w.fx.service, {{QStringLiteral("error"), QStringLiteral("access_denied")}});
        w.followBrowser = true;
        QVERIFY(w.pageReady());
        QVERIFY(testing_kit::clickChild(w.page(), QStringLiteral("XSignInButton")));
        QTRY_VERIFY(w.page()->isAccountSwitchPromptOpen());
        QTRY_COMPARE(providerTestText(w.window.get(), QStringLiteral("ElegantConfirmTitle")), QStringLiteral("Sign-in stopped"));
        QVERIFY(w.page()->isLoading());
        QVERIFY(testing_kit::clickChild(w.window.get(), QStringLiteral("ElegantConfirmCancel")));
        QTRY_VERIFY(!w.page()->isLoading());
        QCOMPARE(w.page()->error().value_or(QString()), QStringLiteral("X sign-in failed."));
        QVERIFY(!w.page()->isAccountSwitchPromptOpen());
    }

    // After an in-app window sign-in, "Switch account" clears its profile, says so and starts X again;
    // here the second attempt goes through.
    void switchingXAccountStartsAgain()
    {
        SigninPageWorld& w = *world_;
        int attempts = 0;
        w.fx.service.route("GET", "/oauth/:provider", [&attempts](const StandInRequest& request, StandInReply& reply) {
            QUrl back(request.queryItem(QStringLiteral("successPath")));
            QUrlQuery query;
            if (++attempts == 1)
                query.addQueryItem(QStringLiteral("error"), QStringLiteral("access_denied"));
            else
                query.addQueryItem(QStringLiteral("code"), QStringLiteral("unknown-code"));
            query.addQueryItem(QStringLiteral("state"), request.queryItem(QStringLiteral("state")));
            back.setQuery(query);
            reply.setHeader("Location", back.toString(QUrl::FullyEncoded).toUtf8());
            reply.send(302, {});
        });
        w.followBrowser = true;
        QVERIFY(w.pageReady());
        QVERIFY(testing_kit::clickChild(w.page(), QStringLiteral("XSignInButton")));
        QTRY_VERIFY(w.page()->isAccountSwitchPromptOpen());
        DesktopAuthTransport::setLastDesktopMode(DesktopAuthTransportMode::webviewLanding);
        QTRY_VERIFY(w.window->findChild<QWidget*>(QStringLiteral("ElegantConfirmButton")));
        QVERIFY(testing_kit::clickChild(w.window.get(), QStringLiteral("ElegantConfirmButton")));
        QTRY_COMPARE(w.opened.size(), 2);
        QVERIFY(providerTestToasts().contains(QStringLiteral("Switching X account")));
        // The second attempt's code is refused by the exchange: a false result, worded for X.
        QTRY_VERIFY(!w.page()->isLoading());
        QCOMPARE(w.page()->error().value_or(QString()), QStringLiteral("We could not finish signing you in. Please try once more."));
        QVERIFY(!w.page()->isAccountSwitchPromptOpen());
    }

    // A temporary account without e-mail goes on to the collect-email page, not yet signed in.
    void temporaryAccountGoesToCollectEmail()
    {
        SigninPageWorld& w = *world_;
        providerTestAnswerWith(w.fx.service, {{QStringLiteral("isTemporary"), QStringLiteral("true")}});
        w.followBrowser = true;
        QVERIFY(w.pageReady());
        QVERIFY(testing_kit::clickChild(w.page(), QStringLiteral("XSignInButton")));
        QTRY_VERIFY(w.location().startsWith(QStringLiteral("/collect-email?state=")));
        const QString state = AuthService::instance().temporaryUserState.value_or(QString());
        QVERIFY(!state.isEmpty());
        QCOMPARE(w.location(), QStringLiteral("/collect-email?state=") + state + QStringLiteral("&isTemporary=true"));
        QVERIFY(!AuthState::instance().isAuthenticated());
    }

private:
    std::unique_ptr<SigninPageWorld> world_;
};
QUENBY_TEST(ProviderSignInTest)

#include "provider_sign_in_test.moc"
