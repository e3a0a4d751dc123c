#include "test_registry.h"

#include "event_helpers.h"
#include "widget_helpers.h"

#include "theme/ui/elegant/ask/ask_date_field.h"
#include "theme/ui/elegant/fields/time_of_day_field.h"
#include "theme/ui/elegant/pickers/date_time_picker.h"
#include "theme/ui/elegant/question_card/date_time_question.h"
#include "toolkit/widgets/overlay_host.h"
#include "utils/zoned_moment.h"

#include <QLabel>
#include <QTest>

#include <memory>

namespace {

QuestionCardDateTimeV1 dateTimeQuestionSettings(const QString& value, const QString& zone)
{
    QuestionCardDateTimeV1 settings;
    settings.value = value;
    settings.timeZone = zone;
    return settings;
}

ElegantDatePickerDialog* dateTimeQuestionPicker(QWidget* window)
{
    QWidget* top = OverlayHost::of(window)->topContent();
    if (!top)
        return nullptr;
    if (auto* dialog = qobject_cast<ElegantDatePickerDialog*>(top))
        return dialog;
    return top->findChild<ElegantDatePickerDialog*>();
}

} // namespace

class DateTimeQuestionTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> window_;
    QList<std::optional<QString>> reports_;

    DateTimeQuestion* show(const QuestionCardDateTimeV1& settings, bool readOnly = false)
    {
        window_ = std::make_unique<QWidget>();
        reports_.clear();
        auto* view = new DateTimeQuestion(QString(), settings, readOnly, true,
                                          [this](std::optional<QString> iso) { reports_.append(iso); }, window_.get());
        view->setGeometry(0, 0, 560, 420);
        testing_kit::showAt(window_.get(), QSize(600, 460));
        return view;
    }

private slots:
    void init() { ZonedMoment::setDeviceZone(QTimeZone("Europe/London")); }
    void cleanup()
    {
        window_.reset();
        ZonedMoment::setDeviceZone(std::nullopt);
    }

    // A value without an offset is New York's wall clock; the first report after the first frame carries
    // the zone's offset, and the device's clock is named because London differs.
    void wallClockValueReportsTheZonesOffset()
    {
        auto* view = show(dateTimeQuestionSettings(QStringLiteral("2025-03-04T15:05:00"), QStringLiteral("America/New_York")));
        QTRY_COMPARE(reports_.size(), 1);
        QCOMPARE(reports_.first(), std::optional<QString>(QStringLiteral("2025-03-04T15:05:00-05:00")));
        QCOMPARE(view->headline()->text(), QStringLiteral("Tuesday, 4 March 2025 at 3:05 PM"));
        QCOMPARE(view->zoneLine()->text(),
                 QStringLiteral("Shown in EST (America/New York). That's 8:05 PM on this device's clock."));
        QCOMPARE(view->dateField()->label(), QStringLiteral("Tue, 4 Mar 2025"));
        QVERIFY(view->timeRow()->isVisible());
        QCOMPARE(view->timeField()->params().hour, 15);
        QCOMPARE(view->timeField()->params().minute, 5);
        testing_kit::drainEvents();
        QCOMPARE(reports_.size(), 1);
    }

    void zoneLines_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("zone");
        QTest::addColumn<bool>("dateOnly");
        QTest::addColumn<QString>("line");
        QTest::newRow("device on another day") << "2025-03-04T22:30:00" << "America/New_York" << false
                                               << "Shown in EST (America/New York). That's 3:30 AM on Wed, 5 Mar on this device's clock.";
        QTest::newRow("same offset as the device") << "2025-03-04T22:30:00" << "Europe/Lisbon" << false
                                                  << "Shown in WET (Europe/Lisbon).";
        QTest::newRow("unknown zone") << "2025-03-04T22:30:00Z" << "Nowhere/Else" << false
                                     << "Shown in UTC. I didn't recognise the time zone I was given.";
        QTest::newRow("date only") << "2025-03-04" << "Asia/Tokyo" << true
                                  << "Shown in JST (Asia/Tokyo). That's Mon, 3 Mar on this device's clock.";
    }
    void zoneLines()
    {
        QFETCH(QString, value);
        QFETCH(QString, zone);
        QFETCH(bool, dateOnly);
        QFETCH(QString, line);
        auto settings = dateTimeQuestionSettings(value, zone);
        settings.dateOnly = dateOnly;
        auto* view = show(settings);
        QCOMPARE(view->zoneLine()->text(), line);
        QCOMPARE(view->timeRow()->isVisible(), !dateOnly);
    }

    // Before `min` the note asks for a later moment and nothing is reported; moving the hour back inside
    // reports the moment again. A bound itself is inside.
    void boundsNoteBlocksTheReport()
    {
        auto settings = dateTimeQuestionSettings(QStringLiteral("2025-03-04T09:00:00"), QStringLiteral("America/New_York"));
        settings.min = QStringLiteral("2025-03-04T15:05:00-05:00");
        settings.max = QStringLiteral("2025-03-06T18:00:00");
        auto* view = show(settings);
        QTRY_COMPARE(reports_.size(), 1);
        QCOMPARE(reports_.last(), std::nullopt);
        QVERIFY(view->noteLabel()->isVisible());
        QCOMPARE(view->noteLabel()->text(), QStringLiteral("Pick a time after Tue, 4 Mar 2025 at 3:05 PM."));

        view->setHour(16);
        QCOMPARE(reports_.last(), std::optional<QString>(QStringLiteral("2025-03-04T16:00:00-05:00")));
        QVERIFY(!view->noteLabel()->isVisible());
        view->setHour(15);
        view->setMinute(5);
        QCOMPARE(reports_.last(), std::optional<QString>(QStringLiteral("2025-03-04T15:05:00-05:00")));
        view->setMinute(4);
        QCOMPARE(reports_.last(), std::nullopt);

        view->applyPickedDate(QDate(2025, 3, 7));
        QCOMPARE(reports_.last(), std::nullopt);
        QCOMPARE(view->noteLabel()->text(), QStringLiteral("Pick a time before Thu, 6 Mar 2025 at 6:00 PM."));
    }

    void dateOnlyNoteUsesTheWordDate()
    {
        auto settings = dateTimeQuestionSettings(QStringLiteral("2025-03-01"), QStringLiteral("Europe/Paris"));
        settings.dateOnly = true;
        settings.min = QStringLiteral("2025-03-04");
        auto* view = show(settings);
        QCOMPARE(view->boundsNote(), std::optional<QString>(QStringLiteral("Pick a date after Tue, 4 Mar 2025.")));
        QCOMPARE(view->headline()->text(), QStringLiteral("Saturday, 1 March 2025"));
    }

    // The picker opens on a day it offers: a value before `min` opens on the first selectable day.
    void pickerOpensWithinTheBounds()
    {
        auto settings = dateTimeQuestionSettings(QStringLiteral("2025-03-01T09:00:00"), QStringLiteral("America/New_York"));
        settings.min = QStringLiteral("2025-03-04T08:00:00");
        settings.max = QStringLiteral("2025-03-10T08:00:00");
        auto* view = show(settings);
        const auto bounds = view->pickerBounds();
        QVERIFY(bounds);
        QCOMPARE(bounds->initial, QDate(2025, 3, 4));
        QCOMPARE(bounds->first, std::optional<QDate>(QDate(2025, 3, 4)));
        QCOMPARE(bounds->last, std::optional<QDate>(QDate(2025, 3, 10)));

        testing_kit::click(view->dateField());
        ElegantDatePickerDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = dateTimeQuestionPicker(window_.get())) != nullptr);
        QCOMPARE(dialog->selected(), QDate(2025, 3, 4));
        QVERIFY(testing_kit::clickChild(dialog, QStringLiteral("ElegantDatePickerDone")));
        QTRY_COMPARE(reports_.last(), std::optional<QString>(QStringLiteral("2025-03-04T09:00:00-05:00")));

        settings.value = QStringLiteral("2025-03-20T09:00:00");
        view->setSettings(settings);
        QCOMPARE(view->pickerBounds()->initial, QDate(2025, 3, 10));
    }

    void readOnlyAndUnreadable()
    {
        auto* view = show(dateTimeQuestionSettings(QStringLiteral("2025-03-04T09:00:00"), QStringLiteral("Europe/Paris")), true);
        QVERIFY(!view->dateField()->params().enabled);
        QVERIFY(!view->timeField()->params().enabled);
        testing_kit::click(view->dateField());
        testing_kit::drainEvents();
        QVERIFY(!dateTimeQuestionPicker(window_.get()));

        auto* unreadable = show(dateTimeQuestionSettings(QStringLiteral("next week"), QStringLiteral("Europe/Paris")));
        QVERIFY(unreadable->unreadableLabel()->isVisible());
        QVERIFY(!unreadable->dateField()->isVisible());
        QTRY_COMPARE(reports_.size(), 1);
        QCOMPARE(reports_.first(), std::nullopt);
    }

    // Another value reloads and reports; the same value and zone keep the user's pick.
    void newSpecReloadsOnlyOnAnotherValue()
    {
        auto settings = dateTimeQuestionSettings(QStringLiteral("2025-03-04T09:00:00"), QStringLiteral("Europe/Paris"));
        auto* view = show(settings);
        QTRY_COMPARE(reports_.size(), 1);
        view->setHour(11);
        settings.hint = QStringLiteral("Mornings are best");
        view->setSettings(settings);
        QCOMPARE(view->value()->toIso8601(), QStringLiteral("2025-03-04T11:00:00+01:00"));
        QVERIFY(view->hintLabel()->isVisible());
        testing_kit::drainEvents();
        QCOMPARE(reports_.size(), 2);

        settings.timeZone = QStringLiteral("Asia/Kolkata");
        view->setSettings(settings);
        QTRY_COMPARE(reports_.size(), 3);
        QCOMPARE(reports_.last(), std::optional<QString>(QStringLiteral("2025-03-04T09:00:00+05:30")));
    }
};

QUENBY_TEST(DateTimeQuestionTest)

#include "date_time_question_test.moc"
