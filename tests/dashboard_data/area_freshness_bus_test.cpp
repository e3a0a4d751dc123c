#include "test_registry.h"

#include "event_helpers.h"
#include "services/dashboard/area_freshness_bus.h"
#include "services/dashboard/dashboard_service.h"
#include "toolkit/completer.h"
#include "toolkit/fake_clock.h"
#include "toolkit/preferences.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

FreshnessBeacon areaBusBeacon(QMap<QString, qint64> changedAt, QMap<QString, QString> areas)
{
    return FreshnessBeacon {.need = std::nullopt, .changedAt = std::move(changedAt), .areaByModule = std::move(areas)};
}

} // namespace

// The bus over a scripted beacon, a fake clock and a chosen signed-in user.
class AreaFreshnessBusTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        Preferences::instance().useFile(folder_.filePath(QStringLiteral("prefs-%1.ini").arg(++run_)));
        clock_ = std::make_unique<FakeClock>();
        beacon_ = areaBusBeacon({{"tasks", 10}, {"invoices", 20}, {"weather", 99}}, {{"tasks", "ops"}, {"invoices", "money"}});
        gate_.reset();
        user_ = QStringLiteral("u1");
        beaconCalls_ = 0;
        AreaFreshnessBus& bus = AreaFreshnessBus::instance();
        bus.setClock(clock_.get());
        bus.setUserIdSource([this] { return user_; });
        bus.setBeaconSource([this]() -> QCoro::Task<std::optional<FreshnessBeacon>> {
            ++beaconCalls_;
            if (gate_) {
                const Completer<bool> gate = *gate_;
                co_await gate.wait();
            }
            // A copy: g++ 12 moves from a member named in co_return.
            std::optional<FreshnessBeacon> answer = beacon_;
            co_return answer;
        });
        bus.reset();
        notified_ = 0;
        bus.addListener(&listener_, [this] { ++notified_; });
    }
    void cleanup()
    {
        AreaFreshnessBus& bus = AreaFreshnessBus::instance();
        bus.removeListener(&listener_);
        if (gate_)
            gate_->complete(true);
        testing_kit::drainEvents(50);
        bus.setBeaconSource({});
        bus.setUserIdSource({});
        bus.setClock(nullptr);
        bus.reset();
        Preferences::instance().useFile(QString());
    }

    // The first check marks every area seen; a later, larger stamp is news until the area is marked seen.
    void firstCheckStartsSeenThenNewsUntilMarked()
    {
        AreaFreshnessBus& bus = AreaFreshnessBus::instance();
        QTRY_COMPARE(notified_, 1);
        QVERIFY(!bus.hasNewData("ops") && !bus.hasNewData("money"));
        QCOMPARE(Preferences::instance().intValue("area_freshness_seen.u1.money"), std::optional<qint64>(20));

        beacon_ = areaBusBeacon({{"tasks", 10}, {"invoices", 25}}, {{"tasks", "ops"}, {"invoices", "money"}});
        clock_->advance(AreaFreshnessBus::kPollIntervalMs);
        QTRY_VERIFY(bus.hasNewData("money"));
        QVERIFY(!bus.hasNewData("ops"));

        bus.markSeen("money");
        QVERIFY(!bus.hasNewData("money"));
        QCOMPARE(Preferences::instance().intValue("area_freshness_seen.u1.money"), std::optional<qint64>(25));
        const int before = notified_;
        bus.markSeen("weather"); // no latest stamp: nothing happens
        QCOMPARE(notified_, before);
    }

    void wholeDashboardStampRaisesEveryArea()
    {
        AreaFreshnessBus& bus = AreaFreshnessBus::instance();
        QTRY_COMPARE(notified_, 1);
        beacon_ = areaBusBeacon({{"*", 50}, {"tasks", 10}, {"weather", 80}}, {{"tasks", "ops"}, {"invoices", "money"}});
        clock_->advance(AreaFreshnessBus::kPollIntervalMs);
        QTRY_VERIFY(bus.hasNewData("ops") && bus.hasNewData("money"));
        QVERIFY(!bus.hasNewData("weather"));
    }

    void pollingFollowsTheListeners()
    {
        AreaFreshnessBus& bus = AreaFreshnessBus::instance();
        QTRY_COMPARE(beaconCalls_, 1);
        QVERIFY(bus.isPolling());
        bus.removeListener(&listener_);
        QVERIFY(!bus.isPolling());
        clock_->advance(AreaFreshnessBus::kPollIntervalMs * 3);
        testing_kit::drainEvents(50);
        QCOMPARE(beaconCalls_, 1);
        bus.addListener(&listener_, [this] { ++notified_; });
        QTRY_COMPARE(beaconCalls_, 2); // at once, not after a period
    }

    // Seen stamps belong to a user; work begun for one user applies nothing after a change of user.
    void seenStampsArePerUser()
    {
        AreaFreshnessBus& bus = AreaFreshnessBus::instance();
        QTRY_COMPARE(notified_, 1);
        Preferences::instance().setInt("area_freshness_seen.u2.money", 5);
        Preferences::instance().setInt("area_freshness_seen.anon.ops", 3);

        user_ = QStringLiteral("u2");
        gate_ = Completer<bool>();
        clock_->advance(AreaFreshnessBus::kPollIntervalMs);
        QTRY_COMPARE(beaconCalls_, 2);
        QVERIFY(!bus.hasNewData("money")); // the maps were emptied for u2
        user_.reset(); // u2 signs out while the beacon is on the way
        bus.markSeen("money");
        gate_->complete(true);
        testing_kit::drainEvents(50);
        QVERIFY(!bus.hasNewData("money") && !bus.hasNewData("ops"));
        QVERIFY(!Preferences::instance().contains("area_freshness_seen.u2.ops"));

        gate_.reset();
        clock_->advance(AreaFreshnessBus::kPollIntervalMs);
        QTRY_VERIFY(bus.hasNewData("ops")); // anon saw ops up to 3, the beacon says 10
        QVERIFY(!bus.hasNewData("money"));

        user_ = QStringLiteral("u2");
        clock_->advance(AreaFreshnessBus::kPollIntervalMs);
        QTRY_VERIFY(bus.hasNewData("money")); // u2 saw money up to 5, the beacon says 20
        QCOMPARE(Preferences::instance().intValue("area_freshness_seen.u1.money"), std::optional<qint64>(20));
    }

    void resetForgetsEveryStamp()
    {
        AreaFreshnessBus& bus = AreaFreshnessBus::instance();
        QTRY_COMPARE(notified_, 1);
        bus.setSeenStamp("money", 1);
        QVERIFY(bus.hasNewData("money"));
        bus.resetForSignOut();
        QVERIFY(!bus.hasNewData("money"));
        QVERIFY(bus.isPolling());
    }

private:
    QTemporaryDir folder_;
    int run_ = 0;
    std::unique_ptr<FakeClock> clock_;
    FreshnessBeacon beacon_;
    std::optional<Completer<bool>> gate_;
    std::optional<QString> user_;
    int beaconCalls_ = 0;
    int notified_ = 0;
    QObject listener_;
};

QUENBY_TEST(AreaFreshnessBusTest)
#include "area_freshness_bus_test.moc"
