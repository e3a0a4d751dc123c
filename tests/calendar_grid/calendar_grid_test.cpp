#include "test_registry.h"
#include "widget_helpers.h"

#include "toolkit/fake_clock.h"
#include "widgets/calendar/calendar_grid.h"

#include <QTest>

namespace {

TrackedEvent gridEvent(const QDate& day, EventType type = EventType::meeting)
{
    TrackedEvent event;
    event.id = day.toString(Qt::ISODate);
    event.title = QStringLiteral("Event");
    event.date = QDateTime(day, QTime(10, 0));
    event.type = type;
    return event;
}

// A calendar with everything it reports recorded.
struct GridWorld {
    FakeClock clock{QDateTime(QDate(2026, 4, 9), QTime(14, 30), Qt::LocalTime).toUTC()};
    QList<QDateTime> picked;
    QList<QDate> months;
    std::unique_ptr<ElegantCalendarWidget> grid;

    explicit GridWorld(QDate selected, QList<TrackedEvent> events = {}, std::optional<QDate> first = {}, std::optional<QDate> last = {})
    {
        CalendarGridInputs inputs;
        inputs.selectedDate = QDateTime(selected, QTime(0, 0));
        inputs.events = std::move(events);
        inputs.onDateSelected = [this](const QDateTime& at) { picked << at; };
        inputs.onMonthChanged = [this](const QDate& month) { months << month; };
        inputs.firstDate = first;
        inputs.lastDate = last;
        grid = std::make_unique<ElegantCalendarWidget>(std::move(inputs), &clock);
        testing_kit::showAt(grid.get(), QSize(420, 520));
    }
    CalendarDayCell* day(int number) const
    {
        for (CalendarDayCell* cell : grid->dayCells())
            if (cell->day().day() == number)
                return cell;
        return nullptr;
    }
    CalendarPickCell* pick(const QString& label) const
    {
        for (CalendarPickCell* cell : grid->pickCells())
            if (cell->label() == label)
                return cell;
        return nullptr;
    }
};

} // namespace

class CalendarGridTest : public QObject {
    Q_OBJECT
private slots:
    void monthShapes_data()
    {
        QTest::addColumn<QDate>("month");
        QTest::addColumn<int>("blanks");
        QTest::addColumn<int>("rows");
        QTest::newRow("February 2015, 28 days from a Sunday") << QDate(2015, 2, 1) << 0 << 4;
        QTest::newRow("March 2025, 31 days from a Saturday") << QDate(2025, 3, 1) << 6 << 6;
        QTest::newRow("April 2026 from a Wednesday") << QDate(2026, 4, 1) << 3 << 5;
    }
    void monthShapes()
    {
        QFETCH(QDate, month);
        QFETCH(int, blanks);
        QFETCH(int, rows);
        QCOMPARE(CalendarGrid::leadingBlanks(month), blanks);
        QCOMPARE(CalendarGrid::rowCount(month), rows);
        GridWorld world(month);
        QCOMPARE(world.grid->dayCells().size(), month.daysInMonth());
        QCOMPARE(world.grid->dayCells().first()->day(), month);
        QCOMPARE(CalendarGrid::dateKey(QDate(2025, 3, 7)), QStringLiteral("2025-03-07"));
    }

    void pickingADayReportsItsMidnight()
    {
        GridWorld world(QDate(2025, 3, 20));
        QVERIFY(world.day(20)->isSelectedDay());
        world.day(5)->click();
        QCOMPARE(world.picked, QList<QDateTime>{QDateTime(QDate(2025, 3, 5), QTime(0, 0))});
        QVERIFY(world.day(5)->isSelectedDay());
        QVERIFY(!world.day(20)->isSelectedDay());
        QVERIFY(world.months.isEmpty());
    }

    void rangeLimitsOnlyWhatCanBePicked()
    {
        GridWorld world(QDate(2025, 3, 20), {}, QDate(2025, 3, 15));
        QVERIFY(world.day(14)->isOutOfRange());
        QVERIFY(!world.day(15)->isOutOfRange());
        world.day(14)->click();
        QVERIFY(world.picked.isEmpty());
        world.grid->cycleView();
        QVERIFY(world.pick(QStringLiteral("Jan"))->isDisabledCell());
        QVERIFY(world.pick(QStringLiteral("Feb"))->isDisabledCell());
        QVERIFY(!world.pick(QStringLiteral("Mar"))->isDisabledCell());
        world.pick(QStringLiteral("Feb"))->click();
        QCOMPARE(world.grid->view(), ElegantCalendarWidget::View::months);
        world.grid->cycleView();
        QVERIFY(world.pick(QStringLiteral("2024"))->isDisabledCell());
        QVERIFY(!world.pick(QStringLiteral("2025"))->isDisabledCell());
        world.grid->cycleView(); // back to days
        world.grid->previousButton()->click();
        QCOMPARE(world.grid->currentMonth(), QDate(2025, 2, 1));
        QCOMPARE(world.months, QList<QDate>{QDate(2025, 2, 1)});
        QCOMPARE(world.grid->headerPrimary(), QStringLiteral("February"));
        QCOMPARE(world.grid->headerSecondary(), QStringLiteral("2025"));
    }

    void yearPages()
    {
        GridWorld world(QDate(2021, 7, 1));
        world.grid->titleButton()->click();
        QCOMPARE(world.grid->headerPrimary(), QStringLiteral("2021"));
        QCOMPARE(world.grid->headerSecondary(), QStringLiteral("Pick a month"));
        world.grid->titleButton()->click();
        QCOMPARE(world.grid->headerPrimary(), QString::fromUtf8("2016 \u2013 2027"));
        QCOMPARE(world.grid->headerSecondary(), QStringLiteral("Pick a year"));
        world.grid->nextButton()->click();
        QCOMPARE(world.grid->headerPrimary(), QString::fromUtf8("2028 \u2013 2039"));
        QVERIFY(world.months.isEmpty());
        world.grid->titleButton()->click();
        QCOMPARE(world.grid->view(), ElegantCalendarWidget::View::days);
    }

    void pickingYearThenMonth()
    {
        GridWorld world(QDate(2025, 3, 10), {gridEvent(QDate(2027, 3, 4)), gridEvent(QDate(2027, 6, 2))});
        world.grid->cycleView();
        world.grid->cycleView();
        world.pick(QStringLiteral("2027"))->click();
        QCOMPARE(world.grid->view(), ElegantCalendarWidget::View::months);
        QCOMPARE(world.grid->headerPrimary(), QStringLiteral("2027"));
        QVERIFY(world.pick(QStringLiteral("Mar"))->isSelectedCell());
        QVERIFY(world.months.isEmpty());
        // The picked year's events are known at once.
        QCOMPARE(world.grid->eventsForDate(QDate(2027, 3, 4)).size(), 1);
        world.pick(QStringLiteral("Jun"))->click();
        QCOMPARE(world.grid->view(), ElegantCalendarWidget::View::days);
        QCOMPARE(world.months, QList<QDate>{QDate(2027, 6, 1)});
        QCOMPARE(world.day(2)->dots().size(), 1);
    }

    void eventMarkers()
    {
        QList<TrackedEvent> events = {gridEvent(QDate(2019, 12, 25), EventType::religious), gridEvent(QDate(2019, 12, 24))};
        for (int i = 0; i < 5; ++i)
            events << gridEvent(QDate(2025, 12, 9));
        GridWorld world(QDate(2025, 12, 1), events);
        QCOMPARE(world.day(25)->dots().size(), 1); // yearly: every year
        QCOMPARE(world.day(24)->dots().size(), 0); // its own date only
        QCOMPARE(world.day(9)->dots().size(), 3);
        QCOMPARE(world.day(9)->moreText(), QStringLiteral("+2"));
        QCOMPARE(world.day(9)->accessibleName(), QStringLiteral("9 December 2025, 5 events"));
        QVERIFY(world.day(10)->moreText().isEmpty());
    }

    // New events show without waiting for the shown month to change.
    void newEventsRebuildTheMarkers()
    {
        GridWorld world(QDate(2025, 5, 1));
        QVERIFY(world.day(12)->dots().isEmpty());
        world.grid->setEvents({gridEvent(QDate(2025, 5, 12)), gridEvent(QDate(2025, 6, 3))});
        QCOMPARE(world.day(12)->dots().size(), 1);
        QCOMPARE(world.grid->eventsForDate(QDate(2025, 6, 3)).size(), 1);
        world.grid->setSelectedDate(QDateTime(QDate(2025, 9, 2), QTime(0, 0)));
        QCOMPARE(world.grid->currentMonth(), QDate(2025, 9, 1));
        QVERIFY(world.day(2)->isSelectedDay());
        QVERIFY(world.months.isEmpty());
    }

    void todayFromTheMonthGrid()
    {
        GridWorld world(QDate(2025, 3, 10));
        world.grid->cycleView();
        world.grid->todayButton()->click();
        const QDateTime now = world.clock.now().toLocalTime();
        QCOMPARE(world.grid->view(), ElegantCalendarWidget::View::days);
        QCOMPARE(world.picked, QList<QDateTime>{now});
        QCOMPARE(world.months, QList<QDate>{QDate(now.date().year(), now.date().month(), 1)});
        QVERIFY(world.day(now.date().day())->isToday());
        QVERIFY(world.day(now.date().day())->isSelectedDay());
    }
};

QUENBY_TEST(CalendarGridTest)
#include "calendar_grid_test.moc"
