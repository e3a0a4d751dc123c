#include "event_helpers.h"
#include "test_registry.h"

#include "pages/auth/collect_email_page.h"
#include "pages/auth/contact_page.h"
#include "pages/auth/forgot_password_page.h"
#include "pages/auth/login_screen.h"
#include "pages/auth/reset_password_page.h"
#include "signin_pages_support.h"
#include "theme/active_theme.h"
#include "widget_helpers.h"

#include <QTest>

#include <memory>

// Pictures of the password, collect-email and contact pages in both themes (saved only with
// QUENBY_SHOTS_DIR set).
class SigninPagesShotsTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<testing_kit::FakeMotion> motion_;

    void shot(SigninPagesWorld& w, const QString& name, bool dark)
    {
        motion_->settle();
        testing_kit::saveShot(w.window.get(), name + (dark ? QStringLiteral("_dark") : QStringLiteral("_light")));
    }

private slots:
    void init() { motion_ = std::make_unique<testing_kit::FakeMotion>(); }
    void cleanup()
    {
        motion_.reset();
        ActiveTheme::instance().setDark(false, false);
    }

    void pages_data()
    {
        testing_kit::addThemeRows();
    }
    void pages()
    {
        QFETCH(bool, dark);
        ActiveTheme::instance().setDark(dark, false);
        {
            SigninPagesWorld w;
            QVERIFY(signinPagesPress(w.page<LoginScreen>(), "ForgotPasswordButton"));
            auto* page = w.page<ForgotPasswordScreen>();
            QVERIFY(page);
            page->emailController()->setText(QStringLiteral("stranger@example.com"));
            QVERIFY(signinPagesPress(page, "SendCodeButton"));
            QTRY_VERIFY(page->error());
            shot(w, QStringLiteral("forgot_unknown_email"), dark);
            page->emailController()->setText(QStringLiteral("demo@example.com"));
            QVERIFY(signinPagesPress(page, "SendCodeButton"));
            QTRY_COMPARE(page->phase(), ForgotPasswordScreen::Phase::codeSent);
            page->codeController()->setText(QStringLiteral("123456"));
            page->passwordController()->setText(QStringLiteral("new-password"));
            page->confirmationController()->setText(QStringLiteral("new-password"));
            shot(w, QStringLiteral("forgot_code_sent"), dark);
            QVERIFY(signinPagesPress(page, "ResetPasswordButton"));
            QTRY_COMPARE(page->phase(), ForgotPasswordScreen::Phase::resetDone);
            shot(w, QStringLiteral("forgot_done"), dark);
        }
        {
            SigninPagesWorld w(QStringLiteral("/reset-password?email=demo%40example.com&token=demo-reset-token"));
            auto* page = w.page<ResetPasswordScreen>();
            QVERIFY(page);
            page->passwordController()->setText(QStringLiteral("short"));
            QVERIFY(signinPagesPress(page, "ResetPasswordButton"));
            QTRY_VERIFY(page->error());
            shot(w, QStringLiteral("reset_link_error"), dark);
            page->passwordController()->setText(QStringLiteral("long-enough"));
            page->confirmationController()->setText(QStringLiteral("long-enough"));
            QVERIFY(signinPagesPress(page, "ResetPasswordButton"));
            QTRY_VERIFY(page->isResetDone());
            shot(w, QStringLiteral("reset_link_done"), dark);
        }
        {
            SigninPagesWorld w(QStringLiteral("/collect-email?state=st"));
            auto* page = w.page<CollectEmailPage>();
            QVERIFY(page);
            shot(w, QStringLiteral("collect_email_empty"), dark);
            w.fx.service.route("POST", "/oauth/verify-email", [](const StandInRequest&, StandInReply& reply) { reply.sendError(400, QStringLiteral("no")); });
            page->emailController()->setText(QStringLiteral("new@example.com"));
            QVERIFY(signinPagesPress(page, "SendCodeButton"));
            QTRY_VERIFY(page->error());
            shot(w, QStringLiteral("collect_email_no_account"), dark);
            seedLocalService(w.fx.service, LocalHost::Auth);
            QVERIFY(signinPagesPress(page, "SendCodeButton"));
            QTRY_VERIFY(page->isCodeSent());
            page->codeController()->setText(QStringLiteral("123"));
            shot(w, QStringLiteral("collect_email_code"), dark);
        }
        {
            SigninPagesWorld w(QStringLiteral("/contact"));
            auto* page = w.page<ContactUsPage>();
            QVERIFY(page);
            shot(w, QStringLiteral("contact_empty"), dark);
            w.fx.service.route("POST", "/lead/submit", [](const StandInRequest&, StandInReply& reply) { reply.sendError(503, QStringLiteral("down")); });
            page->form()->emailController()->setText(QStringLiteral("someone@example.com"));
            page->form()->messageController()->setText(QStringLiteral("We'd like to hear about pricing."));
            QVERIFY(signinPagesPress(page->form(), "SubmitButton"));
            QTRY_VERIFY(page->form()->error());
            shot(w, QStringLiteral("contact_error"), dark);
        }
    }
};

QUENBY_TEST(SigninPagesShotsTest)

#include "signin_pages_shots_test.moc"
