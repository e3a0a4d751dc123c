#include "services/navigation/navigation_history.h"
#include "shell_nav_router.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include <QtTest>

// The app's own back history over a real router: going back, takeover pages, the 50-entry limit and
// whether a page was pushed over the current shell page.
class NavigationHistoryTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        NavigationHistory::instance().resetForTesting();
        nav_ = std::make_unique<ShellNavRouter>();
        history().attach(nav_->router);
    }
    void cleanup()
    {
        NavigationHistory::instance().resetForTesting();
        nav_.reset();
    }

    void goingBackWalksTheVisitedLocations()
    {
        QCOMPARE(history().locations(), QStringList { "/start" });
        go("/a");
        go("/b");
        go("/c?tab=2");
        history().goBack();
        QCOMPARE(location(), QStringLiteral("/b"));
        QCOMPARE(history().locations(), (QStringList { "/start", "/a", "/b" }));
        history().goBack();
        history().goBack();
        QCOMPARE(location(), QStringLiteral("/start"));
        QCOMPARE(history().locations(), QStringList { "/start" });
        QVERIFY(!history().previousLocation());
        history().goBack(); // nothing to go back to
        QCOMPARE(location(), QStringLiteral("/start"));

        // The same location twice is one entry.
        go("/a");
        go("/a");
        QCOMPARE(history().locations(), (QStringList { "/start", "/a" }));
    }

    void goingBackThatLandsElsewhereAppends()
    {
        go("/b");
        go("/a");
        go("/c");
        *nav_->aLeadsToD = true;
        history().goBack();
        QCOMPARE(location(), QStringLiteral("/d"));
        QCOMPARE(history().locations(), (QStringList { "/start", "/b", "/a", "/c", "/d" }));
        QVERIFY(!history().isGoingBack());
    }

    void keepsTheLastFiftyLocations()
    {
        for (int i = 1; i <= 51; ++i)
            go(QStringLiteral("/p/%1").arg(i));
        const QStringList kept = history().locations();
        QCOMPARE(kept.size(), NavigationHistory::kMaxEntries);
        QCOMPARE(kept.first(), QStringLiteral("/p/2"));
        QCOMPARE(kept.last(), QStringLiteral("/p/51"));
    }

    void takeoverLocations_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<bool>("takeover");
        QTest::newRow("sign-in") << "/login" << true;
        QTest::newRow("under sign-in") << "/login/reset" << true;
        QTest::newRow("onboarding step") << "/onboarding/walker" << true;
        QTest::newRow("team switching") << "/switching" << true;
        QTest::newRow("e-mail collection") << "/collect-email" << true;
        QTest::newRow("longer word") << "/loginhelp" << false;
        QTest::newRow("switching with a query") << "/switching?target=Lee" << false;
        QTest::newRow("ordinary page") << "/tasks" << false;
    }
    void takeoverLocations()
    {
        QFETCH(QString, location);
        QFETCH(bool, takeover);
        QCOMPARE(NavigationHistory::isTakeoverPath(location), takeover);
    }

    void aTakeoverPageForgetsTheHistory()
    {
        for (const char* takeover : { "/login", "/login/reset", "/onboarding/walker" }) {
            go("/a");
            go("/b");
            go(takeover);
            QVERIFY2(history().entries().isEmpty(), takeover);
            go("/c");
            QCOMPARE(history().locations(), QStringList { "/c" });
            QVERIFY(!history().previousLocation());
        }
        go("/loginhelp");
        QCOMPARE(history().locations(), (QStringList { "/c", "/loginhelp" }));
    }

    // A new router (the app restarting its view tree) starts an empty history.
    void attachingAnotherRouterStartsAfresh()
    {
        go("/a");
        ShellNavRouter other;
        history().attach(other.router);
        QCOMPARE(history().locations(), QStringList { "/start" });
        nav_->router->go(QStringLiteral("/b")); // the old router is no longer heard
        QCOMPARE(history().locations(), QStringList { "/start" });
        history().attach(nav_->router);
    }

    void aPagePushedInTheShellIsAnOverlay()
    {
        QVERIFY(testing_kit::showAt(&nav_->window, QSize(1000, 700)));
        go("/a");
        QTRY_VERIFY(history().entries().last().shellDepth.has_value());
        QCOMPARE(*history().entries().last().shellDepth, 1);
        QVERIFY(!history().hasOverlayOnTop());

        auto pushed = nav_->router->push(QStringLiteral("/b"));
        QCOMPARE(NavigationHistory::shellDepthObserver().depth(), 2);
        // The pushed location is recorded and stamped at the new depth; the page under it is not.
        QTRY_VERIFY(history().entries().last().shellDepth.has_value());
        QVERIFY(!history().hasOverlayOnTop());
        QVERIFY(nav_->router->pop());
        QCOMPARE(NavigationHistory::shellDepthObserver().depth(), 1);
        QCOMPARE(location(), QStringLiteral("/a"));
        QTRY_COMPARE(*history().entries().last().shellDepth, 1);
    }

    void overlayAnswerFollowsTheDepth()
    {
        QVERIFY(testing_kit::showAt(&nav_->window, QSize(1000, 700)));
        go("/a");
        QTRY_VERIFY(history().entries().last().shellDepth.has_value());
        ShellDepthObserver& depth = NavigationHistory::shellDepthObserver();
        depth.didPush(); // a page pushed over the stamped one without a new location
        QVERIFY(history().hasOverlayOnTop());
        depth.didRemove();
        depth.didRemove(); // the page under it went too: the stamp comes down
        QVERIFY(!history().hasOverlayOnTop());
        QCOMPARE(*history().entries().last().shellDepth, 0);
        depth.didPush();
        QVERIFY(history().hasOverlayOnTop());
    }

    void depthNeverGoesBelowZero()
    {
        ShellDepthObserver depth;
        depth.didPop();
        depth.didRemove();
        QCOMPARE(depth.depth(), 0);
        depth.didReplace(false);
        QCOMPARE(depth.depth(), 1);
        depth.didReplace(true);
        QCOMPARE(depth.depth(), 1);
        depth.follow({ "k1", "k2" });
        QCOMPARE(depth.depth(), 3);
        depth.follow({ "k1" }); // a pop
        QCOMPARE(depth.depth(), 2);
    }

private:
    static NavigationHistory& history() { return NavigationHistory::instance(); }
    QString location() const { return nav_->router->location().value(); }
    void go(const QString& to) { nav_->router->go(to); }
    void go(const char* to) { go(QString::fromLatin1(to)); }

    std::unique_ptr<ShellNavRouter> nav_;
};

QUENBY_TEST(NavigationHistoryTest)
#include "navigation_history_test.moc"
