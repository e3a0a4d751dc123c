#include "test_registry.h"

#include "event_helpers.h"
#include "services/dashboard/widget_cache_service.h"
#include "services/local_store.h"
#include "task_outcome.h"
#include "toolkit/completer.h"
#include "toolkit/fake_clock.h"

#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <stdexcept>

namespace {

// A box in memory that the test can look into, or make fail.
class ProbeBox : public WidgetCacheBox {
public:
    explicit ProbeBox(QString name) : name_(std::move(name)) {}
    QString name() const override { return name_; }
    bool isInMemory() const override { return false; }
    QStringList keys() const override { return values.keys(); }
    std::optional<QString> get(const QString& key) const override
    {
        return values.contains(key) ? std::optional<QString>(values.value(key)) : std::nullopt;
    }
    void put(const QString& key, const QString& value) override { values.insert(key, value); }
    void remove(const QString& key) override { values.remove(key); }
    void clear() override { values.clear(); }

    QMap<QString, QString> values;

private:
    QString name_;
};

template <typename T>
T widgetCacheRun(QCoro::Task<T> task)
{
    auto outcome = startTaskOutcome(std::move(task));
    if (!QTest::qWaitFor([&outcome] { return outcome->done; }, 5000))
        throw std::runtime_error("the task did not end");
    if (!outcome->error.isEmpty())
        throw std::runtime_error(outcome->error.toStdString());
    return outcome->value;
}

void widgetCacheRunVoid(QCoro::Task<void> task)
{
    auto outcome = startVoidTaskOutcome(std::move(task));
    if (!QTest::qWaitFor([&outcome] { return outcome->done; }, 5000))
        throw std::runtime_error("the task did not end");
    if (!outcome->error.isEmpty())
        throw std::runtime_error(outcome->error.toStdString());
}

QDateTime widgetCacheAt(const char* time)
{
    return QDateTime::fromString(QStringLiteral("2026-03-02T%1Z").arg(QLatin1String(time)), Qt::ISODate);
}

} // namespace

class WidgetCacheServiceTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        clock_ = std::make_unique<FakeClock>(widgetCacheAt("10:00:00"));
        boxes_.clear();
        opened_ = 0;
        cache_ = makeService();
    }

    // Each module keeps its lifetime: served up to its end, deleted by the first read after it.
    void entriesLiveForTheirModulesLifetime_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<int>("minutes");
        QTest::newRow("tasks") << "tasks" << 5;
        QTest::newRow("conversations") << "conversations" << 5;
        QTest::newRow("calendar") << "calendar" << 10;
        QTest::newRow("analytics") << "analytics" << 15;
        QTest::newRow("digest") << "digest" << 30;
        QTest::newRow("any other") << "vendor_health" << 10;
    }
    void entriesLiveForTheirModulesLifetime()
    {
        QFETCH(QString, module);
        QFETCH(int, minutes);
        widgetCacheRunVoid(cache_->saveModuleData(module, QJsonObject {{"n", 1}}, "2026-03-02T09:59:00Z", "h1"));
        clock_->advance(qint64(minutes) * 60 * 1000);
        QCOMPARE(widgetCacheRun(cache_->getAllValidModules()).value(module), (QJsonObject {{"n", 1}}));
        QCOMPARE(widgetCacheRun(cache_->getModuleHash(module)), std::optional<QString>("h1"));
        clock_->advance(1000);
        QVERIFY(widgetCacheRun(cache_->getModuleHash(module)) == std::nullopt);
        QVERIFY(boxes_.value("widget_cache")->values.contains(module)); // only a full read deletes
        QVERIFY(widgetCacheRun(cache_->getAllValidModules()).isEmpty());
        QVERIFY(!boxes_.value("widget_cache")->values.contains(module));
    }

    void entriesAreWrittenInUtcWithTheirFields()
    {
        widgetCacheRunVoid(cache_->saveModuleData("tasks", QJsonObject {{"n", 1}}, "2026-03-02T09:59:00+01:00", QString()));
        const QString text = boxes_.value("widget_cache")->values.value("tasks");
        QCOMPARE(text, QStringLiteral(R"({"data":{"n":1},"cachedAt":"2026-03-02T10:00:00.000Z","hash":"",)"
                                      R"("computedAt":"2026-03-02T09:59:00+01:00","ttlMinutes":5})"));
        // An empty hash is a hash, not none.
        QCOMPARE(widgetCacheRun(cache_->getModuleHash("tasks")), std::optional<QString>(QString()));
    }

    // A broken entry is never served: the full read deletes it, the hash read ignores it.
    void brokenEntriesAreDeleted_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("not JSON") << "{";
        QTest::newRow("data a list") << R"({"data":[],"cachedAt":"2026-03-02T10:00:00Z","ttlMinutes":5})";
        QTest::newRow("cachedAt unreadable") << R"({"data":{},"cachedAt":"later","ttlMinutes":5})";
        QTest::newRow("ttlMinutes missing") << R"({"data":{},"cachedAt":"2026-03-02T10:00:00Z"})";
        QTest::newRow("ttlMinutes with a fraction") << R"({"data":{},"cachedAt":"2026-03-02T10:00:00Z","ttlMinutes":5.5})";
    }
    void brokenEntriesAreDeleted()
    {
        QFETCH(QString, value);
        widgetCacheRunVoid(cache_->initialize());
        ProbeBox* box = boxes_.value("widget_cache");
        box->values.insert("broken", value);
        box->values.insert("good", R"({"data":{"ok":true},"cachedAt":"2026-03-02T10:00:00Z","ttlMinutes":5})");
        QVERIFY(widgetCacheRun(cache_->getModuleHash("broken")) == std::nullopt);
        QCOMPARE(widgetCacheRun(cache_->getAllValidModules()).keys(), QStringList {"good"});
        QCOMPARE(box->values.keys(), QStringList {"good"});
    }

    void entryWithoutComputedAtTakesCachedAt()
    {
        const auto entry = WidgetCacheEntry::fromJson(
            QJsonDocument::fromJson(R"({"data":{},"cachedAt":"2026-03-02T10:00:00Z","ttlMinutes":5})").object());
        QVERIFY(entry);
        QCOMPARE(entry->computedAt, entry->cachedAt);
        QCOMPARE(entry->hash, QString());
    }

    // Without a disk box the cache works from memory for the rest of the process; nothing persists.
    void unavailableDiskRunsFromMemory_data()
    {
        QTest::addColumn<bool>("hangs");
        QTest::newRow("the disk box fails") << false;
        QTest::newRow("the disk box does not open within 5 s") << true;
    }
    void unavailableDiskRunsFromMemory()
    {
        QFETCH(bool, hangs);
        // The hanging opener is let go at the end, so that nothing it holds outlives the test.
        const Completer<bool> stuck;
        cache_->setBoxOpener([hangs, stuck](QString) -> QCoro::Task<std::shared_ptr<WidgetCacheBox>> {
            if (hangs)
                co_await stuck.wait();
            throw std::runtime_error("disk full");
        });
        auto opening = startVoidTaskOutcome(cache_->initialize());
        testing_kit::drainEvents(50);
        if (hangs) {
            QVERIFY(!opening->done);
            clock_->advance(WidgetCacheService::kOpenLimitMs - 1);
            testing_kit::drainEvents(50);
            QVERIFY(!opening->done);
            clock_->advance(1);
            testing_kit::drainEvents(50);
            clock_->advance(WidgetCacheService::kOpenLimitMs);
        }
        QTRY_VERIFY(opening->done);
        QCOMPARE(opening->error, QString());
        QVERIFY(cache_->isRunningFromMemory());
        widgetCacheRunVoid(cache_->saveModuleData("tasks", QJsonObject {{"n", 2}}, "2026-03-02T10:00:00Z", "h"));
        widgetCacheRunVoid(cache_->addDismissedWidget("w1", QStringLiteral("h")));
        QCOMPARE(widgetCacheRun(cache_->getAllValidModules()).value("tasks"), (QJsonObject {{"n", 2}}));
        QCOMPARE(widgetCacheRun(cache_->getDismissedWidgetsWithHashes()).value("w1"), QStringLiteral("h"));

        // A disk box that opens after all changes nothing: the service stays in memory.
        stuck.complete(true);
        testing_kit::drainEvents(50);
        QVERIFY(cache_->isRunningFromMemory());
        QCOMPARE(widgetCacheRun(cache_->getAllValidModules()).value("tasks"), (QJsonObject {{"n", 2}}));
    }

    void concurrentFirstCallsOpenEachBoxOnce()
    {
        auto first = startTaskOutcome(cache_->getAllValidModules());
        auto second = startTaskOutcome(cache_->getModuleHash("tasks"));
        auto third = startVoidTaskOutcome(cache_->initialize());
        QTRY_VERIFY(first->done && second->done && third->done);
        QCOMPARE(opened_, 2);
        QVERIFY(first->error.isEmpty() && second->error.isEmpty() && third->error.isEmpty());
    }

    // On disk, payloads and dismissals outlive the service; each owner sees only their own dismissals.
    void dismissalsPersistPerOwner()
    {
        QTemporaryDir folder;
        QVERIFY(LocalStore::instance().init(folder.path()));
        {
            WidgetCacheService first(clock_.get());
            first.setStoreSetUp([]() -> QCoro::Task<void> { co_return; });
            first.setDismissalOwner(QStringLiteral("user-a"));
            widgetCacheRunVoid(first.clearDismissedWidgets());
            widgetCacheRunVoid(first.addDismissedWidget("inbox-queue", QStringLiteral("h-7")));
            widgetCacheRunVoid(first.addDismissedWidget("tasks", std::nullopt));
            widgetCacheRunVoid(first.saveModuleData("tasks", QJsonObject {{"n", 3}}, "2026-03-02T10:00:00Z", "h"));
            QVERIFY(!first.isRunningFromMemory());
        }
        WidgetCacheService restarted(clock_.get());
        restarted.setStoreSetUp([]() -> QCoro::Task<void> { co_return; });
        restarted.setDismissalOwner(QStringLiteral("user-a"));
        QCOMPARE(widgetCacheRun(restarted.getDismissedWidgetsWithHashes()),
                 (QHash<QString, QString> {{"inbox-queue", "h-7"}, {"tasks", ""}}));
        QCOMPARE(widgetCacheRun(restarted.getAllValidModules()).value("tasks"), (QJsonObject {{"n", 3}}));

        restarted.setDismissalOwner(QStringLiteral("user-b"));
        QVERIFY(widgetCacheRun(restarted.getDismissedWidgetsWithHashes()).isEmpty());
        restarted.setDismissalOwner(QStringLiteral("user-a"));
        widgetCacheRunVoid(restarted.removeDismissedWidget("tasks"));
        QCOMPARE(widgetCacheRun(restarted.getDismissedWidgetsWithHashes()).keys(), QStringList {"inbox-queue"});
        widgetCacheRunVoid(restarted.clearDismissedWidgets());
        QVERIFY(widgetCacheRun(restarted.getDismissedWidgetsWithHashes()).isEmpty());
        widgetCacheRunVoid(restarted.clearAll());
        QVERIFY(widgetCacheRun(restarted.getAllValidModules()).isEmpty());
    }

    void brokenDismissalReadsAsAnEmptyHash()
    {
        widgetCacheRunVoid(cache_->initialize());
        boxes_.value("dismissed_widgets")->values.insert("w1", "not json");
        QCOMPARE(widgetCacheRun(cache_->getDismissedWidgetsWithHashes()), (QHash<QString, QString> {{"w1", ""}}));
    }

private:
    std::unique_ptr<WidgetCacheService> makeService()
    {
        auto service = std::make_unique<WidgetCacheService>(clock_.get());
        service->setStoreSetUp([]() -> QCoro::Task<void> { co_return; });
        service->setBoxOpener([this](QString name) -> QCoro::Task<std::shared_ptr<WidgetCacheBox>> {
            ++opened_;
            auto box = std::make_shared<ProbeBox>(name);
            boxes_.insert(name, box.get());
            keep_.append(box);
            co_return box;
        });
        return service;
    }

    std::unique_ptr<FakeClock> clock_;
    std::unique_ptr<WidgetCacheService> cache_;
    QHash<QString, ProbeBox*> boxes_;
    QList<std::shared_ptr<ProbeBox>> keep_;
    int opened_ = 0;
};

QUENBY_TEST(WidgetCacheServiceTest)
#include "widget_cache_service_test.moc"
