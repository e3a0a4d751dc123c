#include "test_registry.h"

#include "config/product_web_site.h"
#include "pages/auth/auth_layout.h"
#include "pages/auth/collect_email_page.h"
#include "services/auth/auth_state.h"
#include "signin_pages_support.h"
#include "theme/primary_button.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"
#include "widget_helpers.h"

#include <QLineEdit>
#include <QTest>

// The collect-email page at "/collect-email?state=...", against the local service.
class CollectEmailTest : public QObject {
    Q_OBJECT
private slots:
    void emailRule_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("empty") << "  " << "Please enter your email address";
        QTest::newRow("two-letter tld") << "a.b-c_d@mail.example.io" << "";
        QTest::newRow("four-letter tld") << "a@b.info" << "";
        QTest::newRow("spaces around") << "  a@b.co  " << "";
        QTest::newRow("five-letter tld") << "a@b.media" << "Please enter a valid email address";
        QTest::newRow("no dot after @") << "a@localhost" << "Please enter a valid email address";
        QTest::newRow("space inside") << "a b@c.co" << "Please enter a valid email address";
    }
    void emailRule()
    {
        QFETCH(QString, email);
        QFETCH(QString, refusal);
        QCOMPARE(CollectEmailPage::emailError(email).value_or(QString()), refusal);
    }

    void codeSignsTheUserInAndLands()
    {
        SigninPagesWorld w(QStringLiteral("/collect-email?state=st-1&isTemporary=true"));
        auto* page = w.page<CollectEmailPage>();
        QVERIFY(page);
        QCOMPARE(page->state(), QStringLiteral("st-1"));
        QCOMPARE(page->layoutView()->title(), QStringLiteral("Complete Your Sign-In"));

        // Nothing typed: the field says so, nothing is sent.
        QVERIFY(signinPagesPress(page, "SendCodeButton"));
        QTRY_COMPARE(page->emailField()->shownError().value_or(QString()), QStringLiteral("Please enter your email address"));
        QCOMPARE(w.count("POST", "/oauth/verify-email"), 0);

        page->emailController()->setText(QStringLiteral("  demo@example.com "));
        QVERIFY(signinPagesPress(page, "SendCodeButton"));
        QTRY_VERIFY(page->isCodeSent());
        const QJsonObject sent = w.lastBody("POST", "/oauth/verify-email");
        QCOMPARE(sent.value("email").toString(), QStringLiteral("demo@example.com"));
        QCOMPARE(sent.value("stateKey").toString(), QStringLiteral("st-1"));
        QCOMPARE(page->verificationKey().value_or(QString()), QString::fromLatin1(kEmailCodeVerificationKey));
        QCOMPARE(page->layoutView()->title(), QStringLiteral("Verify Your Email"));
        QCOMPARE(page->layoutView()->subtitle(), QStringLiteral("Enter the verification code sent to demo@example.com"));

        // An empty code is refused on the page; a wrong one by the server.
        QVERIFY(signinPagesPress(page, "VerifyCodeButton"));
        QTRY_COMPARE(page->error().value_or(QString()), QStringLiteral("Please enter the verification code"));
        QCOMPARE(w.count("POST", "/oauth/verify-otp"), 0);
        page->codeController()->setText(QStringLiteral("111111"));
        QVERIFY(signinPagesPress(page, "VerifyCodeButton"));
        QTRY_COMPARE(page->error().value_or(QString()), QStringLiteral("Invalid verification code. Please try again."));
        QVERIFY(!AuthState::instance().isAuthenticated());

        page->codeController()->setText(QString::fromLatin1(kEmailCode));
        QVERIFY(signinPagesPress(page, "VerifyCodeButton"));
        QTRY_VERIFY(AuthState::instance().isAuthenticated());
        QTRY_VERIFY(!w.location().startsWith(QLatin1String("/collect-email")));
        QVERIFY(!AuthState::instance().completingSignIn());
        QCOMPARE(w.fx.stored(QStringLiteral("access_token")).value_or(QString()), QString::fromLatin1(kEmailCodeAccessToken));
        QCOMPARE(w.lastBody("POST", "/oauth/verify-otp").value("stateKey").toString(), QStringLiteral("st-1"));
    }

    void refusedCodeRequestsAreWorded()
    {
        SigninPagesWorld w(QStringLiteral("/collect-email?state=st-2"));
        auto* page = w.page<CollectEmailPage>();
        QVERIFY(page);
        page->emailController()->setText(QStringLiteral("new@example.com"));
        w.fx.service.route("POST", "/oauth/verify-email", [](const StandInRequest&, StandInReply& reply) { reply.sendError(400, QStringLiteral("no")); });
        QVERIFY(signinPagesPress(page, "SendCodeButton"));
        QTRY_VERIFY(page->error());
        QCOMPARE(*page->error(), QStringLiteral("We don't have an account for this email yet. Sign up at ") + ProductWebSite::hostName()
                     + QStringLiteral(", then sign in here."));
        QVERIFY(page->offersAccessRequest());
        QVERIFY(page->findChild<RequestAccessPrompt*>()->isVisible());

        const struct {
            int status;
            const char* message;
            const char* text;
        } rows[] = {
            {403, "Held for review", "Held for review"},
            {429, "x", "Too many attempts. Please wait a few minutes and try again."},
            {503, "x", "We couldn't send your code. That's a problem on our side, not yours. Please try again in a moment."},
        };
        for (const auto& row : rows) {
            const int status = row.status;
            const QString message = QString::fromLatin1(row.message);
            w.fx.service.route("POST", "/oauth/verify-email", [status, message](const StandInRequest&, StandInReply& reply) {
                reply.sendError(status, message);
            });
            QVERIFY(signinPagesPress(page, "SendCodeButton"));
            QTRY_COMPARE(page->error().value_or(QString()), QString::fromLatin1(row.text));
            QVERIFY(!page->offersAccessRequest());
        }
        w.fx.service.route("POST", "/oauth/verify-email", [](const StandInRequest&, StandInReply& reply) { reply.dropConnection(); });
        QVERIFY(signinPagesPress(page, "SendCodeButton"));
        QTRY_COMPARE(page->error().value_or(QString()), QStringLiteral("Couldn't reach us. Check your connection and try again."));

        // A following success removes error and prompt.
        seedLocalService(w.fx.service, LocalHost::Auth);
        QVERIFY(signinPagesPress(page, "SendCodeButton"));
        QTRY_VERIFY(page->isCodeSent());
        QVERIFY(!page->error());
        QVERIFY(!page->offersAccessRequest());
        QCOMPARE(page->emailController()->text(), QStringLiteral("new@example.com"));
    }

    void codeFieldStopsAtSixAndChangeEmailGoesBack()
    {
        SigninPagesWorld w(QStringLiteral("/collect-email?state=st-3"));
        auto* page = w.page<CollectEmailPage>();
        QVERIFY(page);
        page->emailController()->setText(QStringLiteral("demo@example.com"));
        QVERIFY(signinPagesPress(page, "SendCodeButton"));
        QTRY_VERIFY(page->isCodeSent());
        page->codeField()->editor()->setFocus();
        QTest::keyClicks(page->codeField()->editor(), QStringLiteral("1234567"));
        QCOMPARE(page->codeController()->text(), QStringLiteral("123456"));

        // The code is centred, 20 pt, weight 600, letters 8 apart, in the sign-in look.
        auto* line = qobject_cast<QLineEdit*>(page->codeField()->editor());
        QVERIFY(line);
        QCOMPARE(line->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QCOMPARE(line->font().pixelSize(), 20);
        QCOMPARE(line->font().weight(), QFont::DemiBold);
        QCOMPARE(line->font().letterSpacing(), 8.0);
        QCOMPARE(line->font().letterSpacingType(), QFont::AbsoluteSpacing);
        const ElegantTextFieldLook look = page->codeField()->look();
        QCOMPARE(look.padding, QMargins(16, 14, 16, 14));
        QCOMPARE(look.labelSize, 15.0);
        QCOMPARE(look.borderWidth, 1.25); // focused

        QVERIFY(signinPagesPress(page, "ChangeEmailButton"));
        QVERIFY(!page->isCodeSent());
        QCOMPARE(page->codeController()->text(), QString());
        QCOMPARE(page->emailController()->text(), QStringLiteral("demo@example.com"));
        QVERIFY(page->verificationKey());
    }

    void unreadableSessionKeepsTheUserSignedInWithContinue()
    {
        SigninPagesWorld w(QStringLiteral("/collect-email?state=st-4"));
        auto* page = w.page<CollectEmailPage>();
        QVERIFY(page);
        w.fx.service.route("GET", "/auth/me", [](const StandInRequest&, StandInReply& reply) { reply.sendError(500, QStringLiteral("down")); });
        page->emailController()->setText(QStringLiteral("demo@example.com"));
        QVERIFY(signinPagesPress(page, "SendCodeButton"));
        QTRY_VERIFY(page->isCodeSent());
        page->codeController()->setText(QString::fromLatin1(kEmailCode));
        QVERIFY(signinPagesPress(page, "VerifyCodeButton"));
        // The session read retries on the service clock.
        QTRY_VERIFY_WITH_TIMEOUT((w.fx.clock.advance(1000), page->isContinueMode()), 10000);
        QCOMPARE(page->error().value_or(QString()), QString::fromUtf8(CollectEmailPage::kWorkspaceText));
        QVERIFY(AuthState::instance().isAuthenticated());
        QVERIFY(!AuthState::instance().completingSignIn());
        QCOMPARE(page->findChild<PrimaryButton*>(QStringLiteral("VerifyCodeButton"))->params().text, QStringLiteral("Continue"));

        // Enter in the code field still checks the code; "Continue" reads the session again and lands.
        const int checks = w.count("POST", "/oauth/verify-otp");
        testing_kit::pressKey(page->codeField()->editor(), Qt::Key_Return);
        QTRY_COMPARE(w.count("POST", "/oauth/verify-otp"), checks + 1);
        QTRY_VERIFY_WITH_TIMEOUT((w.fx.clock.advance(1000), !page->isLoading()), 10000);
        seedLocalService(w.fx.service, LocalHost::General);
        QVERIFY(signinPagesPress(page, "VerifyCodeButton"));
        QTRY_VERIFY(!w.location().startsWith(QLatin1String("/collect-email")));
    }
};

QUENBY_TEST(CollectEmailTest)

#include "collect_email_test.moc"
