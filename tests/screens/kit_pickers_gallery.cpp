#include "event_helpers.h"
#include "test_registry.h"

#include "widget_helpers.h"

#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/pickers/date_time_picker.h"
#include "theme/ui/elegant/pickers/list_picker.h"
#include "theme/ui/elegant/fields/range_control.h"
#include "theme/ui/elegant/pickers/picker_month_calendar.h"
#include "toolkit/fake_clock.h"
#include "toolkit/widgets/overlay_host.h"

#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

class PickersGalleryPage : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), AppTheme::bg(this));
    }
};

} // namespace

// With QUENBY_SHOTS_DIR set, saves the pickers and the range control in both themes.
class PickersGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        clock_ = std::make_unique<FakeClock>(QDateTime(QDate(2025, 3, 12), QTime(10, 0), Qt::UTC));
        setElegantPickerClock(clock_.get());
    }
    void cleanupTestCase()
    {
        ActiveTheme::instance().setDark(false, false);
        setElegantPickerClock(nullptr);
    }

    void shots_data()
    {
        QTest::addColumn<QString>("name");
        for (const char* name : { "list_picker", "date_picker", "date_time_picker", "range_control" })
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void shots()
    {
        QFETCH(QString, name);
        if (qEnvironmentVariableIsEmpty("QUENBY_SHOTS_DIR"))
            QSKIP("QUENBY_SHOTS_DIR is not set");
        for (const bool dark : { false, true }) {
            ActiveTheme::instance().setDark(dark, false);
            PickersGalleryPage page;
            auto* column = new QVBoxLayout(&page);
            column->setContentsMargins(24, 24, 24, 24);
            ElegantRangeControl* range = nullptr;
            if (name == "range_control") {
                ElegantRangeControlParams params;
                params.options = { { "today", "Today" }, { "week", "This week" }, { "month", "This month" } };
                params.customRange = ElegantDateRange { QDate(2025, 2, 24), QDate(2025, 3, 6) };
                range = new ElegantRangeControl(params);
                column->addWidget(range, 0, Qt::AlignRight | Qt::AlignTop);
                ElegantRangeControlParams plain;
                plain.options = params.options;
                plain.value = "week";
                column->addWidget(new ElegantRangeControl(plain), 0, Qt::AlignRight | Qt::AlignTop);
                column->addStretch(1);
            }
            QVERIFY(testing_kit::showAt(&page, QSize(1000, 760)));
            if (name == "list_picker") {
                QList<ElegantPickerItem<QString>> items;
                for (const char* zone : { "India (IST)", "US Pacific (PST/PDT)", "US Eastern (EST/EDT)", "UK (GMT/BST)", "UTC" })
                    items.append({ QString::fromLatin1(zone), QString::fromLatin1(zone) });
                showElegantPicker<QString>(&page, QStringLiteral("UK (GMT/BST)"), items, "Time zone");
            } else if (name == "date_picker") {
                ElegantDatePickerOptions options;
                options.onClear = [] { };
                options.firstDate = QDate(2025, 3, 5);
                showElegantDatePicker(&page, QDateTime(QDate(2025, 3, 20), QTime(0, 0)), "Pick a due date", options);
            } else if (name == "date_time_picker") {
                ElegantDatePickerOptions options;
                options.withTime = true;
                showElegantDatePicker(&page, QDateTime(QDate(2025, 3, 20), QTime(14, 35)), "When should this fire?", options);
            } else if (range) {
                range->openCalendar();
                QTRY_VERIFY(range->openCalendarView());
                range->openCalendarView()->tapDay(QDate(2025, 3, 3));
            }
            testing_kit::settleAnimations();
            testing_kit::saveShot(&page, QStringLiteral("pickers_") + name + (dark ? QStringLiteral("_dark") : QStringLiteral("_light")));
            while (OverlayHost::of(&page)->dismissTop()) { }
            QCoreApplication::processEvents();
        }
    }

private:
    std::unique_ptr<FakeClock> clock_;
};

QUENBY_TEST(PickersGalleryTest)

#include "kit_pickers_gallery.moc"
