#include "test_registry.h"

#include "api_session_fixture.h"
#include "async_result.h"
#include "dashboard_test_fixtures.h"
#include "local_service_seeds.h"
#include "stand_in_service.h"

#include "models/home/widget_provider.h"
#include "models/session/user.h"
#include "services/auth/auth_service.h"
#include "services/dashboard/widget_cache_service.h"
#include "services/dashboard/widget_orchestrator.h"
#include "services/dashboard/widget_permission_filter.h"
#include "state/app_lifecycle.h"
#include "toolkit/fake_clock.h"
#include "toolkit/preferences.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace {

// A box held in memory whose writes can be made to fail.
class OrchestratorTestBox : public WidgetCacheMemoryBox {
public:
    explicit OrchestratorTestBox(QString name, bool* failClears)
        : WidgetCacheMemoryBox(std::move(name))
        , failClears_(failClears)
    {
    }
    void clear() override
    {
        if (*failClears_)
            throw std::runtime_error("disk full");
        WidgetCacheMemoryBox::clear();
    }

private:
    bool* failClears_;
};

// One card per module: "<module>_card", titled by the payload's "title".
class OrchestratorTestProvider : public WidgetProvider {
public:
    OrchestratorTestProvider(QString module, int priority, WidgetOrchestrator* orchestrator)
        : module_(std::move(module))
        , priority_(priority)
        , orchestrator_(orchestrator)
    {
    }
    QString moduleId() const override { return module_; }
    int priority() const override { return priority_; }
    QCoro::Task<bool> hasWidgets() override { co_return orchestrator_->getModuleData(module_).has_value(); }
    QCoro::Task<QList<HomeWidget>> getWidgets() override
    {
        const QJsonObject data = orchestrator_->getModuleData(module_).value_or(QJsonObject {});
        if (data.value("broken").toBool())
            throw std::runtime_error("unreadable payload");
        HomeWidget card;
        card.id = module_ + QStringLiteral("_card");
        card.title = data.value("title").toString();
        card.metadata = QJsonObject { { "shapeId", module_ + "-shape" } };
        co_return QList<HomeWidget> { card };
    }

private:
    QString module_;
    int priority_;
    WidgetOrchestrator* orchestrator_;
};

QByteArray moduleUpdate(const QString& module, const QString& title, const QString& hash = {})
{
    QJsonObject update { { "module", module }, { "shapeId", module + "-shape" },
                         { "data", QJsonObject { { "title", title } } }, { "computedAt", "2026-03-02T09:30:00.000Z" } };
    if (!hash.isEmpty())
        update.insert("hash", hash);
    return StandInService::sseEvent("module-update", QJsonDocument(update).toJson(QJsonDocument::Compact));
}

QByteArray complete(const QStringList& served)
{
    return StandInService::sseEvent("complete",
                                    QJsonDocument(QJsonObject { { "served", QJsonArray::fromStringList(served) } })
                                        .toJson(QJsonDocument::Compact));
}

} // namespace

class WidgetOrchestratorTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<ApiSessionFixture> fx_;
    // The orchestrator's timers; the HTTP client keeps real time, so moving these never times a request out.
    std::unique_ptr<FakeClock> timers_;
    std::shared_ptr<WidgetCacheService> cache_;
    bool failClears_ = false;
    std::unique_ptr<WidgetOrchestrator> orchestrator_;
    QList<QPointer<StandInStream>> heldStreams_;
    QList<QPointer<StandInStream>> heldRefreshes_;
    QStringList refreshed_;

    static inline const QStringList kModules { "tasks", "calendar", "inbox_queue", "reviews_queue", "goals", "leads", "deals", "bookings" };

    std::shared_ptr<WidgetCacheService> makeCache()
    {
        return memoryBoxedWidgetCache(timers_.get(), [this](const QString& name) {
            return std::make_shared<OrchestratorTestBox>(name, &failClears_);
        });
    }

    void makeOrchestrator()
    {
        orchestrator_ = std::make_unique<WidgetOrchestrator>(nullptr, cache_);
        orchestrator_->setClock(timers_.get());
        for (int i = 0; i < kModules.size(); ++i)
            orchestrator_->registerProvider(std::make_shared<OrchestratorTestProvider>(kModules.at(i), 20 - i, orchestrator_.get()));
    }

    void signIn(const QString& userId)
    {
        User user;
        user.id = userId;
        user.email = userId + "@example.com";
        AuthService::instance().setCurrentUser(user);
    }

    template <typename T>
    T await(QCoro::Task<T> task)
    {
        const auto result = startAsync(std::move(task));
        [&] { QTRY_VERIFY(result->done); }();
        if (result->failure)
            std::rethrow_exception(result->failure);
        return *result->value;
    }
    void await(QCoro::Task<> task) { await<bool>([](QCoro::Task<> t) -> QCoro::Task<bool> { co_await std::move(t); co_return true; }(std::move(task))); }

    // Streams are held open for the test to feed.
    void holdStreams()
    {
        fx_->service.route("GET", "/dashboard/stream", [this](const StandInRequest&, StandInReply& reply) {
            heldStreams_.append(reply.startStream());
        });
    }
    void serveStream(const QByteArray& body, int chunkSize = 0)
    {
        fx_->service.route("GET", "/dashboard/stream", [body, chunkSize](const StandInRequest&, StandInReply& reply) {
            reply.sendChunked(chunkSize > 0 ? StandInService::splitEvery(body, chunkSize) : QList<StandInChunk> { { body } });
        });
    }
    void serveBeacon(const QMap<QString, qint64>& stamps)
    {
        QJsonObject changedAt;
        for (auto it = stamps.constBegin(); it != stamps.constEnd(); ++it)
            changedAt.insert(it.key(), it.value());
        fx_->service.route("GET", "/dashboard/freshness", [changedAt](const StandInRequest&, StandInReply& reply) {
            reply.sendData(QJsonObject { { "changedAt", changedAt } });
        });
    }
    int streamRequests() const { return int(fx_->service.requestsTo("GET", "/dashboard/stream").size()); }
    int beaconRequests() const { return int(fx_->service.requestsTo("GET", "/dashboard/freshness").size()); }

private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>(false);
        timers_ = std::make_unique<FakeClock>();
        fx_->storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 3600 * 1000);
        seedDashboardStream(fx_->service, LocalHost::General);
        failClears_ = false;
        heldStreams_.clear();
        heldRefreshes_.clear();
        refreshed_.clear();
        signIn(QStringLiteral("user-a"));
        WidgetOrchestrator::resetProcessStateForTesting();
        cache_ = makeCache();
        makeOrchestrator();
    }
    void cleanup()
    {
        for (const QPointer<StandInStream>& stream : heldStreams_ + heldRefreshes_)
            if (stream)
                stream->abort();
        orchestrator_.reset();
        cache_.reset();
        timers_.reset();
        AuthService::instance().setCurrentUser(std::nullopt);
        fx_.reset();
    }

    void aWarmCacheAnswersBeforeTheStreamAndOnlyItsOwnUser()
    {
        holdStreams();
        await(cache_->saveModuleData("tasks", QJsonObject { { "title", "Cached tasks" } }, "2026-03-02T09:00:00Z", "h1"));
        Preferences::instance().setString(WidgetOrchestrator::kCacheScopeKey, "user-a/self|");
        const QList<HomeWidget> warm = await(orchestrator_->getAllWidgets());
        QCOMPARE(widgetIds(warm), QStringList { "tasks_card" });
        QCOMPARE(warm.first().title, QStringLiteral("Cached tasks"));
        QVERIFY(!warm.first().isFresh);
        QTRY_COMPARE(streamRequests(), 1); // the stream is asked for after the answer, still open
        QVERIFY(orchestrator_->isStreaming());

        // User A signs out and the cache cannot be cleared; user B signs in on the same machine.
        heldStreams_.first()->abort();
        await(orchestrator_->dismissWidget("tasks_card"));
        failClears_ = true;
        await(orchestrator_->resetForSignOut());
        signIn(QStringLiteral("user-b"));
        orchestrator_.reset();
        makeOrchestrator();
        const QList<HomeWidget> other = await(orchestrator_->getAllWidgets({ .skipBackgroundFetch = true }));
        QVERIFY2(other.isEmpty(), qPrintable(widgetIds(other).join(",")));
        QCOMPARE(orchestrator_->dismissedCount(), 0);
    }

    void theStreamCutAtEveryByteNotifiesAtMostOncePerFrame()
    {
        QByteArray body;
        for (const QString& module : kModules.mid(0, 5))
            body += moduleUpdate(module, module.toUpper(), "h-" + module);
        body += complete(kModules.mid(0, 5));
        serveStream(body, 1);

        int calls = 0;
        bool sameFrame = false;
        bool twiceInOneFrame = false;
        QObject page;
        orchestrator_->addUpdateListener(&page, [&] {
            ++calls;
            twiceInOneFrame = twiceInOneFrame || sameFrame;
            sameFrame = true;
            QTimer::singleShot(0, [&] { sameFrame = false; });
        });
        await(orchestrator_->getAllWidgets());
        QTRY_VERIFY(!orchestrator_->isStreaming());
        QTRY_VERIFY(!sameFrame);
        QVERIFY(!twiceInOneFrame);
        QVERIFY(calls >= 1); // a slow reader may take every byte in one frame
        QVERIFY2(calls <= 5 + 2, qPrintable(QString::number(calls)));
        const QList<HomeWidget> widgets = await(orchestrator_->getAllWidgets({ .skipBackgroundFetch = true }));
        QCOMPARE(widgetIds(widgets), QStringList({ "tasks_card", "calendar_card", "inbox_queue_card", "reviews_queue_card", "goals_card" }));
        for (const HomeWidget& widget : widgets)
            QVERIFY(widget.isFresh);
        QCOMPARE(orchestrator_->getShapeIdForModule("goals"), std::optional<QString>("goals-shape"));
        QVERIFY(!orchestrator_->lastFetchError());
    }

    void completeDropsWhatTheServerNoLongerServes()
    {
        // "goals" is held only from the cache.
        await(cache_->saveModuleData("goals", QJsonObject { { "title", "Old goals" } }, "2026-03-02T09:00:00Z", "g"));
        Preferences::instance().setString(WidgetOrchestrator::kCacheScopeKey, "user-a/self|");
        serveStream(moduleUpdate("tasks", "T") + moduleUpdate("calendar", "C") + complete({ "tasks", "calendar" }));
        QCOMPARE(widgetIds(await(orchestrator_->getAllWidgets())), QStringList { "goals_card" });
        QTRY_VERIFY(!orchestrator_->isStreaming());
        QVERIFY(!orchestrator_->getModuleData("goals"));
        QCOMPARE(await(cache_->getModuleHash("goals")), std::nullopt);
        QCOMPARE(widgetIds(await(orchestrator_->getAllWidgets({ .skipBackgroundFetch = true }))), QStringList({ "tasks_card", "calendar_card" }));

        // A stream that ends without `complete` drops nothing.
        serveStream(moduleUpdate("tasks", "T2"));
        await(orchestrator_->refetchUnderPick());
        QTRY_VERIFY(!orchestrator_->isStreaming());
        QVERIFY(orchestrator_->getModuleData("calendar"));

        // A single refresh: served without its module drops it; served with it but no update keeps it.
        fx_->service.route("GET", "/dashboard/refresh/:module", [](const StandInRequest& request, StandInReply& reply) {
            const QString module = request.param("module");
            reply.sendChunked({ { complete(module == "tasks" ? QStringList { "calendar" } : QStringList { module }) } });
        });
        await(orchestrator_->refreshModule("calendar"));
        await(orchestrator_->refreshModule("tasks"));
        QVERIFY(orchestrator_->getModuleData("calendar"));
        QVERIFY(!orchestrator_->getModuleData("tasks"));
    }

    void aBrokenProviderHidesOnlyItsOwnCards()
    {
        serveStream(moduleUpdate("tasks", "T") + StandInService::sseEvent("module-update",
            "{\"module\":\"calendar\",\"data\":{\"broken\":true},\"computedAt\":\"2026-03-02T09:30:00.000Z\"}") + complete({ "tasks", "calendar" }));
        await(orchestrator_->getAllWidgets());
        QTRY_VERIFY(!orchestrator_->isStreaming());
        QCOMPARE(widgetIds(await(orchestrator_->getAllWidgets({ .skipBackgroundFetch = true }))), QStringList { "tasks_card" });
    }

    void dismissedCardsReturnWhenTheirContentChanges()
    {
        serveStream(moduleUpdate("tasks", "T", "h1") + moduleUpdate("calendar", "C") + complete({ "tasks", "calendar" }));
        await(orchestrator_->getAllWidgets());
        QTRY_VERIFY(!orchestrator_->isStreaming());
        await(orchestrator_->dismissWidget("tasks_card"));
        await(orchestrator_->dismissWidget("calendar_card")); // no hash known
        QCOMPARE(orchestrator_->dismissedWidgets().value("tasks_card"), QStringLiteral("h1"));
        QCOMPARE(widgetIds(await(orchestrator_->getAllWidgets({ .skipBackgroundFetch = true }))), QStringList {});

        serveStream(moduleUpdate("tasks", "T", "h1") + moduleUpdate("calendar", "C", "c2") + complete({ "tasks", "calendar" }));
        await(orchestrator_->refetchUnderPick());
        QTRY_VERIFY(!orchestrator_->isStreaming());
        QCOMPARE(widgetIds(await(orchestrator_->getAllWidgets({ .skipBackgroundFetch = true }))), QStringList { "calendar_card" });

        serveStream(moduleUpdate("tasks", "T", "h2") + complete({ "tasks", "calendar" }));
        await(orchestrator_->refetchUnderPick());
        QTRY_VERIFY(!orchestrator_->isStreaming());
        QCOMPARE(widgetIds(await(orchestrator_->getAllWidgets({ .skipBackgroundFetch = true }))), QStringList({ "tasks_card", "calendar_card" }));
        QCOMPARE(orchestrator_->dismissedCount(), 0);
        QCOMPARE(await(cache_->getDismissedWidgetsWithHashes()).size(), 0);
    }

    void dismissalsFollowTheSignedInUser()
    {
        serveStream(moduleUpdate("tasks", "T", "h1") + complete({ "tasks" }));
        await(orchestrator_->getAllWidgets());
        QTRY_VERIFY(!orchestrator_->isStreaming());
        await(orchestrator_->dismissWidget("tasks_card"));
        QCOMPARE(widgetIds(await(orchestrator_->getAllWidgets({ .skipBackgroundFetch = true }))), QStringList {});

        // Another user on the same running orchestrator sees the card; the first gets the dismissal back.
        signIn(QStringLiteral("user-b"));
        QCOMPARE(widgetIds(await(orchestrator_->getAllWidgets({ .skipBackgroundFetch = true }))), QStringList { "tasks_card" });
        QCOMPARE(orchestrator_->dismissedCount(), 0);
        signIn(QStringLiteral("user-a"));
        QCOMPARE(widgetIds(await(orchestrator_->getAllWidgets({ .skipBackgroundFetch = true }))), QStringList {});
    }

    void aRefusedPickGoesToItsHandlerAndAFailureIsKept()
    {
        QStringList refused;
        orchestrator_->setScopeRefusalHandler([&](const QString& token) { refused << token; });
        await(orchestrator_->setScope(QString::fromLatin1("refused-demo")));
        QTRY_COMPARE(refused, QStringList { "refused-demo" });
        QTRY_VERIFY(!orchestrator_->isStreaming());
        QVERIFY(!orchestrator_->lastFetchError());

        fx_->service.route("GET", "/dashboard/stream", [](const StandInRequest&, StandInReply& reply) {
            reply.sendJson(QJsonObject { { "message", "boom" } }, 500);
        });
        await(orchestrator_->setScope(std::nullopt));
        QTRY_VERIFY(orchestrator_->lastFetchError());
        QVERIFY(!orchestrator_->isStreaming());
        QCOMPARE(refused.size(), 1);
        QVERIFY(fx_->sink.notices.isEmpty()); // background work shows no error toast
    }

    void aTeamSwitchMidStreamAppliesNoFurtherUpdate()
    {
        holdStreams();
        await(orchestrator_->getAllWidgets());
        QTRY_COMPARE(heldStreams_.size(), 1);
        heldStreams_.first()->write(moduleUpdate("tasks", "Team A tasks"));
        QTRY_VERIFY(orchestrator_->getModuleData("tasks"));
        await(orchestrator_->resetForTeamSwitch());
        if (heldStreams_.first())
            heldStreams_.first()->write(moduleUpdate("calendar", "Team A calendar"));
        // The fetch of the new team starts on its own; the old stream's update never lands.
        QTRY_COMPARE(heldStreams_.size(), 2);
        QVERIFY(!orchestrator_->getModuleData("tasks"));
        QVERIFY(!orchestrator_->getModuleData("calendar"));
        QVERIFY(!orchestrator_->lastFetchError());
        QVERIFY(fx_->service.requestsTo("GET", "/dashboard/stream").last().rawQuery.contains("full=true"));
    }

    void theBeaconRefreshesDirtyModulesInPairsOrOneStream()
    {
        serveStream(complete(kModules));
        fx_->service.route("GET", "/dashboard/refresh/:module", [this](const StandInRequest& request, StandInReply& reply) {
            refreshed_ << request.param("module");
            heldRefreshes_.append(reply.startStream());
        });
        QMap<QString, qint64> stamps;
        for (const QString& module : kModules)
            stamps.insert(module, 1);
        serveBeacon(stamps);
        orchestrator_->startFreshnessWatch();
        QTRY_COMPARE(beaconRequests(), 1);
        // A second beacon is asked for only once the first was handled; with the stamps unchanged it
        // shows that the first one only set the baseline.
        QTRY_VERIFY((timers_->advance(WidgetOrchestrator::kWatchIntervalMs), beaconRequests() >= 2));
        QCOMPARE(refreshed_.size(), 0);

        // Six dirty modules: three pairs, one after the other.
        for (const QString& module : kModules.mid(0, 6))
            stamps[module] = 2;
        serveBeacon(stamps);
        // Ticks that come while a check still runs are skipped; the next one reads the new stamps.
        QTRY_VERIFY((timers_->advance(WidgetOrchestrator::kWatchIntervalMs), refreshed_.size() >= 2));
        for (int pair = 0; pair < 3; ++pair) {
            QTRY_COMPARE(refreshed_.size(), 2 * (pair + 1));
            QTest::qWait(0);
            QCOMPARE(refreshed_.size(), 2 * (pair + 1)); // never a third while two are open
            for (int i = 2 * pair; i < 2 * pair + 2; ++i) {
                heldRefreshes_.at(i)->write(moduleUpdate(refreshed_.at(i), "fresh") + complete({ refreshed_.at(i) }));
                heldRefreshes_.at(i)->finish();
            }
        }
        QTRY_COMPARE(orchestrator_->getModuleData("goals").value_or(QJsonObject {}).value("title").toString(), QStringLiteral("fresh"));
        QCOMPARE(QSet<QString>(refreshed_.begin(), refreshed_.end()), QSet<QString>(kModules.begin(), kModules.begin() + 6));

        // Seven dirty modules: one stream that is not a full refresh, and no single refreshes.
        const int streamsBefore = streamRequests();
        for (const QString& module : kModules.mid(0, 7))
            stamps[module] = 3;
        serveBeacon(stamps);
        // Each poll lets the next tick come (a tick while the last pair winds up is skipped).
        QTRY_VERIFY((timers_->advance(WidgetOrchestrator::kWatchIntervalMs), streamRequests() > streamsBefore));
        QCOMPARE(streamRequests(), streamsBefore + 1);
        QVERIFY(!fx_->service.requestsTo("GET", "/dashboard/stream").last().rawQuery.contains("full=true"));
        QCOMPARE(refreshed_.size(), 6);

        orchestrator_->stopFreshnessWatch();
        orchestrator_->stopFreshnessWatch(); // unmatched: nothing
        QCOMPARE(orchestrator_->freshnessWatchCount(), 0);
    }

    void theNeedJudgmentStampsCardsOnlyForTheWholeBusiness()
    {
        serveStream(moduleUpdate("tasks", "T") + moduleUpdate("calendar", "C") + complete({ "tasks", "calendar" }));
        fx_->service.route("GET", "/dashboard/freshness", [](const StandInRequest&, StandInReply& reply) {
            reply.sendData(QJsonObject { { "changedAt", QJsonObject { { "tasks", 1 } } },
                                         { "need", QJsonObject { { "order", QJsonArray { "tasks-shape" } },
                                                                 { "asks", QJsonArray { "tasks-shape" } },
                                                                 { "judgedAt", "j1" } } } });
        });
        await(orchestrator_->getAllWidgets());
        QTRY_VERIFY(!orchestrator_->isStreaming());
        orchestrator_->startFreshnessWatch();
        QTRY_VERIFY(Preferences::instance().string(WidgetOrchestrator::kNeedKey).has_value());
        const auto needOf = [this](const QString& scopeText) {
            Q_UNUSED(scopeText);
            const QList<HomeWidget> cards = await(orchestrator_->getAllWidgets({ .skipBackgroundFetch = true }));
            return cards.isEmpty() || !cards.first().metadata ? QJsonValue(QStringLiteral("no card"))
                                                              : cards.first().metadata->value("need");
        };
        QCOMPARE(needOf("whole"), QJsonValue(QJsonObject { { "rank", 0 }, { "asks", true } }));
        await(orchestrator_->setScope(QStringLiteral("north-store")));
        QTRY_VERIFY(!orchestrator_->isStreaming());
        QVERIFY(needOf("pick").isUndefined());
        await(orchestrator_->setScope(std::nullopt));
        QTRY_VERIFY(!orchestrator_->isStreaming());
        QVERIFY(needOf("whole again").isObject()); // back without a new beacon

        const int signedOut = WidgetOrchestrator::signedOut().value();
        await(WidgetOrchestrator::clearNeedForSignOut());
        QCOMPARE(WidgetOrchestrator::signedOut().value(), signedOut + 1);
        QVERIFY(!Preferences::instance().contains(WidgetOrchestrator::kNeedKey));
        QVERIFY(needOf("dropped").isUndefined());
        orchestrator_->stopFreshnessWatch();
    }

    void signOutSuspendsAndTheForegroundChecksAgain()
    {
        serveStream(moduleUpdate("tasks", "T") + complete({ "tasks" }));
        AppLifecycle lifecycle;
        orchestrator_->setLifecycle(&lifecycle);
        orchestrator_->startFreshnessWatch();
        orchestrator_->startFreshnessWatch();
        QTRY_COMPARE(beaconRequests(), 1);
        QTRY_VERIFY((lifecycle.report(AppLifecycleState::resumed), beaconRequests() >= 2));

        // Two quick picks: the second is in force and one full fetch runs under it.
        await(orchestrator_->setScope(QStringLiteral("north")));
        await(orchestrator_->setScope(QStringLiteral("south")));
        QTRY_VERIFY(!orchestrator_->isStreaming());
        QCOMPARE(orchestrator_->scope(), std::optional<QString>("south"));
        QVERIFY(fx_->service.requestsTo("GET", "/dashboard/stream").last().rawQuery.contains("scope=south"));

        await(orchestrator_->resetForSignOut());
        QCOMPARE(orchestrator_->scope(), std::nullopt);
        const int beacons = beaconRequests();
        const int streams = streamRequests();
        lifecycle.report(AppLifecycleState::resumed);
        timers_->advance(WidgetOrchestrator::kWatchIntervalMs);
        await(orchestrator_->getAllWidgets({ .skipBackgroundFetch = true }));
        QTest::qWait(0);
        QCOMPARE(beaconRequests(), beacons);
        QCOMPARE(streamRequests(), streams);
        // Reading without skipping the fetch wakes it up again.
        await(orchestrator_->getAllWidgets());
        QTRY_COMPARE(streamRequests(), streams + 1);

        orchestrator_->stopFreshnessWatch();
        QCOMPARE(orchestrator_->freshnessWatchCount(), 1); // two starts need two stops
        orchestrator_->stopFreshnessWatch();
        QCOMPARE(timers_->pendingTimerCount(), 0);
    }

    void dirtyModulesCompareTwoBeacons_data()
    {
        QTest::addColumn<QString>("previous");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QStringList>("dirty");
        QTest::newRow("new and raised") << QString("{\"a\":1,\"b\":1}") << QString("{\"a\":2,\"b\":1,\"c\":1}") << QStringList { "a", "c" };
        QTest::newRow("lowered is clean") << QString("{\"a\":5}") << QString("{\"a\":4}") << QStringList {};
        QTest::newRow("star raised") << QString("{\"*\":1,\"a\":1}") << QString("{\"*\":2,\"a\":2}") << QStringList { "*" };
        QTest::newRow("star same") << QString("{\"*\":2,\"a\":1}") << QString("{\"*\":2,\"a\":2}") << QStringList { "a" };
    }
    void dirtyModulesCompareTwoBeacons()
    {
        QFETCH(QString, previous);
        QFETCH(QString, current);
        const auto stamps = [](const QString& text) {
            QMap<QString, qint64> out;
            const QJsonObject json = QJsonDocument::fromJson(text.toUtf8()).object();
            for (auto it = json.constBegin(); it != json.constEnd(); ++it)
                out.insert(it.key(), it.value().toInteger());
            return out;
        };
        QTEST(computeDirtyModules(stamps(previous), stamps(current)), "dirty");
    }

    void permissionsHideCardsFromMembers()
    {
        QCOMPARE(WidgetPermissionFilter::getRequiredPermission("tasks_overdue"), std::optional<QString>("task_view"));
        QCOMPARE(WidgetPermissionFilter::getRequiredPermission("CALENDAR_today"), std::optional<QString>("calendar_view"));
        QCOMPARE(WidgetPermissionFilter::getRequiredPermission("inbox_queue"), std::nullopt);
        QList<HomeWidget> cards;
        for (const char* id : { "tasks_overdue", "inbox_queue", "analytics_week" }) {
            HomeWidget card;
            card.id = QString::fromLatin1(id);
            cards << card;
        }
        const WidgetPermissionContext member { false, [](const QString& key) { return key == "analytics_access"; } };
        QCOMPARE(widgetIds(WidgetPermissionFilter::filter(cards, member)), QStringList({ "inbox_queue", "analytics_week" }));
        QCOMPARE(widgetIds(WidgetPermissionFilter::filter(cards, WidgetPermissionContext { true, {} })).size(), 3);
        QCOMPARE(widgetIds(WidgetPermissionFilter::filter(cards, std::nullopt)).size(), 3);
    }
};

QUENBY_TEST(WidgetOrchestratorTest)
#include "widget_orchestrator_test.moc"
