#include "event_helpers.h"
#include "signin_page_support.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "pages/auth/login_screen.h"
#include "theme/active_theme.h"
#include "theme/toast.h"
#include "toolkit/fake_clock.h"

#include <QTest>

#include <memory>

// The sign-in page at the sizes it must fit: with an error at 1280x800, with the start-up toast at
// 900x700, and with text set while its fields have no focus.
class SigninPageGallery : public QObject {
    Q_OBJECT
private slots:
    void init() { motion_ = std::make_unique<testing_kit::FakeMotion>(); }
    void cleanup()
    {
        motion_.reset();
        ToastQueue::instance().reset();
        ToastQueue::instance().setClock(nullptr);
        ActiveTheme::instance().setDark(false, false);
    }

    void shots_data()
    {
        testing_kit::addThemeRows();
    }
    void shots()
    {
        QFETCH(bool, dark);
        const QString theme = dark ? QStringLiteral("dark") : QStringLiteral("light");
        ActiveTheme::instance().setDark(dark, false);
        {
            SigninPageWorld w(QSize(1280, 800));
            QVERIFY(w.pageReady());
            w.fx.service.route("POST", "/auth/login", [](const StandInRequest&, StandInReply& reply) { reply.sendError(401, QStringLiteral("no")); });
            w.typeCredentials(QStringLiteral("someone@example.com"), QStringLiteral("not-the-password"));
            w.pressEmailSignIn();
            QTRY_VERIFY(w.page()->error());
            motion_->settle();
            testing_kit::saveShot(w.window.get(), QStringLiteral("signin_1280x800_error_") + theme);
        }
        {
            SigninPageWorld w(QSize(900, 700));
            QVERIFY(w.pageReady());
            FakeClock toastClock;
            ToastQueue::instance().reset();
            ToastQueue::instance().setClock(&toastClock);
            showWarning(w.page(), QStringLiteral("Secure storage unavailable"),
                        QStringLiteral("This computer has no secure store, so you will need to sign in again next time."));
            toastClock.advance(400);
            motion_->settle();
            testing_kit::saveShot(w.window.get(), QStringLiteral("signin_900x700_toast_") + theme);
            ToastQueue::instance().reset();
        }
        {
            SigninPageWorld w(QSize(1100, 1000));
            QVERIFY(w.pageReady());
            motion_->settle();
            // A remembered address arrives while the field has no focus.
            w.page()->emailController()->setText(QStringLiteral("someone@example.com"));
            testing_kit::saveShot(w.window.get(), QStringLiteral("signin_remembered_email_") + theme);
            w.page()->passwordController()->setText(QStringLiteral("secret-password"));
            motion_->settle();
            testing_kit::saveShot(w.window.get(), QStringLiteral("signin_fields_") + theme);
        }
    }

private:
    std::unique_ptr<testing_kit::FakeMotion> motion_;
};
QUENBY_TEST(SigninPageGallery)

#include "signin_page_gallery.moc"
