#include "test_registry.h"

#include "widget_helpers.h"

#include "theme/ui/elegant/buttons/elegant_icon_button.h"
#include "theme/ui/elegant/pickers/picker_month_calendar.h"
#include "theme/ui/elegant/fields/range_control.h"
#include "toolkit/fake_clock.h"

#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

const QDate kRangeToday(2025, 3, 12);

QList<ElegantSegmentedOption> rangeTestPresets()
{
    return { { QStringLiteral("today"), QStringLiteral("Today") },
             { QStringLiteral("week"), QStringLiteral("This week") },
             { QStringLiteral("month"), QStringLiteral("This month") } };
}

ElegantRangeCalendarParams rangeTestCalendar(std::optional<ElegantDateRange> initial, QList<ElegantDateRange>* picked)
{
    ElegantRangeCalendarParams params;
    params.initialRange = initial;
    params.lastDate = kRangeToday;
    params.firstDate = kRangeToday.addDays(-1095);
    params.onPicked = [picked](const ElegantDateRange& range) { picked->append(range); };
    return params;
}

} // namespace

class RangeControlTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        clock_ = std::make_unique<FakeClock>(QDateTime(kRangeToday, QTime(10, 0), Qt::UTC));
        setElegantPickerClock(clock_.get());
    }
    void cleanup()
    {
        setElegantPickerClock(nullptr);
        clock_.reset();
    }

    void formatRange_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<QString>("expected");
        QTest::newRow("this-year") << QDate(2025, 2, 3) << QDate(2025, 3, 9) << QString::fromUtf8("3 Feb \u2013 9 Mar");
        QTest::newRow("across-years") << QDate(2024, 12, 28) << QDate(2025, 1, 3) << QString::fromUtf8("28 Dec 2024 \u2013 3 Jan 2025");
        QTest::newRow("past-year") << QDate(2023, 5, 1) << QDate(2023, 5, 31) << QString::fromUtf8("1 May 2023 \u2013 31 May 2023");
        QTest::newRow("one-day") << QDate(2025, 1, 7) << QDate(2025, 1, 7) << QString::fromUtf8("7 Jan \u2013 7 Jan");
    }
    void formatRange()
    {
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(QString, expected);
        QCOMPARE(formatElegantRange({ start, end }, 2025), expected);
    }

    // Presets: the value highlighted without a custom range; none, the dot and (wide only) the text with one.
    void customRangeState_data()
    {
        QTest::addColumn<bool>("custom");
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("textShown");
        QTest::newRow("preset") << false << 1000 << 1 << false;
        QTest::newRow("custom-wide") << true << 1000 << -1 << true;
        QTest::newRow("custom-narrow") << true << 700 << -1 << false;
    }
    void customRangeState()
    {
        QFETCH(bool, custom);
        QFETCH(int, windowWidth);
        QFETCH(int, selected);
        QFETCH(bool, textShown);
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        QVariant chosen;
        ElegantRangeControlParams params;
        params.options = rangeTestPresets();
        params.value = QStringLiteral("week");
        params.onChanged = [&chosen](const QVariant& value) { chosen = value; };
        if (custom)
            params.customRange = ElegantDateRange { QDate(2025, 2, 3), QDate(2025, 3, 9) };
        auto* control = new ElegantRangeControl(params);
        column->addWidget(control, 0, Qt::AlignLeft | Qt::AlignTop);
        QVERIFY(testing_kit::showAt(&window, QSize(windowWidth, 300)));
        QCOMPARE(control->presets()->selectedIndex(), selected);
        QCOMPARE(control->calendarButton()->params().dot, custom);
        QCOMPARE(control->calendarButton()->params().active, custom);
        QCOMPARE(control->calendarButton()->params().tooltip, QStringLiteral("Pick your own dates"));
        QCOMPARE(control->rangeText()->isVisible(), textShown);
        if (textShown)
            QCOMPARE(control->rangeTextValue(), QString::fromUtf8("3 Feb \u2013 9 Mar"));
        testing_kit::click(control->presets()->segmentWidget(2));
        QCOMPARE(chosen, QVariant(QStringLiteral("month")));
    }

    // Crossing 840 shows or hides the written-out range.
    void textFollowsWindowWidth()
    {
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        ElegantRangeControlParams params;
        params.options = rangeTestPresets();
        params.customRange = ElegantDateRange { QDate(2025, 2, 3), QDate(2025, 3, 9) };
        auto* control = new ElegantRangeControl(params);
        column->addWidget(control, 0, Qt::AlignLeft | Qt::AlignTop);
        QVERIFY(testing_kit::showAt(&window, QSize(900, 300)));
        QVERIFY(control->rangeText()->isVisible());
        window.resize(800, 300);
        QTRY_VERIFY(!control->rangeText()->isVisible());
        window.resize(860, 300);
        QTRY_VERIFY(control->rangeText()->isVisible());
    }

    // Tap start then end reports once; an earlier day restarts; the same day twice is a one-day range.
    void calendarTaps()
    {
        QList<ElegantDateRange> picked;
        ElegantRangeCalendar calendar(rangeTestCalendar(std::nullopt, &picked));
        QVERIFY(testing_kit::showAt(&calendar, calendar.sizeHint()));
        QCOMPARE(calendar.hint(), QStringLiteral("Tap a start day, then an end day"));
        testing_kit::click(calendar.dayButton(QDate(2025, 3, 8)));
        QCOMPARE(calendar.pendingStart(), QDate(2025, 3, 8));
        QCOMPARE(calendar.hint(), QStringLiteral("Now tap the end day"));
        testing_kit::click(calendar.dayButton(QDate(2025, 3, 4)));
        QCOMPARE(calendar.pendingStart(), QDate(2025, 3, 4));
        QVERIFY(picked.isEmpty());
        testing_kit::click(calendar.dayButton(QDate(2025, 3, 4)));
        QCOMPARE(picked.size(), 1);
        QCOMPARE(picked.first(), (ElegantDateRange { QDate(2025, 3, 4), QDate(2025, 3, 4) }));
        // After today: faded and inert.
        testing_kit::click(calendar.dayButton(QDate(2025, 3, 20)));
        QCOMPARE(picked.size(), 1);
        QCOMPARE(calendar.pendingStart(), QDate(2025, 3, 4));
    }

    // Default bounds: forward off in the current month, back off in the first date's month, 1,095 days.
    void defaultBoundsAndChevrons()
    {
        QList<ElegantDateRange> picked;
        ElegantRangeCalendar calendar(rangeTestCalendar(std::nullopt, &picked));
        QVERIFY(testing_kit::showAt(&calendar, calendar.sizeHint()));
        QCOMPARE(calendar.month(), QDate(2025, 3, 1));
        QVERIFY(!calendar.canGoForward());
        QVERIFY(calendar.isDayEnabled(kRangeToday));
        QVERIFY(!calendar.isDayEnabled(kRangeToday.addDays(1)));
        const QDate first = kRangeToday.addDays(-1095);
        QVERIFY(calendar.isDayEnabled(first));
        QVERIFY(!calendar.isDayEnabled(first.addDays(-1)));
        int steps = 0;
        while (calendar.canGoBack()) {
            testing_kit::click(calendar.backButton());
            ++steps;
        }
        QCOMPARE(calendar.month(), QDate(first.year(), first.month(), 1));
        QCOMPARE(steps, 36);
        testing_kit::click(calendar.backButton());
        QCOMPARE(calendar.month(), QDate(first.year(), first.month(), 1));
        QVERIFY(calendar.canGoForward());
    }

    // Opening from a custom range shows its start month with its ends marked and the band between.
    void initialRangeLook()
    {
        QList<ElegantDateRange> picked;
        ElegantRangeCalendar calendar(rangeTestCalendar(ElegantDateRange { QDate(2025, 1, 30), QDate(2025, 2, 2) }, &picked));
        QCOMPARE(calendar.month(), QDate(2025, 1, 1));
        const auto start = calendar.lookOf(QDate(2025, 1, 30));
        QVERIFY(start.start && start.bandRight && !start.bandLeft);
        const auto inside = calendar.lookOf(QDate(2025, 1, 31));
        QVERIFY(inside.inside && inside.bandLeft && inside.bandRight);
        const auto end = calendar.lookOf(QDate(2025, 2, 2));
        QVERIFY(end.end && end.bandLeft && !end.bandRight);
        ElegantRangeCalendar single(rangeTestCalendar(ElegantDateRange { QDate(2025, 1, 9), QDate(2025, 1, 9) }, &picked));
        const auto one = single.lookOf(QDate(2025, 1, 9));
        QVERIFY(one.start && one.end && !one.bandLeft && !one.bandRight);
        single.tapDay(QDate(2025, 1, 20));
        QVERIFY(!single.lookOf(QDate(2025, 1, 9)).start);
        QVERIFY(single.lookOf(QDate(2025, 1, 20)).start);
    }

    // Leading blanks follow the first weekday from Sunday; rows fill to a multiple of 7.
    void monthGrid_data()
    {
        QTest::addColumn<QDate>("month");
        QTest::addColumn<int>("blanks");
        QTest::addColumn<int>("rows");
        QTest::newRow("feb-2015-sunday") << QDate(2015, 2, 1) << 0 << 4;
        QTest::newRow("jun-2024-saturday") << QDate(2024, 6, 1) << 6 << 6;
        QTest::newRow("mar-2025-saturday") << QDate(2025, 3, 1) << 6 << 6;
        QTest::newRow("jan-2025-wednesday") << QDate(2025, 1, 1) << 3 << 5;
    }
    void monthGrid()
    {
        QFETCH(QDate, month);
        QFETCH(int, blanks);
        QFETCH(int, rows);
        QList<ElegantDateRange> picked;
        ElegantRangeCalendarParams params = rangeTestCalendar(ElegantDateRange { month, month }, &picked);
        params.firstDate = QDate(2000, 1, 1);
        ElegantRangeCalendar calendar(params);
        QCOMPARE(calendar.leadingBlanks(), blanks);
        QCOMPARE(calendar.rowCount(), rows);
        QCOMPARE(calendar.cellCount() % 7, 0);
    }

    // The popup: under the button, right-aligned; a pick closes it before onCustomRange runs.
    void popupClosesBeforeReporting()
    {
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        ElegantRangeControl* control = nullptr;
        QList<ElegantDateRange> reported;
        bool popupOpenWhenReported = true;
        ElegantRangeControlParams params;
        params.options = rangeTestPresets();
        params.value = QStringLiteral("today");
        params.onCustomRange = [&](const ElegantDateRange& range) {
            popupOpenWhenReported = !control->popup().isDismissed();
            reported.append(range);
        };
        control = new ElegantRangeControl(params);
        column->addWidget(control, 0, Qt::AlignRight | Qt::AlignTop);
        QVERIFY(testing_kit::showAt(&window, QSize(1000, 600)));
        testing_kit::click(control->calendarButton());
        ElegantRangeCalendar* calendar = nullptr;
        QTRY_VERIFY((calendar = control->openCalendarView()) != nullptr);
        QTRY_VERIFY(calendar->isVisible() && calendar->width() > 0);
        QCOMPARE(calendar->month(), QDate(2025, 3, 1));
        testing_kit::click(calendar->dayButton(QDate(2025, 3, 2)));
        testing_kit::click(calendar->dayButton(QDate(2025, 3, 9)));
        QTRY_COMPARE(reported.size(), 1);
        QCOMPARE(reported.first(), (ElegantDateRange { QDate(2025, 3, 2), QDate(2025, 3, 9) }));
        QVERIFY(!popupOpenWhenReported);
        QVERIFY(control->popup().isDismissed());
    }

private:
    std::unique_ptr<FakeClock> clock_;
};

QUENBY_TEST(RangeControlTest)

#include "range_control_test.moc"
