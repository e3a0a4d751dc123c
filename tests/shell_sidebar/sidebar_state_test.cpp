#include "event_helpers.h"
#include "test_registry.h"

#include "shell_sidebar_fixture.h"

#include "services/chat/chat_service.h"

#include <QJsonDocument>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Starts the state and waits for its first page.
std::unique_ptr<AppSidebarState> sidebarStateStarted(ShellSidebarFixture& f)
{
    auto state = std::make_unique<AppSidebarState>(f.deps());
    state->start();
    [&] { QTRY_VERIFY(!state->isLoading()); }();
    return state;
}

// Whether one of the list requests after the first `from` left `key` out of its query.
bool sidebarStateAnyWithout(ShellSidebarFixture& f, int from, const QString& key)
{
    const auto requests = f.fx.service.requestsTo("GET", "/conversations");
    for (qsizetype i = from; i < requests.size(); ++i)
        if (!requests.at(i).rawQuery.contains((key + QLatin1Char('=')).toUtf8()))
            return true;
    return false;
}

} // namespace

class AppSidebarStateTest : public QObject {
    Q_OBJECT
private slots:
    void relativeTimeIsTruncatedPerUnit_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("expected");
        QTest::newRow("future") << qint64(-90) << "now";
        QTest::newRow("59 s") << qint64(59) << "now";
        QTest::newRow("1 min") << qint64(60) << "1m";
        QTest::newRow("59 min") << qint64(59 * 60 + 59) << "59m";
        QTest::newRow("61 min") << qint64(61 * 60) << "1h";
        QTest::newRow("6 d 23 h") << qint64((6 * 24 + 23) * 3600) << "6d";
        QTest::newRow("13 d") << qint64(13 * 86400) << "1w";
        QTest::newRow("14 d") << qint64(14 * 86400) << "2w";
    }
    void relativeTimeIsTruncatedPerUnit()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, expected);
        const QDateTime now(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
        QCOMPARE(AppSidebarState::relativeTime(now.addSecs(-seconds), now), expected);
    }

    void firstLoadThenLocationWithinTenSecondsThenTick()
    {
        ShellSidebarFixture f;
        auto state = sidebarStateStarted(f);
        QCOMPARE(f.listRequests(), 1);
        QCOMPARE(f.lastQuery("page"), QStringLiteral("1"));
        QCOMPARE(f.lastQuery("limit"), QStringLiteral("25"));
        QVERIFY(!f.lastHas("source"));
        QVERIFY(!f.lastHas("search"));
        QCOMPARE(state->conversations().size(), 25);
        QVERIFY(state->hasMore());

        state->onLocationSeen(QStringLiteral("/home"));
        f.fx.clock.advance(5000);
        const QDateTime before = state->lastLoadTime();
        state->onLocationSeen(QStringLiteral("/tasks"));
        QCOMPARE(state->lastLoadTime(), before); // throttled

        f.fx.clock.advance(55000); // the tick at 60 s
        QTRY_COMPARE(f.listRequests(), 2);
    }

    void plainLoadThrottleBoundary_data()
    {
        QTest::addColumn<qint64>("afterMs");
        QTest::addColumn<bool>("runs");
        QTest::newRow("9.9 s") << qint64(9900) << false;
        QTest::newRow("10 s") << qint64(10000) << true;
    }
    void plainLoadThrottleBoundary()
    {
        QFETCH(qint64, afterMs);
        QFETCH(bool, runs);
        ShellSidebarFixture f;
        auto state = sidebarStateStarted(f);
        const QDateTime first = state->lastLoadTime();
        f.fx.clock.advance(afterMs);
        QCoro::waitFor(state->loadConversations());
        QCOMPARE(state->lastLoadTime() != first, runs);
        QCOMPARE(f.listRequests(), runs ? 2 : 1);
        // A forced load ignores the throttle.
        QCoro::waitFor(state->loadConversations(true));
        QCOMPARE(f.listRequests(), runs ? 3 : 2);
    }

    void resumeReloadsOnlyAfterMoreThanThirtySeconds_data()
    {
        QTest::addColumn<qint64>("awayMs");
        QTest::addColumn<bool>("reloads");
        QTest::newRow("30 s") << qint64(30000) << false;
        QTest::newRow("30.9 s") << qint64(30900) << false;
        QTest::newRow("31 s") << qint64(31000) << true;
    }
    void resumeReloadsOnlyAfterMoreThanThirtySeconds()
    {
        QFETCH(qint64, awayMs);
        QFETCH(bool, reloads);
        ShellSidebarFixture f;
        auto state = sidebarStateStarted(f);
        f.fx.clock.advance(15000); // past the 10 s throttle
        f.lifecycle.report(AppLifecycleState::hidden);
        f.fx.clock.advance(awayMs);
        const QDateTime before = state->lastLoadTime();
        f.lifecycle.report(AppLifecycleState::resumed);
        QCOMPARE(state->lastLoadTime() != before, reloads);
        QTRY_COMPARE(f.listRequests(), reloads ? 2 : 1);
        QTRY_VERIFY(!state->isLoading());
        // Inactive changes nothing; the stamp moved on resume, so an immediate resume does not reload.
        f.lifecycle.report(AppLifecycleState::inactive);
        const QDateTime after = state->lastLoadTime();
        f.lifecycle.report(AppLifecycleState::resumed);
        QCOMPARE(state->lastLoadTime(), after);
    }

    void backgroundTicksSkipButTheChainGoesOn()
    {
        ShellSidebarFixture f;
        auto state = sidebarStateStarted(f);
        f.lifecycle.report(AppLifecycleState::paused);
        f.fx.clock.advance(60000);
        f.fx.clock.advance(60000);
        QCOMPARE(f.listRequests(), 1);
        f.lifecycle.report(AppLifecycleState::inactive); // still not resumed
        f.fx.clock.advance(60000);
        QCOMPARE(f.listRequests(), 1);
        f.lifecycle.state(); // the chain is still armed
        QVERIFY(f.fx.clock.pendingTimerCount() > 0);
        f.lifecycle.report(AppLifecycleState::resumed); // away > 30 s: reloads
        QTRY_COMPARE(f.listRequests(), 2);
        f.fx.clock.advance(60000);
        QTRY_COMPARE(f.listRequests(), 3);

        // Going away ends the chain at its next tick.
        const int generation = state->refreshGeneration();
        state->dispose();
        QVERIFY(state->refreshGeneration() > generation);
        f.fx.clock.advance(120000);
        QCOMPARE(f.listRequests(), 3);
    }

    void sourceFilterAndSearchShapeTheQuery()
    {
        ShellSidebarFixture f;
        auto state = sidebarStateStarted(f);

        state->toggleSourceFilter(ConversationSource::NEW_TWEET);
        QVERIFY(state->isLoading());
        state->toggleSourceFilter(ConversationSource::USER_INITIATED);
        QTRY_COMPARE(f.listRequests(), 3);
        QCOMPARE(f.lastQuery("source"), QStringLiteral("NEW_TWEET,USER_INITIATED"));
        QTRY_VERIFY(!state->isLoading());
        for (const Conversation& c : state->conversations())
            QVERIFY(c.source == ConversationSource::NEW_TWEET || c.source == ConversationSource::USER_INITIATED);

        state->toggleSourceFilter(ConversationSource::NEW_TWEET);
        state->toggleSourceFilter(ConversationSource::USER_INITIATED);
        QTRY_COMPARE(f.listRequests(), 5);
        QVERIFY(sidebarStateAnyWithout(f, 3, "source")); // the two requests may arrive in either order

        state->toggleSourceFilter(ConversationSource::NEW_EVENT);
        state->clearFilters();
        QTRY_COMPARE(f.listRequests(), 7);
        QVERIFY(state->selectedSources().isEmpty());
        QVERIFY(sidebarStateAnyWithout(f, 5, "source"));

        state->submitSearch(QStringLiteral("  budget  "));
        QTRY_COMPARE(f.listRequests(), 8);
        QCOMPARE(f.lastQuery("search"), QStringLiteral("budget"));
        QTRY_VERIFY(!state->isLoading());
        QCOMPARE(state->conversations().size(), 1);
        const QDateTime before = state->lastLoadTime();
        state->submitSearch(QStringLiteral("budget"));
        QCOMPARE(state->lastLoadTime(), before);
        QVERIFY(!state->isLoading());

        state->submitSearch(QString());
        QTRY_COMPARE(f.listRequests(), 9);
        QVERIFY(!f.lastHas("search"));
    }

    void hidingTheSearchKeepsTheQueryClearingDropsIt()
    {
        ShellSidebarFixture f;
        auto state = sidebarStateStarted(f);
        QSignalSpy cleared(state.get(), &AppSidebarState::searchTextCleared);
        state->toggleSearch();
        QVERIFY(state->isSearchVisible());
        state->submitSearch(QStringLiteral("sales"));
        QTRY_COMPARE(f.listRequests(), 2);
        state->toggleSearch();
        QVERIFY(!state->isSearchVisible());
        QCOMPARE(cleared.size(), 1);
        QCOMPARE(state->submittedQuery(), QStringLiteral("sales"));
        QCoro::waitFor(state->loadConversations(true));
        QCOMPARE(f.lastQuery("search"), QStringLiteral("sales"));

        state->toggleSearch();
        state->clearSearch();
        QVERIFY(!state->isSearchVisible());
        QVERIFY(state->submittedQuery().isEmpty());
        QTRY_COMPARE(f.listRequests(), 4);
        QVERIFY(!f.lastHas("search"));
        QTRY_VERIFY(!state->isLoading()); // the request arrived; wait for its answer too
        // With no query the clear icon only hides the field.
        state->toggleSearch();
        state->clearSearch();
        QVERIFY(!state->isSearchVisible());
        QVERIFY(!state->isLoading());
    }

    void scrollingPastEightyPercentLoadsTheNextPage()
    {
        ShellSidebarFixture f;
        auto state = sidebarStateStarted(f);
        state->onScroll(0, 0); // a first page that fits: nothing to scroll
        state->onScroll(79, 100);
        QVERIFY(!state->isLoadingMore());
        state->onScroll(80, 100);
        QVERIFY(state->isLoadingMore());
        state->onScroll(100, 100); // one next page at a time
        QTRY_VERIFY(!state->isLoadingMore());
        QCOMPARE(f.listRequests(), 2);
        QCOMPARE(f.lastQuery("page"), QStringLiteral("2"));
        QCOMPARE(state->conversations().size(), 40);
        QCOMPARE(state->currentPage(), 2);
        QVERIFY(!state->hasMore());
        state->onScroll(100, 100);
        QVERIFY(!state->isLoadingMore());
        QCOMPARE(f.listRequests(), 2);
    }

    void failedLoadsKeepTheRows()
    {
        ShellSidebarFixture f;
        auto state = sidebarStateStarted(f);
        f.fx.service.route("GET", "/conversations", [](const StandInRequest&, StandInReply& reply) { reply.sendError(500, "down"); });
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^\\[AppSidebar\\] Failed to load conversations: ")));
        state->toggleSourceFilter(ConversationSource::NEW_NEWS);
        QTRY_VERIFY(!state->isLoading());
        QCOMPARE(state->conversations().size(), 25);
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^\\[AppSidebar\\] Failed to load more conversations: ")));
        state->onScroll(90, 100);
        QTRY_VERIFY(!state->isLoadingMore());
        QCOMPARE(state->currentPage(), 1); // the same page is asked for next time
        QVERIFY(f.errors.isEmpty());
    }

    void announcedConversationForcesALoad()
    {
        ShellSidebarFixture f;
        auto state = sidebarStateStarted(f);
        ChatService::newConversationNotifier().setValue(QStringLiteral("announced-%1").arg(QDateTime::currentMSecsSinceEpoch()));
        QTRY_COMPARE(f.listRequests(), 2);
        state->dispose();
        ChatService::newConversationNotifier().setValue(QStringLiteral("after-%1").arg(QDateTime::currentMSecsSinceEpoch()));
        QCoreApplication::processEvents();
        QCOMPARE(f.listRequests(), 2);
    }

    void anOlderFirstPageAnswerIsDropped()
    {
        ShellSidebarFixture f;
        auto state = sidebarStateStarted(f);
        // The answer of the unfiltered list is held until the filtered one has been taken in.
        QPointer<StandInStream> stale;
        f.fx.service.route("GET", "/conversations", [&stale](const StandInRequest& request, StandInReply& reply) {
            if (request.queryItem("source").isEmpty()) {
                stale = reply.startStream(200, "application/json");
                return;
            }
            reply.sendData(QJsonObject { { "items", QJsonArray { QJsonObject { { "id", "filtered" }, { "title", "t" } } } } });
        });
        QCoro::connect(state->loadConversations(true), state.get(), [] {});
        state->toggleSourceFilter(ConversationSource::NEW_EVENT);
        QTRY_COMPARE(f.listRequests(), 3);
        QTRY_VERIFY(!state->isLoading());
        QTRY_VERIFY(stale);
        testing_kit::AnswerWatch lateAnswer(QStringLiteral("/conversations"));
        const QJsonObject staleItem { { "id", "stale" }, { "title", "t" } };
        stale->write(QJsonDocument(QJsonObject { { "status", "success" }, { "data", QJsonObject { { "items", QJsonArray { staleItem } } } } })
                         .toJson(QJsonDocument::Compact));
        stale->finish();
        QVERIFY(lateAnswer.wait());

        QCOMPARE(state->conversations().size(), 1);
        QCOMPARE(state->conversations().first().id, QStringLiteral("filtered"));
    }

    void deletingTheOpenConversationGoesToTheDashboard()
    {
        ShellSidebarFixture f(QStringLiteral("/conversation/conv-2"));
        auto state = sidebarStateStarted(f);
        QCOMPARE(state->currentConversationId(), QStringLiteral("conv-2"));
        QSignalSpy navigated(state.get(), &AppSidebarState::navigate);

        // Within 10 s of the last load the plain reload is skipped: the row stays until the next load.
        QVERIFY(QCoro::waitFor(state->deleteConversation(QStringLiteral("conv-2"))));
        QCOMPARE(navigated.size(), 1);
        QCOMPARE(navigated.first().first().toString(), QStringLiteral("/dashboard"));
        QCOMPARE(f.listRequests(), 1);
        QCOMPARE(state->conversations().at(1).id, QStringLiteral("conv-2"));

        f.fx.clock.advance(10000);
        QVERIFY(QCoro::waitFor(state->deleteConversation(QStringLiteral("conv-3"))));
        QCOMPARE(navigated.size(), 1); // not the open one
        QTRY_COMPARE(f.listRequests(), 2);
        QTRY_COMPARE(state->conversations().at(1).id, QStringLiteral("conv-4"));

        QVERIFY(!QCoro::waitFor(state->deleteConversation(QStringLiteral("no-such"))));
        QCOMPARE(f.errors, QStringList { QStringLiteral("Failed to delete conversation") });
    }

    void selectedConversationFromQueryThenPath()
    {
        ShellSidebarFixture f(QStringLiteral("/unified-home?conversationId=conv-7"));
        AppSidebarState state(f.deps());
        QCOMPARE(state.currentConversationId(), QStringLiteral("conv-7"));
        f.router.go(QStringLiteral("/conversation/conv-5"));
        QCOMPARE(state.currentConversationId(), QStringLiteral("conv-5"));
        f.router.go(QStringLiteral("/dashboard"));
        QCOMPARE(state.currentConversationId(), std::nullopt);
    }
};

QUENBY_TEST(AppSidebarStateTest)

#include "sidebar_state_test.moc"
