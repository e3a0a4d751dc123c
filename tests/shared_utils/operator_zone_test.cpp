#include "test_registry.h"

#include "device_tz.h"
#include "toolkit/fake_clock.h"
#include "utils/operator_zone.h"

#include <QCoreApplication>
#include <QCoroSignal>
#include <QCoroTask>
#include <QJsonObject>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>

#include <stdexcept>

// Profile reads that wait until the test answers them.
class PendingProfileReads : public QObject {
    Q_OBJECT
public:
    int calls = 0;

    OperatorZone::ProfileReader reader()
    {
        return [this]() -> QCoro::Task<ProfileZoneReadResult> {
            ++calls;
            co_await qCoro(this, &PendingProfileReads::answered);
            if (throwNext_)
                throw std::runtime_error("connection refused");
            co_return next_;
        };
    }

    void answer(const QJsonObject& profile)
    {
        next_ = ProfileZoneReadResult { false, profile };
        throwNext_ = false;
        emit answered();
        settle();
    }
    void fail()
    {
        next_ = ProfileZoneReadResult { true, std::nullopt };
        throwNext_ = false;
        emit answered();
        settle();
    }
    void throwError()
    {
        throwNext_ = true;
        emit answered();
        settle();
    }

    // Resumptions after a signal are queued: let the read, its waiters and their callbacks run.
    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

signals:
    void answered();

private:
    ProfileZoneReadResult next_;
    bool throwNext_ = false;
};

namespace {

QJsonObject operatorZoneProfile(const QJsonValue& timezone, const QJsonValue& timezoneSet)
{
    return QJsonObject { { QStringLiteral("timezone"), timezone }, { QStringLiteral("timezoneSet"), timezoneSet } };
}

QDateTime operatorZoneUtc(const char* iso)
{
    return QDateTime::fromString(QLatin1String(iso), Qt::ISODateWithMs).toUTC();
}

} // namespace

class OperatorZoneTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }

    void cleanup()
    {
        OperatorZone& zone = OperatorZone::instance();
        zone.reset();
        zone.setProfileReader({});
        zone.setClock(nullptr);
    }

    void beforeAnyValueUsesDeviceTimeAndReadsTheProfileOnce()
    {
        DeviceTzScope tz("America/New_York");
        PendingProfileReads reads;
        OperatorZone zone;
        zone.setProfileReader(reads.reader());
        QSignalSpy notices(&zone, &ChangeNotifier::changed);
        const QDateTime t = operatorZoneUtc("2024-07-01T12:00:00Z");

        QCOMPARE(zone.local(t).offsetFromUtc(), -4 * 3600);
        QCOMPARE(zone.local(t).time(), QTime(8, 0));
        zone.local(t);
        QCOMPARE(reads.calls, 1);
        QVERIFY(zone.isReading());

        reads.answer(operatorZoneProfile(QStringLiteral("  Asia/Kolkata "), true));
        QVERIFY(zone.isLoaded());
        QVERIFY(zone.isChosen());
        QCOMPARE(zone.zoneName(), QStringLiteral("Asia/Kolkata"));
        QCOMPARE(notices.count(), 1);
        QCOMPARE(zone.local(t).time(), QTime(17, 30));
        QCOMPARE(zone.local(t).offsetFromUtc(), 19800);
        QCoro::waitFor(zone.ensureRead());
        QCOMPARE(reads.calls, 1);
    }

    void failedReadStaysOnDeviceTimeAndTriesAgain_data()
    {
        QTest::addColumn<bool>("throws");
        QTest::newRow("read reports a failure") << false;
        QTest::newRow("read throws") << true;
    }
    void failedReadStaysOnDeviceTimeAndTriesAgain()
    {
        QFETCH(bool, throws);
        DeviceTzScope tz("Asia/Kolkata");
        PendingProfileReads reads;
        OperatorZone zone;
        zone.setProfileReader(reads.reader());
        QSignalSpy notices(&zone, &ChangeNotifier::changed);
        const QDateTime t = operatorZoneUtc("2024-07-01T12:00:00Z");

        bool settled = false;
        QCoro::connect(zone.ensureRead(), this, [&settled] { settled = true; });
        throws ? reads.throwError() : reads.fail();
        QVERIFY(settled);
        // Still unknown: device time, not UTC, and no notice since nothing changed.
        QVERIFY(!zone.isLoaded());
        QCOMPARE(zone.zoneName(), QStringLiteral("UTC"));
        QCOMPARE(zone.local(t).offsetFromUtc(), 19800);
        QCOMPARE(notices.count(), 0);
        QCOMPARE(reads.calls, 2); // the conversion above tried again

        reads.answer(operatorZoneProfile(QStringLiteral("Europe/Berlin"), true));
        QVERIFY(zone.isLoaded());
        QCOMPARE(zone.zoneName(), QStringLiteral("Europe/Berlin"));
        QCOMPARE(notices.count(), 1);
    }

    void readWithoutUsableZoneFallsBackToUtcAndIsNotRepeated_data()
    {
        QTest::addColumn<QJsonObject>("profile");
        QTest::newRow("flag false") << operatorZoneProfile(QStringLiteral("Asia/Kolkata"), false);
        QTest::newRow("flag sent as text") << operatorZoneProfile(QStringLiteral("Asia/Kolkata"), QStringLiteral("true"));
        QTest::newRow("blank name") << operatorZoneProfile(QStringLiteral("   "), true);
        QTest::newRow("no zone keys") << QJsonObject();
    }
    void readWithoutUsableZoneFallsBackToUtcAndIsNotRepeated()
    {
        QFETCH(QJsonObject, profile);
        PendingProfileReads reads;
        OperatorZone zone;
        zone.setProfileReader(reads.reader());
        QCoro::connect(zone.ensureRead(), this, [] {});
        reads.answer(profile);
        QVERIFY(zone.isLoaded());
        QVERIFY(!zone.isChosen());
        QCOMPARE(zone.zoneName(), QStringLiteral("UTC"));
        QCOMPARE(zone.zoneLabel(), QStringLiteral("UTC (UTC+00:00)"));
        QCoro::waitFor(zone.ensureRead());
        zone.local(QDateTime::currentDateTimeUtc());
        QCOMPARE(reads.calls, 1);
    }

    void sessionValueOrResetDuringReadDropsTheReadResult()
    {
        PendingProfileReads reads;
        OperatorZone zone;
        zone.setProfileReader(reads.reader());
        QSignalSpy notices(&zone, &ChangeNotifier::changed);
        int waitersDone = 0;
        QCoro::connect(zone.ensureRead(), this, [&waitersDone] { ++waitersDone; });
        QCoro::connect(zone.ensureRead(), this, [&waitersDone] { ++waitersDone; });
        QCOMPARE(reads.calls, 1);

        zone.applySession(QStringLiteral("Europe/Berlin"), true);
        QCOMPARE(notices.count(), 1);
        reads.answer(operatorZoneProfile(QStringLiteral("Asia/Kolkata"), true));
        QCOMPARE(waitersDone, 2);
        QCOMPARE(zone.zoneName(), QStringLiteral("Europe/Berlin"));
        QCOMPARE(notices.count(), 1);
        QCoro::waitFor(zone.ensureRead()); // a session value settles the read: no profile request
        QCOMPARE(reads.calls, 1);

        zone.reset();
        QCOMPARE(notices.count(), 2);
        QVERIFY(!zone.isLoaded());
        zone.local(QDateTime::currentDateTimeUtc());
        QCOMPARE(reads.calls, 2);
        zone.reset();
        reads.answer(operatorZoneProfile(QStringLiteral("Asia/Kolkata"), true));
        QVERIFY(!zone.isLoaded());
        QCOMPARE(zone.generation(), 3);
    }

    void applySessionDecidesZoneAndChoice_data()
    {
        QTest::addColumn<std::optional<QString>>("timezone");
        QTest::addColumn<bool>("timezoneSet");
        QTest::addColumn<QString>("zoneName");
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<int>("julyOffset");
        QTest::newRow("set name with blanks is trimmed") << std::optional<QString>(QStringLiteral(" America/New_York ")) << true
                                                         << QStringLiteral("America/New_York") << true << -4 * 3600;
        QTest::newRow("name without the flag is UTC") << std::optional<QString>(QStringLiteral("Asia/Kolkata")) << false
                                                      << QStringLiteral("UTC") << false << 0;
        QTest::newRow("flag with empty name is UTC") << std::optional<QString>(QString()) << true << QStringLiteral("UTC") << false << 0;
        QTest::newRow("flag without name is UTC") << std::optional<QString>() << true << QStringLiteral("UTC") << false << 0;
        QTest::newRow("unknown name is kept, converted as UTC") << std::optional<QString>(QStringLiteral("Mars/Olympus")) << true
                                                                << QStringLiteral("Mars/Olympus") << true << 0;
    }
    void applySessionDecidesZoneAndChoice()
    {
        QFETCH(std::optional<QString>, timezone);
        QFETCH(bool, timezoneSet);
        QFETCH(QString, zoneName);
        QFETCH(bool, chosen);
        QFETCH(int, julyOffset);
        DeviceTzScope tz("Asia/Kolkata");
        OperatorZone zone;
        QSignalSpy notices(&zone, &ChangeNotifier::changed);
        zone.applySession(timezone, timezoneSet);
        QCOMPARE(notices.count(), 1);
        QVERIFY(zone.isLoaded());
        QCOMPARE(zone.zoneName(), zoneName);
        QCOMPARE(zone.isChosen(), chosen);
        QCOMPARE(zone.local(operatorZoneUtc("2024-07-01T12:00:00Z")).offsetFromUtc(), julyOffset);
        zone.applySession(timezone, timezoneSet);
        QCOMPARE(notices.count(), 2); // every apply notifies
    }

    void labels_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("label");
        const QDateTime july = operatorZoneUtc("2024-07-01T12:00:00Z");
        const QDateTime january = operatorZoneUtc("2024-01-15T12:00:00Z");
        QTest::newRow("abbreviation and name") << QStringLiteral("Asia/Kolkata") << july << QStringLiteral("IST · Asia/Kolkata (UTC+05:30)");
        QTest::newRow("summer offset") << QStringLiteral("America/New_York") << july << QStringLiteral("EDT · America/New_York (UTC-04:00)");
        QTest::newRow("winter offset") << QStringLiteral("America/New_York") << january << QStringLiteral("EST · America/New_York (UTC-05:00)");
        QTest::newRow("numeric abbreviation left out") << QStringLiteral("Asia/Dubai") << july << QStringLiteral("Asia/Dubai (UTC+04:00)");
        QTest::newRow("half-hour west") << QStringLiteral("Pacific/Marquesas") << july << QStringLiteral("Pacific/Marquesas (UTC-09:30)");
        QTest::newRow("UTC") << QStringLiteral("UTC") << july << QStringLiteral("UTC (UTC+00:00)");
    }
    void labels()
    {
        QFETCH(QString, zone);
        QFETCH(QDateTime, now);
        QFETCH(QString, label);
        FakeClock clock(now);
        OperatorZone model;
        model.setClock(&clock);
        model.noteChosen(zone);
        QCOMPARE(model.zoneLabel(), label);
    }

    void labelBeforeLoadNamesTheDeviceZone()
    {
        DeviceTzScope tz("America/St_Johns");
        FakeClock clock(operatorZoneUtc("2024-01-15T12:00:00Z"));
        OperatorZone zone;
        zone.setClock(&clock);
        QCOMPARE(zone.zoneLabel(), QStringLiteral("America/St_Johns (UTC-03:30)"));
    }

    void wallClockRoundTripsOnADaylightSavingChangeDay()
    {
        // 10 March 2024: New York moves from 02:00 EST to 03:00 EDT.
        const QList<QDateTime> instants = { operatorZoneUtc("2024-03-10T06:59:42Z"), operatorZoneUtc("2024-03-10T07:00:00Z"),
            operatorZoneUtc("2024-03-10T15:45:10.500Z") };
        for (const QByteArray& device : deviceZonesUnderTest()) {
            DeviceTzScope tz(device);
            OperatorZone zone;
            const QDateTime wall = operatorZoneUtc("2024-03-10T09:30:00Z");
            QCOMPARE(zone.instantOfWall(wall), wall);
            zone.noteChosen(QStringLiteral("America/New_York"));
            QCOMPARE(zone.wallOf(instants[0]).time(), QTime(1, 59));
            QCOMPARE(zone.wallOf(instants[1]).time(), QTime(3, 0));
            for (const QDateTime& t : instants) {
                const QDateTime wallClock = zone.wallOf(t);
                QCOMPARE(wallClock.date(), QDate(2024, 3, 10));
                const QDateTime toMinute = QDateTime::fromSecsSinceEpoch(t.toSecsSinceEpoch() / 60 * 60, Qt::UTC);
                QCOMPARE(zone.instantOfWall(wallClock).toUTC(), toMinute);
            }
        }
    }

    void clockLabelFollowsTheZone_data()
    {
        QTest::addColumn<std::optional<QString>>("zone");
        QTest::addColumn<QDateTime>("instant");
        QTest::addColumn<QString>("clock");
        QTest::newRow("not loaded") << std::optional<QString>() << operatorZoneUtc("2025-03-03T03:35:00Z") << QString();
        QTest::newRow("chosen zone, this year") << std::optional<QString>(QStringLiteral("Asia/Kolkata"))
                                                << operatorZoneUtc("2025-03-03T03:35:00Z") << QStringLiteral("09:05, 3 Mar");
        QTest::newRow("not chosen, earlier year") << std::optional<QString>(QString())
                                                  << operatorZoneUtc("2024-03-03T03:35:00Z") << QStringLiteral("03:35, 3 Mar 2024 UTC");
        QTest::newRow("year decided in the zone") << std::optional<QString>(QStringLiteral("Pacific/Auckland"))
                                                  << operatorZoneUtc("2024-12-31T20:00:00Z") << QStringLiteral("09:00, 1 Jan");
    }
    void clockLabelFollowsTheZone()
    {
        QFETCH(std::optional<QString>, zone);
        QFETCH(QDateTime, instant);
        QFETCH(QString, clock);
        OperatorZone& model = OperatorZone::instance();
        FakeClock fakeClock(operatorZoneUtc("2025-06-01T00:00:00Z"));
        model.setClock(&fakeClock);
        if (zone)
            model.applySession(*zone, !zone->isEmpty());
        for (const QByteArray& device : deviceZonesUnderTest()) {
            DeviceTzScope tz(device);
            QCOMPARE(clockLabel(instant), clock);
            QCOMPARE(compiledAtLabel(instant), clock.isEmpty() ? QString() : QStringLiteral("Compiled at ") + clock);
        }
    }

    void viewsRedrawOnEveryChangeWhileTheyLive()
    {
        OperatorZone& zone = OperatorZone::instance();
        int redraws = 0;
        auto view = std::make_unique<QObject>();
        OperatorZoneRebuild::attach(view.get(), [&redraws] { ++redraws; });
        zone.noteChosen(QStringLiteral("Asia/Kolkata"));
        zone.applySession(QStringLiteral("Asia/Kolkata"), true);
        zone.reset();
        QCOMPARE(redraws, 3);
        view.reset();
        zone.noteChosen(QStringLiteral("Europe/Berlin"));
        QCOMPARE(redraws, 3);
    }
};

QUENBY_TEST(OperatorZoneTest)

#include "operator_zone_test.moc"
