#include "test_registry.h"

#include "device_tz.h"
#include "models/tracked_event.h"
#include "toolkit/fake_clock.h"
#include "utils/calendar_wording.h"
#include "utils/operator_zone.h"

#include <QLocale>
#include <QTest>

namespace {

QDateTime calendarUtc(const char* iso)
{
    return QDateTime::fromString(QLatin1String(iso), Qt::ISODateWithMs).toUTC();
}

std::optional<QDateTime> calendarOpt(const char* iso)
{
    return iso ? std::optional<QDateTime>(calendarUtc(iso)) : std::nullopt;
}

FakeClock& calendarClock()
{
    static FakeClock clock;
    return clock;
}

// The operator works in `zone`, and it is `now`.
void calendarOperatorAt(const QString& zone, const QDateTime& now)
{
    OperatorZone& model = OperatorZone::instance();
    calendarClock().setNow(now);
    model.setClock(&calendarClock());
    model.noteChosen(zone);
}

TrackedEvent calendarRow(const QString& id, EventType type, const QDateTime& date)
{
    TrackedEvent row;
    row.id = id;
    row.type = type;
    row.eventType = type;
    row.date = date;
    return row;
}

} // namespace

class CalendarWordingTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }
    void cleanup()
    {
        OperatorZone::instance().reset();
        OperatorZone::instance().setClock(nullptr);
    }

    void dayWordsAndDates_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<std::optional<QDateTime>>("instant");
        QTest::addColumn<bool>("allDay");
        QTest::addColumn<QString>("dayWords");
        QTest::addColumn<QString>("dateWords");
        const QString la = QStringLiteral("America/Los_Angeles");
        // 10 March 2024, the spring change in Los Angeles; 13:00 there.
        const QDateTime laNow = calendarUtc("2024-03-10T20:00:00Z");
        QTest::newRow("all-day row keeps its UTC date west of UTC")
            << la << laNow << calendarOpt("2024-03-11T00:00:00Z") << true << QStringLiteral("tomorrow") << QStringLiteral("Mon 11 Mar");
        QTest::newRow("timed row is dated in the operator zone")
            << la << laNow << calendarOpt("2024-03-11T00:00:00Z") << false << QStringLiteral("today") << QStringLiteral("Sun 10 Mar");
        QTest::newRow("before the change, same day") << la << laNow << calendarOpt("2024-03-10T09:30:00Z") << false
                                                      << QStringLiteral("today") << QStringLiteral("Sun 10 Mar");
        QTest::newRow("two days back has no sign") << QStringLiteral("Asia/Kolkata") << calendarUtc("2024-03-10T15:30:00Z")
                                                   << calendarOpt("2024-03-08T12:00:00Z") << false << QStringLiteral("2 days ago")
                                                   << QStringLiteral("Fri 8 Mar");
        QTest::newRow("ahead") << QStringLiteral("Asia/Kolkata") << calendarUtc("2024-03-10T15:30:00Z")
                               << calendarOpt("2024-03-15T12:00:00Z") << false << QStringLiteral("in 5 days") << QStringLiteral("Fri 15 Mar");
        QTest::newRow("yesterday east of UTC") << QStringLiteral("Pacific/Auckland") << calendarUtc("2024-03-10T12:00:00Z")
                                               << calendarOpt("2024-03-10T10:00:00Z") << false << QStringLiteral("yesterday")
                                               << QStringLiteral("Sun 10 Mar");
        QTest::newRow("London's change day") << QStringLiteral("Europe/London") << calendarUtc("2024-03-31T00:30:00Z")
                                             << calendarOpt("2024-03-31T23:30:00Z") << false << QStringLiteral("tomorrow")
                                             << QStringLiteral("Mon 1 Apr");
        QTest::newRow("no instant") << la << laNow << std::optional<QDateTime>() << false << QString() << QString();
    }
    void dayWordsAndDates()
    {
        QFETCH(QString, zone);
        QFETCH(QDateTime, now);
        QFETCH(std::optional<QDateTime>, instant);
        QFETCH(bool, allDay);
        QFETCH(QString, dayWords);
        QFETCH(QString, dateWords);
        calendarOperatorAt(zone, now);
        for (const QByteArray& device : deviceZonesUnderTest()) {
            DeviceTzScope tz(device);
            QCOMPARE(calendarDayWords(instant, allDay), dayWords);
            QCOMPARE(calendarDateWords(instant, allDay), dateWords);
        }
    }

    void clockTexts_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<std::optional<QDateTime>>("start");
        QTest::addColumn<std::optional<QDateTime>>("end");
        QTest::addColumn<QString>("range");
        QTest::addColumn<std::optional<QString>>("due");
        const QString kolkata = QStringLiteral("Asia/Kolkata");
        QTest::newRow("same morning gives one marker") << kolkata << calendarOpt("2024-03-10T03:30:00Z") << calendarOpt("2024-03-10T05:00:00Z")
                                                       << QStringLiteral("9:00 – 10:30 am") << std::optional<QString>(QStringLiteral("due 9 am"));
        QTest::newRow("across noon gives both") << kolkata << calendarOpt("2024-03-10T06:00:00Z") << calendarOpt("2024-03-10T07:30:00Z")
                                                << QStringLiteral("11:30 am – 1:00 pm") << std::optional<QString>(QStringLiteral("due 11:30 am"));
        QTest::newRow("across midnight gives both") << kolkata << calendarOpt("2024-03-10T17:30:00Z") << calendarOpt("2024-03-10T19:30:00Z")
                                                    << QStringLiteral("11:00 pm – 1:00 am") << std::optional<QString>(QStringLiteral("due 11 pm"));
        QTest::newRow("noon to half past") << kolkata << calendarOpt("2024-03-10T06:30:00Z") << calendarOpt("2024-03-10T07:00:00Z")
                                           << QStringLiteral("12:00 – 12:30 pm") << std::optional<QString>(QStringLiteral("due 12 pm"));
        QTest::newRow("end equal to start") << kolkata << calendarOpt("2024-03-10T10:00:00Z") << calendarOpt("2024-03-10T10:00:00Z")
                                            << QStringLiteral("3:30 pm") << std::optional<QString>(QStringLiteral("due 3:30 pm"));
        QTest::newRow("no end") << kolkata << calendarOpt("2024-03-10T11:30:00Z") << std::optional<QDateTime>() << QStringLiteral("5:00 pm")
                                << std::optional<QString>(QStringLiteral("due 5 pm"));
        QTest::newRow("over New York's spring change") << QStringLiteral("America/New_York") << calendarOpt("2024-03-10T06:30:00Z")
                                                       << calendarOpt("2024-03-10T07:30:00Z") << QStringLiteral("1:30 – 3:30 am")
                                                       << std::optional<QString>(QStringLiteral("due 1:30 am"));
        QTest::newRow("no start") << kolkata << std::optional<QDateTime>() << calendarOpt("2024-03-10T07:30:00Z") << QString()
                                  << std::optional<QString>();
    }
    void clockTexts()
    {
        QFETCH(QString, zone);
        QFETCH(std::optional<QDateTime>, start);
        QFETCH(std::optional<QDateTime>, end);
        QFETCH(QString, range);
        QFETCH(std::optional<QString>, due);
        calendarOperatorAt(zone, calendarUtc("2024-03-10T12:00:00Z"));
        for (const QByteArray& device : deviceZonesUnderTest()) {
            DeviceTzScope tz(device);
            QCOMPARE(calendarTimeRange(start, end), range);
            QCOMPARE(calendarDueWords(start), due);
            QCOMPARE(calendarDueWords(start, true), std::optional<QString>());
        }
    }

    void places_data()
    {
        QTest::addColumn<std::optional<QString>>("location");
        QTest::addColumn<std::optional<QString>>("place");
        const auto text = [](const char* s) { return std::optional<QString>(QString::fromUtf8(s)); };
        QTest::newRow("none") << std::optional<QString>() << std::optional<QString>();
        QTest::newRow("blank") << text("   ") << std::optional<QString>();
        QTest::newRow("meeting link on a provider's subdomain") << text(" https://acme.zoom.us/j/123?pwd=x ") << text("Zoom");
        QTest::newRow("meeting host") << text("https://meet.google.com/abc-defg-hij") << text("Google Meet");
        QTest::newRow("business meeting host") << text("https://teams.microsoft.com/l/meetup-join/1") << text("Microsoft Teams");
        QTest::newRow("consumer meeting host, upper case") << text("HTTPS://TEAMS.LIVE.COM/meet/1") << text("Microsoft Teams");
        QTest::newRow("bare provider domain") << text("acme.webex.com/meet/ada") << text("Webex");
        QTest::newRow("host that only ends with the letters") << text("https://notzoom.us/j/1") << text("Video call");
        QTest::newRow("link to another site") << text("https://calls.example.org/r/1") << text("Video call");
        QTest::newRow("bare domain as typed") << text("Example.org/room") << text("Example.org/room");
        QTest::newRow("room name with a blank") << text("Room 4.02") << text("Room 4.02");
        QTest::newRow("address with @") << text("desk@hq.example") << text("desk@hq.example");
        QTest::newRow("link with a user part") << text("https://ada@zoom.us/j/1") << text("https://ada@zoom.us/j/1");
        QTest::newRow("not a web scheme") << text("ftp://zoom.us/x") << text("ftp://zoom.us/x");
        QTest::newRow("single word") << text("Cafeteria") << text("Cafeteria");
    }
    void places()
    {
        QFETCH(std::optional<QString>, location);
        QFETCH(std::optional<QString>, place);
        QCOMPARE(calendarPlace(location), place);
    }

    void countsAndLines()
    {
        QCOMPARE(calendarPeople(0), std::optional<QString>());
        QCOMPARE(calendarPeople(1), std::optional<QString>(QStringLiteral("1 person")));
        QCOMPARE(calendarPeople(7), std::optional<QString>(QStringLiteral("7 people")));
        QCOMPARE(calendarFactsLine({ QStringLiteral(" "), std::nullopt, QString() }), QString());
        QCOMPARE(calendarFactsLine({ QStringLiteral("Meeting"), std::nullopt, QStringLiteral(" today "), QStringLiteral("  "), QStringLiteral("Zoom") }),
            QStringLiteral("Meeting ·  today  · Zoom"));
        QCOMPARE(calendarMoreReadyLine(3, QStringLiteral("  Q3 plan ")), QStringLiteral("3 more ready for Q3 plan"));
        QCOMPARE(calendarMoreReadyLine(2, QStringLiteral(" ")), QStringLiteral("2 more ready for your review"));
        QCOMPARE(calendarMoreReadyLine(1, std::nullopt), QStringLiteral("1 more ready for your review"));
    }

    void markerColours()
    {
        const QColor ink(0x22, 0x1f, 0x1a);
        QCOMPARE(EventTypeUtils::getCalendarIndicatorColor(EventType::social, ink), QColor::fromRgba(0xFF42A5F5));
        QCOMPARE(EventTypeUtils::getCalendarIndicatorColor(EventType::patriotic, ink), QColor::fromRgba(0xFFEF5350));
        QCOMPARE(EventTypeUtils::getCalendarIndicatorColor(EventType::religious, ink), QColor::fromRgba(0xFFAB47BC));
        QCOMPARE(EventTypeUtils::getCalendarIndicatorColor(EventType::special, ink), QColor::fromRgba(0xFFFFA726));
        QCOMPARE(EventTypeUtils::getCalendarIndicatorColor(EventType::taskDue, ink), QColor::fromRgba(0xFFFFCA28));
        QCOMPARE(EventTypeUtils::getCalendarIndicatorColor(EventType::automation, ink), QColor::fromRgba(0xFF5C6BC0));
        QCOMPARE(EventTypeUtils::getCalendarIndicatorColor(EventType::meeting, ink), QColor::fromRgba(0xFF1E88E5));
        QCOMPARE(EventTypeUtils::getCalendarIndicatorColor(EventType::contentPost, ink), ink);
    }

    void yearlyRowsMatchTheSameDayOfAnyYear()
    {
        const QDateTime day(QDate(2025, 10, 2), QTime(0, 0), Qt::LocalTime);
        const QList<TrackedEvent> rows = {
            calendarRow(QStringLiteral("festival"), EventType::religious, calendarUtc("2024-10-02T00:00:00Z")),
            calendarRow(QStringLiteral("old deadline"), EventType::deadline, calendarUtc("2024-10-02T00:00:00Z")),
            calendarRow(QStringLiteral("national day"), EventType::patriotic, calendarUtc("2023-10-02T00:00:00Z")),
            calendarRow(QStringLiteral("deadline"), EventType::deadline, calendarUtc("2025-10-02T00:00:00Z")),
            calendarRow(QStringLiteral("next day"), EventType::religious, calendarUtc("2025-10-03T00:00:00Z")),
        };
        QStringList ids;
        for (const TrackedEvent& row : CalendarUtils::getEventsForDate(rows, day))
            ids.append(row.id);
        QCOMPARE(ids, QStringList({ QStringLiteral("festival"), QStringLiteral("national day"), QStringLiteral("deadline") }));
    }
};

QUENBY_TEST(CalendarWordingTest)

#include "calendar_wording_test.moc"
