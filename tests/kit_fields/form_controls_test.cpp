#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "theme/color_math.h"
#include "theme/ui/elegant/fields/elegant_checkbox.h"
#include "theme/ui/elegant/buttons/elegant_dropdown_button.h"
#include "theme/ui/elegant/fields/elegant_radio_row.h"
#include "theme/ui/elegant/fields/elegant_segmented_control.h"
#include "theme/ui/elegant/fields/elegant_select.h"
#include "theme/ui/elegant/dialogs/popup_menu.h"
#include "theme/ui/elegant/lists/elegant_setting_row.h"
#include "theme/ui/elegant/fields/elegant_switch.h"
#include "theme/ui/elegant/fields/time_of_day_field.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "toolkit/widgets/overlay_host.h"

#include <QAccessible>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

class FormControlsTest : public QObject {
    Q_OBJECT
private slots:
    void init() { ActiveTheme::instance().setDark(false, false); }

    void switchReportsTheOppositeAndDisabledReportsNothing()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        QList<bool> reports;
        ElegantSwitchParams on;
        on.value = true;
        on.label = QStringLiteral("Send me a weekly digest");
        on.onChanged = [&reports](bool v) { reports << v; };
        auto* sw = new ElegantSwitch(on, &window);
        ElegantSwitchParams off = on;
        off.enabled = false;
        auto* disabled = new ElegantSwitch(off, &window);
        layout->addWidget(sw);
        layout->addWidget(disabled);
        QVERIFY(testing_kit::showAt(&window, QSize(400, 200)));
        QCOMPARE(sw->height(), 40);
        QCOMPARE(sw->trackRect().size(), QSizeF(44, 24));
        QCOMPARE(sw->knobRect().left() - sw->trackRect().left(), 23.0);
        QCOMPARE(sw->trackColor(), AppTheme::switchOn(sw));
        testing_kit::click(sw, QPoint(sw->width() - 4, 20));   // on the label
        QCOMPARE(reports, QList<bool> { false });
        testing_kit::click(disabled);
        QCOMPARE(reports.size(), 1);
        QCOMPARE(static_cast<QGraphicsOpacityEffect*>(disabled->graphicsEffect())->opacity(), 0.5);
    }

    void segmentWidths_data()
    {
        QTest::addColumn<bool>("dense");
        QTest::addColumn<qreal>("box");
        QTest::addColumn<qreal>("track");
        QTest::newRow("regular") << false << 32.8 << 40.8;
        QTest::newRow("dense") << true << 23.6 << 31.6;
    }
    void segmentWidths()
    {
        QFETCH(bool, dense);
        QFETCH(qreal, box);
        QFETCH(qreal, track);
        QVERIFY(qAbs(ElegantSegmentedControl::boxHeight(dense) - box) < 1e-9);
        QVERIFY(qAbs(ElegantSegmentedControl::trackHeight(dense) - track) < 1e-9);
    }

    void segmentsShareTheWidestLabelAndShrinkToFit()
    {
        const QStringList labels { "Today", "This week", "This month" };
        const qreal natural = ElegantSegmentedControl::naturalSegmentWidth(labels, false);
        const qreal widest = ElegantSegmentedControl::naturalSegmentWidth({ "This month" }, false);
        QCOMPARE(natural, widest);
        QVERIFY(natural > ElegantSegmentedControl::naturalSegmentWidth({ "Today" }, false));
        QCOMPARE(ElegantSegmentedControl::fittedSegmentWidth(natural, 3, std::nullopt), natural);
        QCOMPARE(ElegantSegmentedControl::fittedSegmentWidth(natural, 3, 1000.0), natural);
        QCOMPARE(ElegantSegmentedControl::fittedSegmentWidth(natural, 3, 158.0), 50.0);
        QCOMPARE(ElegantSegmentedControl::fittedSegmentWidth(natural, 3, 4.0), 0.0);
        // The bold label plus 20 on each side.
        ElegantSegmentedControlParams p;
        for (const QString& label : labels)
            p.options.append({ label, label, true });
        ElegantSegmentedControl control(p);
        QVERIFY(control.sizeHint().width() >= int(natural * 3 + 8));
    }

    void segmentedTapsAndNoMatch()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        QVariantList taps;
        ElegantSegmentedControlParams p;
        p.options = { { 1, "Day", true }, { 2, "Week", true }, { 3, "Month", false } };
        p.value = 2;
        p.onChanged = [&taps](const QVariant& v) { taps << v; };
        auto* control = new ElegantSegmentedControl(p, &window);
        layout->addWidget(control, 0, Qt::AlignLeft);
        QVERIFY(testing_kit::showAt(&window, QSize(400, 100)));
        QCOMPARE(control->selectedIndex(), 1);
        const auto centre = [control](int i) { return control->segmentRect(i).center().toPoint(); };
        testing_kit::click(control, centre(1));
        testing_kit::click(control, centre(0));
        testing_kit::click(control, centre(2));
        QCOMPARE(taps, (QVariantList { 2, 1 }));   // the selected one again; the disabled one not

        QAccessibleInterface* week = QAccessible::queryAccessibleInterface(control->segmentWidget(1));
        QVERIFY(week);
        QCOMPARE(week->text(QAccessible::Name), QStringLiteral("Week"));
        QVERIFY(week->state().selected);
        QVERIFY(QAccessible::queryAccessibleInterface(control->segmentWidget(2))->state().disabled);

        p.value = 9;
        control->setParams(p);
        QCOMPARE(control->selectedIndex(), -1);
        QVERIFY(control->thumbRect().isEmpty());
    }

    void segmentBarParts()
    {
        QList<ElegantBarSegment> none { { 0, ElegantBarTone::ink, "positive" }, { -2, ElegantBarTone::negative, "negative" } };
        ElegantSegmentBar empty(none);
        QVERIFY(empty.shownSegments().isEmpty());
        QCOMPARE(empty.sizeHint(), QSize(0, 0));

        QList<ElegantBarSegment> mood { { 3, ElegantBarTone::ink, "positive" }, { 0, ElegantBarTone::inkSoft, "neutral" },
                                        { 1, ElegantBarTone::negative, "negative" } };
        ElegantSegmentBar bar(mood);
        const QList<QRectF> rects = ElegantSegmentBar::partRects(bar.shownSegments(), 202, 6);
        QCOMPARE(rects.size(), 2);
        QCOMPARE(rects[0].width(), 150.0);
        QCOMPARE(rects[1].width(), 50.0);
        QCOMPARE(rects[1].left(), 152.0);
        QCOMPARE(bar.accessibleName(), QStringLiteral("3 positive, 1 negative"));
    }

    void dropdownKeepsItsChevronAndElides()
    {
        QWidget window;
        ElegantDropdownButtonParams p;
        p.anchorKey = "feed";
        p.label = QStringLiteral("Feed: ");
        p.text = QStringLiteral("Everything the assistant found across all of your accounts");
        int taps = 0;
        p.onTap = [&taps] { ++taps; };
        auto* button = new ElegantDropdownButton(p, &window);
        button->setGeometry(0, 0, 180, 40);
        QVERIFY(testing_kit::showAt(&window, QSize(200, 60)));
        QVERIFY(button->shownText().endsWith(QChar(0x2026)));
        QVERIFY(button->chevronRect().right() <= button->width() - 12 + 0.01);
        QCOMPARE(button->objectName(), QStringLiteral("feed"));
        testing_kit::click(button);
        QCOMPARE(taps, 1);
    }

    void radioRowDescriptionAndDisabled()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        int taps = 0;
        ElegantRadioRowParams p;
        p.label = QStringLiteral("Ask me first");
        p.description = QStringLiteral("   ");
        p.selected = true;
        p.onTap = [&taps] { ++taps; };
        auto* row = new ElegantRadioRow(p, &window);
        ElegantRadioRowParams off = p;
        off.enabled = false;
        off.description = QStringLiteral("  Only for drafts ");
        off.checkbox = true;
        auto* disabled = new ElegantRadioRow(off, &window);
        layout->addWidget(row);
        layout->addWidget(disabled);
        QVERIFY(testing_kit::showAt(&window, QSize(400, 200)));
        QVERIFY(!row->shownDescription());
        QVERIFY(!row->descriptionWidget()->isVisible());
        QCOMPARE(row->labelWidget()->font().weight(), QFont::DemiBold);
        testing_kit::click(row);
        QCOMPARE(taps, 1);
        testing_kit::click(disabled);
        QCOMPARE(taps, 1);
        QCOMPARE(static_cast<QGraphicsOpacityEffect*>(disabled->graphicsEffect())->opacity(), 0.5);
        // The check-box form shows the kit's checkbox in a 24 box; it takes neither pointer nor focus.
        auto* box = disabled->mark()->findChild<ElegantCheckbox*>();
        QVERIFY(box && box->isVisible());
        QCOMPARE(disabled->mark()->size(), QSize(24, 24));
        QVERIFY(box->params().value);
        QCOMPARE(box->opacity(), 1.0);
        QCOMPARE(box->focusPolicy(), Qt::NoFocus);
        QVERIFY(!row->mark()->findChild<ElegantCheckbox*>()->isVisible());

        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(disabled);
        QCOMPARE(a->role(), QAccessible::CheckBox);
        QVERIFY(a->state().disabled);
        QVERIFY(a->state().checked);
        QCOMPARE(a->childCount(), 0);
        QCOMPARE(a->text(QAccessible::Name), QStringLiteral("Ask me first. Only for drafts"));
        QAccessibleInterface* radio = QAccessible::queryAccessibleInterface(row);
        QCOMPARE(radio->role(), QAccessible::RadioButton);
        QVERIFY(!radio->state().disabled);

        // A toned row colours its label.
        ElegantRadioRowParams toned = p;
        toned.toneColor = [](const QWidget*) { return QColor::fromRgba(0xFFD9534F); };
        row->setParams(toned);
        QCOMPARE(row->labelColor(), QColor::fromRgba(0xFFD9534F));
    }

    void settingRowWithAndWithoutControl()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        int taps = 0;
        ElegantSettingRowParams plain;
        plain.icon = QChar(0xE0F9);
        plain.title = QStringLiteral("Time zone");
        plain.value = QStringLiteral("Europe/Dublin");
        plain.description = QStringLiteral("Used for every time you see");
        plain.onTap = [&taps] { ++taps; };
        auto* row = new ElegantSettingRow(plain, &window);
        ElegantSettingRowParams withControl = plain;
        withControl.control = new ElegantSwitch(ElegantSwitchParams {});
        auto* controlled = new ElegantSettingRow(withControl, &window);
        layout->addWidget(row);
        layout->addWidget(controlled);
        QVERIFY(testing_kit::showAt(&window, QSize(420, 320)));
        QVERIFY(row->hasChevron());
        QVERIFY(row->valueWidget());
        testing_kit::click(row->card(), QPoint(8, 8));
        QCOMPARE(taps, 1);
        QVERIFY(!controlled->hasChevron());
        QVERIFY(!controlled->valueWidget());
        QVERIFY(!controlled->card()->params().onTap);
        testing_kit::click(controlled->card(), QPoint(8, 8));
        QCOMPARE(taps, 1);
        QVERIFY(controlled->params().control->isVisible());
    }

    void statsRowGivesEqualThirds()
    {
        const QList<QRectF> rects = ElegantStatsRow::slotRects(3, 316, 40);
        QCOMPARE(rects.size(), 3);
        for (const QRectF& r : rects)
            QCOMPARE(r.width(), 100.0);
        QCOMPARE(rects[2].left(), 216.0);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* row = new ElegantStatsRow({ new QLabel("a"), new QLabel("bbbbbbbbbbbb"), new QLabel("c") }, &window);
        layout->addWidget(row);
        QVERIFY(testing_kit::showAt(&window, QSize(316, 60)));
        for (const auto& child : row->children())
            QCOMPARE(child->width(), 100);
    }

    void timeOfDayChoices_data()
    {
        QTest::addColumn<int>("hour");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("reported");
        QTest::newRow("00:07 choose PM reports 12") << 0 << "pm" << 12;
        QTest::newRow("12:30 choose AM reports 0") << 12 << "am" << 0;
        QTest::newRow("12:30 choose hour 3 reports 15") << 12 << "3" << 15;
        QTest::newRow("09:00 choose hour 12 reports 0") << 9 << "12" << 0;
        QTest::newRow("23:00 choose AM reports 11") << 23 << "am" << 11;
    }
    void timeOfDayChoices()
    {
        QFETCH(int, hour);
        QFETCH(QString, action);
        QFETCH(int, reported);
        QList<int> hours;
        TimeOfDayFieldParams p;
        p.hour = hour;
        p.onHourChanged = [&hours](int h) { hours << h; };
        TimeOfDayField field(p);
        if (action == "am" || action == "pm")
            field.chooseMeridiem(action == "pm");
        else
            field.chooseHour(action.toInt());
        QCOMPARE(hours, QList<int> { reported });
    }

    void timeOfDayShowsTheTimeAndOpensItsLists()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        QList<int> hours;
        QList<int> minutes;
        TimeOfDayFieldParams p;
        p.hour = 0;
        p.minute = 7;
        p.onHourChanged = [&hours](int h) { hours << h; };
        p.onMinuteChanged = [&minutes](int m) { minutes << m; };
        auto* field = new TimeOfDayField(p, &window);
        layout->addWidget(field);
        layout->addStretch();
        QVERIFY(testing_kit::showAt(&window, QSize(400, 400)));
        QCOMPARE(field->hourSelect()->trigger()->params().text, QStringLiteral("12"));
        QCOMPARE(field->minuteSelect()->trigger()->params().text, QStringLiteral("07"));
        QCOMPARE(field->minuteSelect()->trigger()->params().height, 32.0);
        QCOMPARE(field->hourSelect()->params().menuWidth, 120.0);
        QCOMPARE(field->meridiem()->selectedIndex(), 0);
        const QList<int> options = TimeOfDayField::minuteOptions(7);
        QCOMPARE(options.indexOf(7), options.indexOf(5) + 1);
        QCOMPARE(options.indexOf(10), options.indexOf(7) + 1);

        // PM through the segmented control, then a minute from the list.
        ElegantSegmentedControl* meridiem = field->meridiem();
        testing_kit::click(meridiem, meridiem->segmentRect(1).center().toPoint());
        QCOMPARE(hours, QList<int> { 12 });
        testing_kit::click(field->minuteSelect()->trigger());
        OverlayHost* host = OverlayHost::of(&window);
        QTRY_COMPARE(host->overlayCount(), 1);
        ElegantPopupMenu* menu = field->minuteSelect()->menuHandle().menu();
        QVERIFY(menu);
        QVERIFY(menu->isTicked(options.indexOf(7)));
        QWidget* choice = nullptr;
        QTRY_VERIFY((choice = menu->rowFor(options.indexOf(15))) && choice->isVisible());
        testing_kit::click(choice);
        QTRY_COMPARE(minutes, QList<int> { 15 });
        QTRY_COMPARE(host->overlayCount(), 0);

        // Disabled: nothing opens and nothing is reported.
        p.enabled = false;
        field->setParams(p);
        testing_kit::click(field->hourSelect()->trigger());
        testing_kit::click(meridiem, meridiem->segmentRect(0).center().toPoint());
        QCOMPARE(host->overlayCount(), 0);
        QCOMPARE(hours.size(), 1);
        QCOMPARE(field->hourSelect()->trigger()->params().opacity, 0.5);
    }
};
QUENBY_TEST(FormControlsTest)

#include "form_controls_test.moc"
