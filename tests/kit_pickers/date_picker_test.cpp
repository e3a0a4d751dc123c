#include "test_registry.h"

#include "kit_pickers_support.h"
#include "widget_helpers.h"

#include "toolkit/modal_presence.h"
#include "theme/ui/elegant/pickers/date_time_picker.h"
#include "theme/ui/elegant/pickers/picker_month_calendar.h"
#include "toolkit/fake_clock.h"

#include <QLabel>
#include <QScrollArea>
#include <QTest>

#include <memory>

namespace {

int datePickerPresence() { return ModalPresence::instance().count().value(); }

// Clicks the pill and answers the list picker it opens with the row titled `title`.
void datePickerChoose(QWidget* window, QWidget* pill, const QString& title)
{
    testing_kit::click(pill);
    ElegantListPicker* list = nullptr;
    QTRY_VERIFY((list = kitPickersList(window)) != nullptr);
    for (ElegantPickerRow* row : list->rows()) {
        if (row->title() == title) {
            list->listArea()->ensureWidgetVisible(row);
            testing_kit::click(row);
            QTRY_VERIFY(kitPickersList(window) == nullptr);
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no row ") + title));
}

} // namespace

class DatePickerTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        clock_ = std::make_unique<FakeClock>(QDateTime(QDate(2025, 3, 12), QTime(10, 0), Qt::UTC));
        setElegantPickerClock(clock_.get());
        setElegantLocalZoneLabelSource([] { return QStringLiteral("Test Standard Time (UTC+02:00)"); });
        window_ = std::make_unique<QWidget>();
        QVERIFY(testing_kit::showAt(window_.get(), QSize(900, 760)));
    }
    void cleanup()
    {
        window_.reset();
        setElegantPickerClock(nullptr);
        setElegantLocalZoneLabelSource({});
        QTRY_COMPARE(datePickerPresence(), 0);
    }

    // 09:07 opens at 9:05 AM; Done without changes answers 09:05 on the initial day, its Qt time zone kind kept.
    void minuteRoundsDownAndDoneAnswers()
    {
        ElegantDatePickerOptions options;
        options.withTime = true;
        const QDateTime initial(QDate(2025, 3, 20), QTime(9, 7, 42), Qt::UTC);
        auto out = kitPickersStart(showElegantDatePicker(window_.get(), initial, "Pick a due date", options));
        auto* dialog = kitPickersTop(window_.get())->findChild<ElegantDatePickerDialog*>();
        QVERIFY(dialog);
        QCOMPARE(dialog->findChild<ElegantDropdownPill*>("ElegantDatePickerHour")->text(), QStringLiteral("9"));
        QCOMPARE(dialog->findChild<ElegantDropdownPill*>("ElegantDatePickerMinute")->text(), QStringLiteral("05"));
        QCOMPARE(dialog->findChild<ElegantDropdownPill*>("ElegantDatePickerMeridiem")->text(), QStringLiteral("AM"));
        QVERIFY(testing_kit::clickChild(kitPickersTop(window_.get()), "ElegantDatePickerDone"));
        QTRY_VERIFY(out->done);
        QCOMPARE(*out->value, QDateTime(QDate(2025, 3, 20), QTime(9, 5), Qt::UTC));
    }

    // Hour, minute and AM/PM pills through their list pickers, nested modals counted.
    void hourAndMeridiemRules_data()
    {
        QTest::addColumn<int>("startHour");
        QTest::addColumn<QStringList>("steps"); // "h:3", "m:45", "p:PM"
        QTest::addColumn<QString>("hourPill");
        QTest::addColumn<QString>("meridiemPill");
        QTest::addColumn<QTime>("expected");
        QTest::newRow("midnight-to-noon") << 0 << QStringList { "p:PM" } << "12" << "PM" << QTime(12, 0);
        QTest::newRow("twelve-then-am") << 15 << QStringList { "h:12", "p:AM" } << "12" << "AM" << QTime(0, 0);
        QTest::newRow("three-while-pm") << 13 << QStringList { "h:3" } << "3" << "PM" << QTime(15, 0);
        QTest::newRow("minute") << 8 << QStringList { "m:45" } << "8" << "AM" << QTime(8, 45);
    }
    void hourAndMeridiemRules()
    {
        QFETCH(int, startHour);
        QFETCH(QStringList, steps);
        QFETCH(QString, hourPill);
        QFETCH(QString, meridiemPill);
        QFETCH(QTime, expected);
        ElegantDatePickerOptions options;
        options.withTime = true;
        auto out = kitPickersStart(showElegantDatePicker(window_.get(), QDateTime(QDate(2025, 3, 20), QTime(startHour, 0)),
                                                         "What time?", options));
        QWidget* top = kitPickersTop(window_.get());
        auto* dialog = top->findChild<ElegantDatePickerDialog*>();
        QVERIFY(dialog);
        if (startHour == 0) {
            QCOMPARE(dialog->findChild<ElegantDropdownPill*>("ElegantDatePickerHour")->text(), QStringLiteral("12"));
            QCOMPARE(dialog->findChild<ElegantDropdownPill*>("ElegantDatePickerMeridiem")->text(), QStringLiteral("AM"));
        }
        for (const QString& step : steps) {
            const QString kind = step.section(':', 0, 0);
            const QString value = step.section(':', 1);
            const char* name = kind == "h" ? "ElegantDatePickerHour" : kind == "m" ? "ElegantDatePickerMinute" : "ElegantDatePickerMeridiem";
            auto* pill = dialog->findChild<ElegantDropdownPill*>(name);
            testing_kit::click(pill);
            ElegantListPicker* list = nullptr;
            QTRY_VERIFY((list = kitPickersList(window_.get())) != nullptr);
            QCOMPARE(datePickerPresence(), 2);
            QCOMPARE(list->title(), kind == "h" ? QStringLiteral("Hour") : kind == "m" ? QStringLiteral("Minute") : QStringLiteral("AM / PM"));
            QCOMPARE(kitPickersMarked(list), QStringList { pill->text() });
            bool clicked = false;
            for (ElegantPickerRow* row : list->rows()) {
                if (row->title() == value) {
                    list->listArea()->ensureWidgetVisible(row);
                    testing_kit::click(row);
                    clicked = true;
                    break;
                }
            }
            QVERIFY(clicked);
            QTRY_VERIFY(kitPickersList(window_.get()) == nullptr);
            QTRY_COMPARE(datePickerPresence(), 1);
            QTRY_COMPARE(pill->text(), value);
        }
        QTRY_COMPARE(dialog->findChild<ElegantDropdownPill*>("ElegantDatePickerHour")->text(), hourPill);
        QCOMPARE(dialog->findChild<ElegantDropdownPill*>("ElegantDatePickerMeridiem")->text(), meridiemPill);
        QVERIFY(testing_kit::clickChild(top, "ElegantDatePickerDone"));
        QTRY_VERIFY(out->done);
        QCOMPARE(out->value->time(), expected);
        QCOMPARE(out->value->date(), QDate(2025, 3, 20));
    }

    // The pickers' lists: hours 1..12, minutes 00..55; closing a sub-picker changes nothing.
    void subPickerListsAndCancel()
    {
        ElegantDatePickerOptions options;
        options.withTime = true;
        auto out = kitPickersStart(showElegantDatePicker(window_.get(), QDateTime(QDate(2025, 3, 20), QTime(14, 30)), "Finish by", options));
        QWidget* top = kitPickersTop(window_.get());
        auto* dialog = top->findChild<ElegantDatePickerDialog*>();
        testing_kit::click(dialog->findChild<ElegantDropdownPill*>("ElegantDatePickerMinute"));
        ElegantListPicker* list = nullptr;
        QTRY_VERIFY((list = kitPickersList(window_.get())) != nullptr);
        QCOMPARE(kitPickersRowTitles(list), (QStringList { "00", "05", "10", "15", "20", "25", "30", "35", "40", "45", "50", "55" }));
        OverlayHost::of(window_.get())->dismissTop();
        QTRY_VERIFY(kitPickersList(window_.get()) == nullptr);
        testing_kit::click(dialog->findChild<ElegantDropdownPill*>("ElegantDatePickerHour"));
        QTRY_VERIFY((list = kitPickersList(window_.get())) != nullptr);
        QCOMPARE(kitPickersRowTitles(list).size(), 12);
        QCOMPARE(kitPickersRowTitles(list).first(), QStringLiteral("1"));
        QCOMPARE(kitPickersMarked(list), QStringList { "2" });
        OverlayHost::of(window_.get())->dismissTop();
        QTRY_VERIFY(kitPickersList(window_.get()) == nullptr);
        QCOMPARE(dialog->hour(), 14);
        QCOMPARE(dialog->minute(), 30);
        QVERIFY(testing_kit::clickChild(top, "ElegantDatePickerCancel"));
        QTRY_VERIFY(out->done);
        QVERIFY(!out->value.has_value());
    }

    // Without time: midnight of the tapped day; no time or zone rows.
    void dateOnlyAnswersMidnight()
    {
        auto out = kitPickersStart(showElegantDatePicker(window_.get(), QDateTime(QDate(2025, 3, 20), QTime(16, 45)), "Pick a date"));
        QWidget* top = kitPickersTop(window_.get());
        QVERIFY(!top->findChild<ElegantDropdownPill*>());
        auto* calendar = top->findChild<PickerMonthCalendar*>();
        testing_kit::click(calendar->dayButton(QDate(2025, 3, 4)));
        QVERIFY(testing_kit::clickChild(top, "ElegantDatePickerDone"));
        QTRY_VERIFY(out->done);
        QCOMPARE(*out->value, QDateTime(QDate(2025, 3, 4), QTime(0, 0)));
    }

    // Days outside first/last are untappable; the initial day stays; "Today" selects today even outside.
    void rangeBoundsAndToday()
    {
        ElegantDatePickerOptions options;
        options.firstDate = QDate(2025, 4, 10);
        options.lastDate = QDate(2025, 4, 20);
        auto out = kitPickersStart(showElegantDatePicker(window_.get(), QDateTime(QDate(2025, 4, 25), QTime(0, 0)), "Expected close", options));
        QWidget* top = kitPickersTop(window_.get());
        auto* calendar = top->findChild<PickerMonthCalendar*>();
        auto* dialog = top->findChild<ElegantDatePickerDialog*>();
        QCOMPARE(calendar->shownMonth(), QDate(2025, 4, 1));
        QVERIFY(!calendar->isDayEnabled(QDate(2025, 4, 9)));
        QVERIFY(calendar->isDayEnabled(QDate(2025, 4, 10)));
        QVERIFY(!calendar->isDayEnabled(QDate(2025, 4, 21)));
        testing_kit::click(calendar->dayButton(QDate(2025, 4, 5)));
        QCOMPARE(dialog->selected(), QDate(2025, 4, 25));
        testing_kit::click(calendar->todayButton());
        QCOMPARE(dialog->selected(), QDate(2025, 3, 12));
        QCOMPARE(calendar->shownMonth(), QDate(2025, 3, 1));
        QVERIFY(testing_kit::clickChild(top, "ElegantDatePickerDone"));
        QTRY_VERIFY(out->done);
        QCOMPARE(out->value->date(), QDate(2025, 3, 12));
    }

    // A caller's zone is plain text; otherwise the pill lists the local label first, and a choice
    // changes only the text shown.
    void zoneLine()
    {
        ElegantDatePickerOptions fixed;
        fixed.withTime = true;
        fixed.zoneLabel = QStringLiteral("IST · Asia/Kolkata (UTC+05:30)");
        auto first = kitPickersStart(showElegantDatePicker(window_.get(), QDateTime(QDate(2025, 3, 20), QTime(9, 0)), "When should this fire?", fixed));
        QWidget* top = kitPickersTop(window_.get());
        QVERIFY(!top->findChild<ElegantDropdownPill*>("ElegantDatePickerZone"));
        QCOMPARE(top->findChild<QLabel*>("ElegantDatePickerZoneText")->text(), *fixed.zoneLabel);
        OverlayHost::of(window_.get())->dismissTop();
        QTRY_VERIFY(first->done);
        QVERIFY(!first->value.has_value());

        ElegantDatePickerOptions options;
        options.withTime = true;
        const QDateTime initial(QDate(2025, 3, 20), QTime(9, 0), Qt::UTC);
        auto out = kitPickersStart(showElegantDatePicker(window_.get(), initial, "Started on", options));
        top = kitPickersTop(window_.get());
        auto* zone = top->findChild<ElegantDropdownPill*>("ElegantDatePickerZone");
        QCOMPARE(zone->text(), QStringLiteral("Test Standard Time (UTC+02:00)"));
        testing_kit::click(zone);
        ElegantListPicker* list = nullptr;
        QTRY_VERIFY((list = kitPickersList(window_.get())) != nullptr);
        QCOMPARE(list->title(), QStringLiteral("Time zone"));
        QCOMPARE(kitPickersRowTitles(list), elegantZoneOptions("Test Standard Time (UTC+02:00)"));
        QCOMPARE(kitPickersMarked(list), QStringList { "Test Standard Time (UTC+02:00)" });
        OverlayHost::of(window_.get())->dismissTop();
        QTRY_VERIFY(kitPickersList(window_.get()) == nullptr);

        const QString dubai = QString::fromUtf8("GST \u00B7 Asia/Dubai (UTC+04:00)");
        datePickerChoose(window_.get(), zone, dubai);
        QTRY_COMPARE(zone->text(), dubai);
        QVERIFY(testing_kit::clickChild(top, "ElegantDatePickerDone"));
        QTRY_VERIFY(out->done);
        QCOMPARE(*out->value, initial);
    }

    // Zone options: ten, or nine when the local label equals a fixed entry; first occurrence kept.
    void zoneOptions()
    {
        const QStringList ten = elegantZoneOptions("Somewhere (UTC+03:00)");
        QCOMPARE(ten.size(), 10);
        QCOMPARE(ten.first(), QStringLiteral("Somewhere (UTC+03:00)"));
        QCOMPARE(ten[2], QString::fromUtf8("IST \u00B7 Asia/Kolkata (UTC+05:30)"));
        QCOMPARE(ten.last(), QString::fromUtf8("AEST \u00B7 Australia/Sydney (UTC+10:00)"));
        const QStringList nine = elegantZoneOptions("UTC (UTC+00:00)");
        QCOMPARE(nine.size(), 9);
        QCOMPARE(nine.first(), QStringLiteral("UTC (UTC+00:00)"));
        QCOMPARE(nine[1], QString::fromUtf8("IST \u00B7 Asia/Kolkata (UTC+05:30)"));
    }

    // The local label: system name, then the offset with its sign and two-digit fields.
    void localZoneLabel_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("offset");
        QTest::newRow("kolkata") << QByteArray("Asia/Kolkata") << "(UTC+05:30)";
        QTest::newRow("st-johns-winter") << QByteArray("America/St_Johns") << "(UTC-03:30)";
        QTest::newRow("utc") << QByteArray("UTC") << "(UTC+00:00)";
    }
    void localZoneLabel()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, offset);
        const QTimeZone tz(zone);
        const QDateTime at(QDate(2025, 1, 15), QTime(12, 0), Qt::UTC);
        const QString label = elegantLocalZoneLabel(tz, at);
        QCOMPARE(label, tz.displayName(at, QTimeZone::LongName) + QLatin1Char(' ') + offset);
    }

    // "Clear due date" only with onClear; it runs it once and answers nothing.
    void clearButton()
    {
        auto none = kitPickersStart(showElegantDatePicker(window_.get(), QDateTime(QDate(2025, 3, 20), QTime(0, 0)), "Pick a due date"));
        QVERIFY(!kitPickersTop(window_.get())->findChild<QWidget*>("ElegantDatePickerClear"));
        OverlayHost::of(window_.get())->dismissTop();
        QTRY_VERIFY(none->done);

        int cleared = 0;
        ElegantDatePickerOptions options;
        options.onClear = [&cleared] { ++cleared; };
        auto out = kitPickersStart(showElegantDatePicker(window_.get(), QDateTime(QDate(2025, 3, 20), QTime(0, 0)), "Pick a due date", options));
        QCOMPARE(datePickerPresence(), 1);
        QVERIFY(testing_kit::clickChild(kitPickersTop(window_.get()), "ElegantDatePickerClear"));
        QTRY_VERIFY(out->done);
        QCOMPARE(cleared, 1);
        QVERIFY(!out->value.has_value());
        QCOMPARE(datePickerPresence(), 0);
    }

private:
    std::unique_ptr<FakeClock> clock_;
    std::unique_ptr<QWidget> window_;
};

QUENBY_TEST(DatePickerTest)

#include "date_picker_test.moc"
