#include "test_registry.h"

#include "utils/zoned_moment.h"

#include <QTest>

class ZonedMomentTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { ZonedMoment::setDeviceZone(std::nullopt); }

    void parsesIntoTheZone_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("iso");
        QTest::addColumn<QString>("utc");
        QTest::addColumn<QString>("label");
        QTest::newRow("Z converted into Kolkata") << "2025-03-04T15:05:00Z" << "Asia/Kolkata"
                                                 << "2025-03-04T20:35:00+05:30" << "2025-03-04T15:05:00Z"
                                                 << "IST (Asia/Kolkata)";
        QTest::newRow("no offset is Kolkata's wall clock") << "2025-03-04T15:05:00" << "Asia/Kolkata"
                                                          << "2025-03-04T15:05:00+05:30" << "2025-03-04T09:35:00Z"
                                                          << "IST (Asia/Kolkata)";
        QTest::newRow("day alone is midnight in New York") << "2025-03-04" << "America/New_York"
                                                          << "2025-03-04T00:00:00-05:00" << "2025-03-04T05:00:00Z"
                                                          << "EST (America/New York)";
        QTest::newRow("offset wins over the zone") << "2025-07-01T10:00:00+02:00" << "America/New_York"
                                                  << "2025-07-01T04:00:00-04:00" << "2025-07-01T08:00:00Z"
                                                  << "EDT (America/New York)";
        QTest::newRow("space separator and fraction dropped") << "2025-03-04 15:05:42.987" << "Europe/London"
                                                             << "2025-03-04T15:05:42+00:00" << "2025-03-04T15:05:42Z"
                                                             << "GMT (Europe/London)";
        QTest::newRow("unknown zone falls back to UTC") << "2025-03-04T15:05:00Z" << "Mars/Olympus"
                                                       << "2025-03-04T15:05:00+00:00" << "2025-03-04T15:05:00Z" << "UTC";
        QTest::newRow("empty zone falls back to UTC") << "2025-03-04T15:05Z" << ""
                                                     << "2025-03-04T15:05:00+00:00" << "2025-03-04T15:05:00Z" << "UTC";
        QTest::newRow("numeric abbreviation gives the name") << "2025-03-04T12:00:00Z" << "America/Sao_Paulo"
                                                            << "2025-03-04T09:00:00-03:00" << "2025-03-04T12:00:00Z"
                                                            << "America/Sao Paulo";
        QTest::newRow("negative half hour") << "2025-01-10T12:00:00Z" << "America/St_Johns"
                                           << "2025-01-10T08:30:00-03:30" << "2025-01-10T12:00:00Z"
                                           << "NST (America/St Johns)";
    }
    void parsesIntoTheZone()
    {
        QFETCH(QString, text);
        QFETCH(QString, zone);
        QFETCH(QString, iso);
        QFETCH(QString, utc);
        QFETCH(QString, label);
        const auto moment = ZonedMoment::parse(text, zone);
        QVERIFY(moment);
        QCOMPARE(moment->toIso8601(), iso);
        QCOMPARE(moment->instant().toUTC().toString(Qt::ISODate), utc);
        QCOMPARE(moment->zoneLabel(), label);
        QCOMPARE(moment->zoneKnown(), label != QLatin1String("UTC"));
        QVERIFY(ZonedMoment::timeZonesLoaded());
    }

    void rejectsWhatIsNotADate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("words") << "next tuesday";
        QTest::newRow("empty") << "";
        QTest::newRow("impossible day") << "2025-02-30";
        QTest::newRow("impossible hour") << "2025-02-03T25:00";
        QTest::newRow("offset without a time") << "2025-02-03Z";
    }
    void rejectsWhatIsNotADate()
    {
        QFETCH(QString, text);
        QVERIFY(!ZonedMoment::parse(text, QStringLiteral("Europe/London")));
    }

    void wordsAndWallClock()
    {
        const auto moment = ZonedMoment::parse(QStringLiteral("2025-03-04T15:05:42"), QStringLiteral("Asia/Kolkata"));
        QVERIFY(moment);
        QCOMPARE(moment->time(), QStringLiteral("3:05 PM"));
        QCOMPARE(moment->shortDate(), QStringLiteral("Tue, 4 Mar 2025"));
        QCOMPARE(moment->longDate(), QStringLiteral("Tuesday, 4 March 2025"));
        QCOMPARE(moment->formatShort(false), QStringLiteral("Tue, 4 Mar 2025"));
        QCOMPARE(moment->formatShort(true), QStringLiteral("Tue, 4 Mar 2025 at 3:05 PM"));
        QCOMPARE(moment->wallClock().time(), QTime(15, 5));

        const ZonedMoment nine = moment->withWallClock({}, {}, {}, 9, 0);
        QCOMPARE(nine.toIso8601(), QStringLiteral("2025-03-04T09:00:00+05:30"));
        const ZonedMoment moved = moment->withWallClock(2024, 2, 29);
        QCOMPARE(moved.toIso8601(), QStringLiteral("2024-02-29T15:05:00+05:30"));
        QVERIFY(moved.zoneKnown());

        const auto midnight = ZonedMoment::parse(QStringLiteral("2025-03-04"), QStringLiteral("America/New_York"));
        QCOMPARE(midnight->time(), QStringLiteral("12:00 AM"));
    }

    void comparesInstantsOnly()
    {
        const auto london = ZonedMoment::parse(QStringLiteral("2025-03-04T15:05:00Z"), QStringLiteral("Europe/London"));
        const auto tokyo = ZonedMoment::parse(QStringLiteral("2025-03-04T15:05:00Z"), QStringLiteral("Asia/Tokyo"));
        QVERIFY(!london->isBefore(*tokyo) && !london->isAfter(*tokyo));
        const auto later = ZonedMoment::parse(QStringLiteral("2025-03-04T15:06:00Z"), QStringLiteral("Asia/Tokyo"));
        QVERIFY(later->isAfter(*london));
        QVERIFY(london->isBefore(*later));
    }

    void deviceClock()
    {
        ZonedMoment::setDeviceZone(QTimeZone("Europe/Berlin"));
        const auto berlin = ZonedMoment::parse(QStringLiteral("2025-03-04T15:05:00"), QStringLiteral("Europe/Paris"));
        QVERIFY(!berlin->differsFromDevice());
        const auto york = ZonedMoment::parse(QStringLiteral("2025-03-04T22:30:00"), QStringLiteral("America/New_York"));
        QVERIFY(york->differsFromDevice());
        QCOMPARE(york->onDeviceClock().date(), QDate(2025, 3, 5));
        QCOMPARE(york->onDeviceClock().time(), QTime(4, 30));
    }
};

QUENBY_TEST(ZonedMomentTest)

#include "zoned_moment_test.moc"
