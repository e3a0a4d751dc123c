#include "event_helpers.h"
#include "widget_helpers.h"
#include "test_registry.h"

#include "signin_page_support.h"
#include "theme/active_theme.h"
#include "theme/app_theme.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <memory>

// Pictures of the sign-in page in both themes (saved only with QUENBY_SHOTS_DIR set): empty, with an
// error, while signing in, and waiting for the browser.
class SigninPageShotsTest : public QObject {
    Q_OBJECT
private slots:
    void init() { motion_ = std::make_unique<testing_kit::FakeMotion>(); }
    void cleanup()
    {
        motion_.reset();
        ActiveTheme::instance().setDark(false, false);
    }

    void pageStates_data()
    {
        testing_kit::addThemeRows();
    }
    void pageStates()
    {
        QFETCH(bool, dark);
        const QString theme = dark ? QStringLiteral("dark") : QStringLiteral("light");
        ActiveTheme::instance().setDark(dark, false);
        SigninPageWorld w(QSize(1100, 1000));
        QVERIFY(w.pageReady());
        testing_kit::saveShot(w.window.get(), QStringLiteral("signin_empty_") + theme);

        w.fx.service.route("POST", "/auth/login", [](const StandInRequest&, StandInReply& reply) { reply.sendError(401, QStringLiteral("no")); });
        w.typeCredentials(QStringLiteral("someone@example.com"), QStringLiteral("not-the-password"));
        w.pressEmailSignIn();
        QTRY_VERIFY(w.page()->error());
        motion_->settle();
        testing_kit::saveShot(w.window.get(), QStringLiteral("signin_error_") + theme);

        // A slow answer: the picture is taken while it is on its way; no request outlives the test.
        w.fx.service.route("POST", "/auth/login", [](const StandInRequest&, StandInReply& reply) {
            reply.sendLater(400, [](StandInReply& later) { later.sendError(401, QStringLiteral("no")); });
        });
        w.pressEmailSignIn();
        QTRY_VERIFY(w.page()->isLoading());
        motion_->settle();
        testing_kit::saveShot(w.window.get(), QStringLiteral("signin_loading_") + theme);
        QTRY_VERIFY(!w.page()->isLoading());
    }

    void browserWait_data() { pageStates_data(); }
    void browserWait()
    {
        QFETCH(bool, dark);
        const QString theme = dark ? QStringLiteral("dark") : QStringLiteral("light");
        ActiveTheme::instance().setDark(dark, false);
        SigninPageWorld w(QSize(1100, 1000));
        QVERIFY(w.pageReady());
        QVERIFY(testing_kit::clickChild(w.page(), QStringLiteral("GoogleSignInButton")));
        QTRY_COMPARE(w.page()->loopbackCardState(), LoopbackCardState::waiting);
        motion_->settle();
        testing_kit::saveShot(w.window.get(), QStringLiteral("signin_browser_wait_") + theme);
        w.page()->setLoopbackCardExpanded(false);
        motion_->settle();
        testing_kit::saveShot(w.window.get(), QStringLiteral("signin_browser_pill_") + theme);
        w.page()->setLoopbackCardExpanded(true);
        w.page()->cancelLoopbackWait();
        QTRY_VERIFY(!w.page()->isLoading());
    }

    // The browser-wait card has a visible edge in both themes: the pixel on its edge differs from the
    // ground just outside it.
    void browserWaitCardHasAnEdge_data() { pageStates_data(); }
    void browserWaitCardHasAnEdge()
    {
        QFETCH(bool, dark);
        ActiveTheme::instance().setDark(dark, false);
        SigninPageWorld w(QSize(1100, 1000));
        QVERIFY(w.pageReady());
        QVERIFY(testing_kit::clickChild(w.page(), QStringLiteral("GoogleSignInButton")));
        QTRY_COMPARE(w.page()->loopbackCardState(), LoopbackCardState::waiting);
        QWidget* card = nullptr;
        QTRY_VERIFY((card = w.page()->findChild<QWidget*>(QStringLiteral("LoopbackCard"))) && card->isVisible());
        const QImage shot = w.window->grab().toImage();
        const QPoint edge = card->mapTo(w.window.get(), QPoint(0, card->height() / 2));
        const QColor on = shot.pixelColor(edge);
        const QColor outside = shot.pixelColor(edge - QPoint(6, 0));
        const int difference = qAbs(on.red() - outside.red()) + qAbs(on.green() - outside.green()) + qAbs(on.blue() - outside.blue());
        QVERIFY2(difference >= 12, qPrintable(QStringLiteral("edge %1, ground %2").arg(on.name(), outside.name())));
        w.page()->cancelLoopbackWait();
        QTRY_VERIFY(!w.page()->isLoading());
    }

    // In a short window the page scrolls; its bar wears the theme, switched after the page was built too.
    void shortWindowScrollsWithAThemedBar()
    {
        SigninPageWorld w(QSize(900, 500));
        QVERIFY(w.pageReady());
        auto* area = w.window->findChild<QScrollArea*>(QStringLiteral("AuthScroll"));
        QVERIFY(area);
        QVERIFY(area->verticalScrollBar()->isVisible());
        for (const bool dark : { true, false, true }) {
            ActiveTheme::instance().setDark(dark, false);
            QCOMPARE(area->verticalScrollBar()->palette().color(QPalette::Window),
                     (dark ? AppTheme::darkTheme() : AppTheme::lightTheme()).palette().color(QPalette::Window));
        }
        motion_->settle();
        testing_kit::saveShot(w.window.get(), QStringLiteral("signin_short_dark"));
        ActiveTheme::instance().setDark(false, false);
        motion_->settle();
        testing_kit::saveShot(w.window.get(), QStringLiteral("signin_short_light"));
    }

private:
    std::unique_ptr<testing_kit::FakeMotion> motion_;
};
QUENBY_TEST(SigninPageShotsTest)

#include "signin_page_shots_test.moc"
