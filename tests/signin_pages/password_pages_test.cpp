#include "test_registry.h"

#include "pages/auth/auth_layout.h"
#include "pages/auth/forgot_password_page.h"
#include "pages/auth/login_screen.h"
#include "pages/auth/reset_password_page.h"
#include "pages/auth/sign_in_form_parts.h"
#include "signin_pages_support.h"
#include "widget_helpers.h"

#include <QLabel>
#include <QTest>

namespace {

AuthOutcome passwordPagesOutcome(int status, std::optional<QString> message = std::nullopt, bool network = false)
{
    AuthOutcome outcome;
    outcome.statusCode = status;
    outcome.message = std::move(message);
    outcome.networkError = network;
    return outcome;
}

} // namespace

// The rules of the two password pages: when their buttons act, what they refuse, how answers are worded.
class PasswordRulesTest : public QObject {
    Q_OBJECT
private slots:
    void sendCodeNeedsAnAtSign_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("loading");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("empty") << "" << false << false;
        QTest::newRow("blank") << "   " << false << false;
        QTest::newRow("no at sign") << "someone.example.com" << false << false;
        QTest::newRow("any text with @") << "a@" << false << true;
        QTest::newRow("running") << "a@b.c" << true << false;
    }
    void sendCodeNeedsAnAtSign()
    {
        QFETCH(QString, email);
        QFETCH(bool, loading);
        QFETCH(bool, enabled);
        QCOMPARE(ForgotPasswordScreen::canSendCode(email, loading), enabled);
    }

    void resetNeedsCodePasswordAndMatch_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("code of 3") << "123" << "password1" << "password1" << false;
        QTest::newRow("code of 4") << "1234" << "password1" << "password1" << true;
        QTest::newRow("code padded to 4 by spaces") << " 123 " << "password1" << "password1" << false;
        QTest::newRow("password of 7") << "1234" << "passwor" << "passwor" << false;
        QTest::newRow("spaces count toward 8") << "1234" << " pass12 " << " pass12 " << true;
        QTest::newRow("confirmation differs") << "1234" << "password1" << "password2" << false;
    }
    void resetNeedsCodePasswordAndMatch()
    {
        QFETCH(QString, code);
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(bool, enabled);
        QCOMPARE(ForgotPasswordScreen::canReset(code, password, confirmation, false), enabled);
        QVERIFY(!ForgotPasswordScreen::canReset(code, password, confirmation, true));
    }

    void resetRefusalsComeInOrder_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("no code first") << " " << "" << "x" << "Please enter the OTP";
        QTest::newRow("no password") << "1234" << "" << "" << "Please enter a new password";
        QTest::newRow("short") << "1234" << "1234567" << "1234567" << "Password must be at least 8 characters";
        QTest::newRow("mismatch") << "1234" << "12345678" << "12345679" << "Passwords do not match";
        QTest::newRow("fine") << "1234" << "12345678" << "12345678" << "";
    }
    void resetRefusalsComeInOrder()
    {
        QFETCH(QString, code);
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(QString, refusal);
        QCOMPARE(ForgotPasswordScreen::resetInputError(code, password, confirmation).value_or(QString()), refusal);
    }

    void codeRequestFailureWording_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("network");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("offer");
        QTest::newRow("no network") << 0 << "" << true << "Couldn't reach us. Check your connection and try again." << false;
        QTest::newRow("404 ignores the server") << 404 << "nope" << false << "We don't have an account for that email." << true;
        QTest::newRow("403 bare") << 403 << "" << false << "This account is under review. Please contact support." << false;
        QTest::newRow("403 server words") << 403 << "Locked by admin" << false << "Locked by admin" << false;
        QTest::newRow("400 bare") << 400 << "" << false << "That email address looks incomplete." << false;
        QTest::newRow("400 server words") << 400 << "Bad domain" << false << "Bad domain" << false;
        QTest::newRow("429") << 429 << "slow down" << false << "Too many attempts. Please wait a few minutes and try again." << false;
        QTest::newRow("418") << 418 << "" << false << "Something went wrong. Please try again." << false;
        QTest::newRow("503") << 503 << "down" << false
                             << "We couldn't send your code. That's a problem on our side, not yours. Please try again in a moment." << false;
    }
    void codeRequestFailureWording()
    {
        QFETCH(int, status);
        QFETCH(QString, message);
        QFETCH(bool, network);
        QFETCH(QString, text);
        QFETCH(bool, offer);
        const PasswordRequestFailure failure = ForgotPasswordScreen::requestFailure(
            passwordPagesOutcome(status, message.isEmpty() ? std::nullopt : std::optional<QString>(message), network));
        QCOMPARE(failure.text, text);
        QCOMPARE(failure.offerAccessRequest, offer);
    }
};

// The code flow shown by the sign-in page, against the local service.
class ForgotPasswordFlowTest : public QObject {
    Q_OBJECT
private:
    static ForgotPasswordScreen* open(SigninPagesWorld& w)
    {
        LoginScreen* login = w.page<LoginScreen>();
        if (!login || !signinPagesPress(login, "ForgotPasswordButton"))
            return nullptr;
        return w.page<ForgotPasswordScreen>();
    }

private slots:
    void codeThenNewPasswordResetsIt()
    {
        SigninPagesWorld w;
        w.page<LoginScreen>()->emailController()->setText(QStringLiteral("typed@example.com"));
        ForgotPasswordScreen* page = open(w);
        QVERIFY(page);
        QCOMPARE(page->layoutView()->title(), QStringLiteral("Reset Password"));

        page->emailController()->setText(QStringLiteral("  demo@example.com  "));
        QVERIFY(signinPagesPress(page, "SendCodeButton"));
        QTRY_COMPARE(page->phase(), ForgotPasswordScreen::Phase::codeSent);
        QCOMPARE(w.lastBody("POST", "/auth/reset-password/request").value("email").toString(), QStringLiteral("demo@example.com"));
        QVERIFY(page->findChild<SignInSuccessBox*>(QStringLiteral("CodeSentBox"))->isVisible());
        QVERIFY(!page->findChild<QWidget*>(QStringLiteral("EmailField"))->isVisible());

        page->codeController()->setText(QStringLiteral(" 123456 "));
        page->passwordController()->setText(QStringLiteral(" new-pass "));
        page->confirmationController()->setText(QStringLiteral(" new-pass "));
        QVERIFY(signinPagesPress(page, "ResetPasswordButton"));
        QTRY_COMPARE(page->phase(), ForgotPasswordScreen::Phase::resetDone);
        const QJsonObject sent = w.lastBody("POST", "/auth/reset-password/verify");
        QCOMPARE(sent.value("email").toString(), QStringLiteral("demo@example.com"));
        QCOMPARE(sent.value("token").toString(), QString::fromLatin1(kPasswordResetCode));
        QCOMPARE(sent.value("newPassword").toString(), QStringLiteral(" new-pass "));
        QVERIFY(!page->findChild<QWidget*>(QStringLiteral("ResetPasswordButton"))->isVisible());
        QVERIFY(page->findChild<SignInSuccessBox*>(QStringLiteral("ResetDoneBox"))->isVisible());

        // Back to the sign-in form, the typed e-mail still there; no sign-in happened.
        QVERIFY(signinPagesPress(page, "BackToLogin"));
        QTRY_VERIFY(!w.page<LoginScreen>()->isShowingForgotPassword());
        QCOMPARE(w.page<LoginScreen>()->emailController()->text(), QStringLiteral("typed@example.com"));
        QCOMPARE(w.location(), QStringLiteral("/login"));
        QVERIFY(!AuthState::instance().isAuthenticated());
    }

    void unknownEmailOffersTheSignUpLinkUntilTheNextAttempt()
    {
        SigninPagesWorld w;
        ForgotPasswordScreen* page = open(w);
        QVERIFY(page);
        page->emailController()->setText(QStringLiteral("stranger@example.com"));
        QVERIFY(signinPagesPress(page, "SendCodeButton"));
        QTRY_VERIFY(page->error());
        QCOMPARE(*page->error(), QStringLiteral("We don't have an account for that email."));
        QVERIFY(page->offersAccessRequest());
        QVERIFY(page->findChild<RequestAccessPrompt*>()->isVisible());
        QCOMPARE(page->emailController()->text(), QStringLiteral("stranger@example.com"));

        // The next attempt clears the prompt before it sends.
        bool promptWhileSending = true;
        QPointer<ForgotPasswordScreen> watched(page);
        w.fx.service.route("POST", "/auth/reset-password/request", [&promptWhileSending, watched](const StandInRequest&, StandInReply& reply) {
            promptWhileSending = watched && watched->offersAccessRequest();
            reply.sendJson(QJsonObject {});
        });
        page->emailController()->setText(QStringLiteral("demo@example.com"));
        QVERIFY(signinPagesPress(page, "SendCodeButton"));
        QTRY_COMPARE(page->phase(), ForgotPasswordScreen::Phase::codeSent);
        QVERIFY(!promptWhileSending);
        QVERIFY(!page->error());
    }

    void failuresAreWordedOnThePage()
    {
        SigninPagesWorld w;
        ForgotPasswordScreen* page = open(w);
        QVERIFY(page);
        w.fx.service.route("POST", "/auth/reset-password/request", [](const StandInRequest&, StandInReply& reply) { reply.dropConnection(); });
        page->emailController()->setText(QStringLiteral("demo@example.com"));
        QVERIFY(signinPagesPress(page, "SendCodeButton"));
        QTRY_VERIFY(page->error());
        QCOMPARE(*page->error(), QString::fromUtf8(ForgotPasswordScreen::kNetworkText));
        QVERIFY(!page->isLoading());

        seedLocalService(w.fx.service, LocalHost::Auth);
        QVERIFY(signinPagesPress(page, "SendCodeButton"));
        QTRY_COMPARE(page->phase(), ForgotPasswordScreen::Phase::codeSent);

        // A wrong code: the server's words; without any, the page's own.
        page->codeController()->setText(QStringLiteral("999999"));
        page->passwordController()->setText(QStringLiteral("password1"));
        page->confirmationController()->setText(QStringLiteral("password1"));
        QVERIFY(signinPagesPress(page, "ResetPasswordButton"));
        QTRY_VERIFY(page->error());
        QCOMPARE(*page->error(), QStringLiteral("That code has expired"));
        w.fx.service.route("POST", "/auth/reset-password/verify", [](const StandInRequest&, StandInReply& reply) {
            reply.sendJson(QJsonObject {}, 400);
        });
        QVERIFY(signinPagesPress(page, "ResetPasswordButton"));
        QTRY_COMPARE(page->error().value_or(QString()), QStringLiteral("That code did not work. Please request a new one."));
        QCOMPARE(page->phase(), ForgotPasswordScreen::Phase::codeSent);
        QCOMPARE(page->codeController()->text(), QStringLiteral("999999"));
    }

    void refusedInputsNeverReachTheServer()
    {
        SigninPagesWorld w;
        ForgotPasswordScreen* page = open(w);
        QVERIFY(page);
        signinPagesPress(page, "SendCodeButton");   // disabled: nothing happens
        QVERIFY(!page->error());
        QCoro::waitFor(page->sendCode());
        QCOMPARE(page->error().value_or(QString()), QStringLiteral("Please enter your email address"));
        QCOMPARE(w.count("POST", "/auth/reset-password/request"), 0);
    }
};

// The link flow at "/reset-password", open without a session.
class ResetPasswordLinkTest : public QObject {
    Q_OBJECT
private slots:
    void linkSetsANewPassword()
    {
        SigninPagesWorld w(QStringLiteral("/reset-password?email=demo%40example.com&token=demo-reset-token"));
        QCOMPARE(w.location(), QStringLiteral("/reset-password?email=demo%40example.com&token=demo-reset-token"));
        auto* page = w.page<ResetPasswordScreen>();
        QVERIFY(page);
        QCOMPARE(page->layoutView()->title(), QStringLiteral("Set New Password"));
        QCOMPARE(page->findChild<QLabel*>(QStringLiteral("ResetEmailLine"))->text(), QStringLiteral("Email: demo@example.com"));

        // Refusals in order, each without a request.
        const struct {
            const char* password;
            const char* confirmation;
            const char* refusal;
        } refusals[] = {
            {"", "", "Please enter a new password"},
            {"1234567", "1234567", "Password must be at least 8 characters"},
            {"12345678", "1234567x", "Passwords do not match"},
        };
        for (const auto& row : refusals) {
            page->passwordController()->setText(QString::fromLatin1(row.password));
            page->confirmationController()->setText(QString::fromLatin1(row.confirmation));
            QVERIFY(signinPagesPress(page, "ResetPasswordButton"));
            QTRY_COMPARE(page->error().value_or(QString()), QString::fromLatin1(row.refusal));
        }
        QCOMPARE(w.count("POST", "/auth/reset-password/verify"), 0);

        page->passwordController()->setText(QStringLiteral(" long-enough "));
        page->confirmationController()->setText(QStringLiteral(" long-enough "));
        QVERIFY(signinPagesPress(page, "ResetPasswordButton"));
        QTRY_VERIFY(page->isResetDone());
        const QJsonObject sent = w.lastBody("POST", "/auth/reset-password/verify");
        QCOMPARE(sent.value("token").toString(), QString::fromLatin1(kPasswordResetLinkToken));
        QCOMPARE(sent.value("newPassword").toString(), QStringLiteral(" long-enough "));
        QVERIFY(!page->findChild<QWidget*>(QStringLiteral("ResetPasswordButton"))->isVisible());
        QVERIFY(!AuthState::instance().isAuthenticated());

        QVERIFY(signinPagesPress(page, "BackToLogin"));
        QTRY_COMPARE(w.location(), QStringLiteral("/login"));
    }

    void linkWithoutParametersSendsEmptyValues()
    {
        SigninPagesWorld w(QStringLiteral("/reset-password"));
        auto* page = w.page<ResetPasswordScreen>();
        QVERIFY(page);
        QCOMPARE(page->findChild<QLabel*>(QStringLiteral("ResetEmailLine"))->text(), QStringLiteral("Email: "));
        page->passwordController()->setText(QStringLiteral("password1"));
        page->confirmationController()->setText(QStringLiteral("password1"));
        QVERIFY(signinPagesPress(page, "ResetPasswordButton"));
        QTRY_VERIFY(page->error());
        const QJsonObject sent = w.lastBody("POST", "/auth/reset-password/verify");
        QCOMPARE(sent.value("email").toString(), QString());
        QCOMPARE(sent.value("token").toString(), QString());
        QCOMPARE(*page->error(), QStringLiteral("That code has expired"));

        w.fx.service.route("POST", "/auth/reset-password/verify", [](const StandInRequest&, StandInReply& reply) { reply.dropConnection(); });
        QVERIFY(signinPagesPress(page, "ResetPasswordButton"));
        QTRY_COMPARE(page->error().value_or(QString()), QString::fromUtf8(ForgotPasswordScreen::kNetworkText));
        w.fx.service.route("POST", "/auth/reset-password/verify", [](const StandInRequest&, StandInReply& reply) { reply.sendJson(QJsonObject {}, 410); });
        QVERIFY(signinPagesPress(page, "ResetPasswordButton"));
        QTRY_COMPARE(page->error().value_or(QString()), QStringLiteral("That reset link did not work. Please request a new one."));
    }

    void backKeyLeavesForTheSignInPage()
    {
        SigninPagesWorld w(QStringLiteral("/reset-password?email=a%40b.co&token=t"));
        auto* page = w.page<ResetPasswordScreen>();
        QVERIFY(page);
        page->findChild<ElegantTextField*>()->editor()->setFocus();
        QTest::keyClick(page->findChild<ElegantTextField*>()->editor(), Qt::Key_Left, Qt::AltModifier);
        QTRY_COMPARE(w.location(), QStringLiteral("/login"));
    }
};

QUENBY_TEST(PasswordRulesTest)
QUENBY_TEST(ForgotPasswordFlowTest)
QUENBY_TEST(ResetPasswordLinkTest)

#include "password_pages_test.moc"
