#include "event_helpers.h"
#include "test_registry.h"

#include "signin_page_support.h"
#include "pages/auth/auth_layout.h"
#include "theme/active_theme.h"
#include "theme/animated_toast.h"
#include "theme/app_theme.h"
#include "theme/toast.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <memory>

namespace {

QRect fitRectIn(QWidget* widget, QWidget* window)
{
    return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

} // namespace

// The sign-in page in the windows people use: at 1280 by 800 the form with an error and the provider row
// fit without scrolling; at 900 by 700 the start-up toast passes beside the provider buttons.
class SigninFitTest : public QObject {
    Q_OBJECT
private slots:
    void init() { motion_ = std::make_unique<testing_kit::FakeMotion>(); }
    void cleanup()
    {
        motion_.reset();
        ToastQueue::instance().reset();
        ToastQueue::instance().setClock(nullptr);
    }

    void errorAndProvidersFit1280x800()
    {
        SigninPageWorld w(QSize(1280, 800));
        QVERIFY(w.pageReady());
        w.fx.service.route("POST", "/auth/login", [](const StandInRequest&, StandInReply& reply) { reply.sendError(401, QStringLiteral("no")); });
        w.typeCredentials(QStringLiteral("someone@example.com"), QStringLiteral("not-the-password"));
        w.pressEmailSignIn();
        QTRY_VERIFY(w.page()->error());
        motion_->settle();
        auto* area = w.window->findChild<QScrollArea*>(QStringLiteral("AuthScroll"));
        QVERIFY(area);
        QVERIFY2(!area->verticalScrollBar()->isVisible() && area->verticalScrollBar()->maximum() == 0,
                 qPrintable(QStringLiteral("scrolls by %1").arg(area->verticalScrollBar()->maximum())));
        // The short spacing: 16 above the logo, 24 below it.
        auto* layout = w.page()->findChild<AuthLayout*>();
        const QRect logo = fitRectIn(layout->logo(), area->viewport());
        QCOMPARE(fitRectIn(layout->card(), area->viewport()).top() - logo.bottom() - 1, 24);
        const QRect row = fitRectIn(w.page()->findChild<QWidget*>(QStringLiteral("ProviderRow")), w.window.get());
        QVERIFY2(row.bottom() < 800, qPrintable(QStringLiteral("provider row ends at %1").arg(row.bottom())));
    }

    void startupToastPassesBesideTheProviders()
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
        const QList<AnimatedToast*> cards = ToastQueue::instance().cards();
        QCOMPARE(cards.size(), 1);
        const QRect toast = fitRectIn(cards.first(), w.window.get());
        QVERIFY(QRect(0, 0, 900, 700).contains(toast));
        for (const char* name : {"XSignInButton", "GoogleSignInButton", "MicrosoftSignInButton"}) {
            auto* button = w.page()->findChild<QWidget*>(QLatin1String(name));
            QVERIFY(button);
            const QRect shown = fitRectIn(button, w.window.get());
            QVERIFY(shown.bottom() < 700);
            QVERIFY2(!shown.intersects(toast), name);
        }
    }

private:
    std::unique_ptr<testing_kit::FakeMotion> motion_;
};
QUENBY_TEST(SigninFitTest)

#include "signin_fit_test.moc"
