// Every pressable control of the kit works from the keyboard: Tab reaches it with the focus ring showing,
// Space and Enter press it (its own callback or signal runs), assistive technology reads a name, and in
// a group (rating marks, calendar days, icon tiles, picker rows) the arrow keys move the focus while the
// group takes a single Tab stop.
#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/pressable_widget.h"
#include "theme/ui/elegant/fields/elegant_checkbox.h"
#include "theme/ui/elegant/fields/elegant_switch.h"
#include "theme/ui/elegant/fields/rating_marks.h"
#include "theme/ui/elegant/figures/stat_tile.h"
#include "theme/ui/elegant/figures/value_chip.h"
#include "theme/ui/elegant/lists/page_table_parts.h"
#include "theme/ui/elegant/lists/sortable_table.h"
#include "theme/ui/elegant/pickers/date_time_picker.h"
#include "theme/ui/elegant/pickers/elegant_image_tile_choice.h"
#include "theme/ui/elegant/pickers/icon_grid.h"
#include "theme/ui/elegant/pickers/list_picker.h"
#include "theme/ui/elegant/pickers/picker_month_calendar.h"
#include "theme/ui/elegant/pickers/range_calendar.h"
#include "theme/pressable_area.h"
#include "theme/ui/elegant/surfaces/elegant_accordion.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/fennwick_card.h"
#include "theme/ui/elegant/surfaces/page_intro_card.h"
#include "theme/ui/environment/view_environment_scaffold.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace {

// One control in a window after a text field the focus starts from.
struct KeyFixture {
    std::unique_ptr<QWidget> window;
    QWidget* control = nullptr;         // where Tab lands
    std::function<int()> presses;       // how often the control's own action ran
    QWidget* next = nullptr;            // groups: where `nextKey` moves the focus from `control`
    Qt::Key nextKey = Qt::Key_Right;    // and the opposite key moves it back
    QList<QWidget*> group;              // groups: all members (Tab leaves them in one step)
};

// A window holding a text field, then `content`, then another text field.
std::unique_ptr<QWidget> keyWindow(QWidget* content)
{
    auto window = std::make_unique<QWidget>();
    auto* column = new QVBoxLayout(window.get());
    auto* before = new QLineEdit;
    before->setObjectName(QStringLiteral("before"));
    column->addWidget(before);
    column->addWidget(content);
    column->addWidget(new QLineEdit);
    column->addStretch(1);
    return window;
}

KeyFixture keyFixture(QWidget* content, QWidget* control, std::shared_ptr<int> count)
{
    KeyFixture f;
    f.window = keyWindow(content);
    f.control = control;
    f.presses = [count] { return *count; };
    return f;
}

using KeyBuilder = std::function<KeyFixture()>;

QList<QPair<const char*, KeyBuilder>> keyControls()
{
    QList<QPair<const char*, KeyBuilder>> rows;
    rows.append({ "checkbox", [] {
        auto count = std::make_shared<int>(0);
        auto* box = new ElegantCheckbox({ false, [count](bool) { ++*count; }, QStringLiteral("Accept the terms") });
        return keyFixture(box, box, count);
    } });
    rows.append({ "switch", [] {
        auto count = std::make_shared<int>(0);
        auto* toggle = new ElegantSwitch({ false, [count](bool) { ++*count; }, QStringLiteral("Notifications"), true });
        return keyFixture(toggle, toggle, count);
    } });
    rows.append({ "rating marks", [] {
        auto count = std::make_shared<int>(0);
        ElegantRatingMarksParams params;
        params.count = 5;
        params.onChanged = [count](int) { ++*count; };
        auto* marks = new ElegantRatingMarks(params);
        KeyFixture f = keyFixture(marks, marks->marks()[0], count);
        f.next = marks->marks()[1];
        for (QWidget* mark : marks->marks())
            f.group << mark;
        return f;
    } });
    rows.append({ "compact stat tile", [] {
        auto count = std::make_shared<int>(0);
        auto* tile = new ElegantStatTile({ QStringLiteral("12"), QStringLiteral("Open deals"), ElegantTone::neutral, true,
                                           [count] { ++*count; } });
        return keyFixture(tile, tile, count);
    } });
    rows.append({ "stat tile on a card", [] {
        auto count = std::make_shared<int>(0);
        auto* tile = new ElegantStatTile({ QStringLiteral("4"), QStringLiteral("Overdue"), ElegantTone::neutral, false,
                                           [count] { ++*count; } });
        return keyFixture(tile, tile->card(), count);
    } });
    rows.append({ "value chip", [] {
        auto count = std::make_shared<int>(0);
        DeckValueChipParams params;
        params.icon = QChar(0xE0F9);
        params.value = QStringLiteral("€ 1,200");
        params.onTap = [count] { ++*count; };
        auto* chip = new DeckValueChip(params);
        return keyFixture(chip, chip, count);
    } });
    rows.append({ "icon grid", [] {
        auto count = std::make_shared<int>(0);
        IconGridParams params;
        for (int i = 0; i < 6; ++i)
            params.items << IconGridItem { QStringLiteral("google"), QStringLiteral("Item %1").arg(i), [count] { ++*count; } };
        auto* grid = new IconGrid(params);
        KeyFixture f = keyFixture(grid, grid->tiles()[0], count);
        f.next = grid->tiles()[1];
        f.group = grid->tiles();
        return f;
    } });
    rows.append({ "list picker rows", [] {
        auto count = std::make_shared<int>(0);
        auto* picker = new ElegantListPicker(QStringLiteral("Stage"), { QStringLiteral("Lead"), QStringLiteral("Won"), QStringLiteral("Lost") },
                                             { true, false, false });
        for (ElegantPickerRow* row : picker->rows())
            QObject::connect(row, &ElegantPickerRow::chosen, [count] { ++*count; });
        KeyFixture f = keyFixture(picker, picker->rows()[1], count);
        f.next = picker->rows()[2];
        f.nextKey = Qt::Key_Down;
        f.group = { picker->rows()[1], picker->rows()[2] };
        return f;
    } });
    rows.append({ "month calendar days", [] {
        auto count = std::make_shared<int>(0);
        PickerMonthCalendarParams params;
        params.selected = QDate(2025, 3, 12);
        params.onDateTapped = [count](const QDate&) { ++*count; };
        auto* calendar = new PickerMonthCalendar(params);
        KeyFixture f = keyFixture(calendar, calendar->dayButton(QDate(2025, 3, 12)), count);
        f.next = calendar->dayButton(QDate(2025, 3, 13));
        for (int d = 1; d <= 31; ++d)
            f.group << calendar->dayButton(QDate(2025, 3, d));
        return f;
    } });
    rows.append({ "month calendar arrow", [] {
        auto count = std::make_shared<int>(0);
        PickerMonthCalendarParams params;
        params.selected = QDate(2025, 3, 12);
        params.onMonthShown = [count](const QDate&) { ++*count; };
        auto* calendar = new PickerMonthCalendar(params);
        return keyFixture(calendar, calendar->nextButton(), count);
    } });
    rows.append({ "range calendar days", [] {
        auto picked = std::make_shared<int>(0);
        ElegantRangeCalendarParams params;
        params.firstDate = QDate(2025, 1, 1);
        params.lastDate = QDate(2025, 3, 31);
        params.initialRange = ElegantDateRange { QDate(2025, 3, 4), QDate(2025, 3, 9) };
        params.onPicked = [picked](const ElegantDateRange&) { ++*picked; };
        auto* calendar = new ElegantRangeCalendar(params);
        KeyFixture f;
        f.window = keyWindow(calendar);
        f.control = calendar->dayButton(QDate(2025, 3, 4));
        // The first press marks the start day, the second (on the same day) picks a one-day range.
        f.presses = [calendar, picked] { return (calendar->pendingStart() ? 1 : 0) + *picked; };
        f.next = calendar->dayButton(QDate(2025, 3, 5));
        for (int d = 1; d <= 31; ++d)
            f.group << calendar->dayButton(QDate(2025, 3, d));
        return f;
    } });
    rows.append({ "dropdown pill", [] {
        auto count = std::make_shared<int>(0);
        auto* pill = new ElegantDropdownPill(QStringLiteral("09"), true, [count] { ++*count; });
        return keyFixture(pill, pill, count);
    } });
    rows.append({ "image tile", [] {
        auto count = std::make_shared<int>(0);
        ElegantImageTile tile;
        tile.label = QStringLiteral("Modern");
        auto* view = new ElegantImageTileView(tile, false, [count] { ++*count; });
        view->setMinimumSize(160, 160);
        return keyFixture(view, view, count);
    } });
    rows.append({ "accordion header", [] {
        auto count = std::make_shared<int>(0);
        ElegantAccordionParams params;
        params.onToggle = [count](bool) { ++*count; };
        auto* accordion = new ElegantAccordion(new QLabel(QStringLiteral("Billing")), new QLabel(QStringLiteral("Details")), params);
        return keyFixture(accordion, accordion->findChild<ElegantAccordionHeader*>(), count);
    } });
    rows.append({ "tappable card", [] {
        auto count = std::make_shared<int>(0);
        ElegantCardParams params;
        params.onTap = [count] { ++*count; };
        auto* card = new ElegantCard(params);
        card->setChild(new QLabel(QStringLiteral("Quarterly report")));
        return keyFixture(card, card, count);
    } });
    rows.append({ "list card", [] {
        auto count = std::make_shared<int>(0);
        FennwickCardParams params;
        params.title = QStringLiteral("Acme Ltd");
        params.onTap = [count] { ++*count; };
        auto* card = new FennwickCard(params);
        return keyFixture(card, card, count);
    } });
    rows.append({ "sortable header", [] {
        auto count = std::make_shared<int>(0);
        auto* cell = new ElegantTableHeaderCell(QStringLiteral("Amount"), Qt::AlignLeft, std::nullopt, [count] { ++*count; });
        return keyFixture(cell, cell, count);
    } });
    rows.append({ "table row", [] {
        auto count = std::make_shared<int>(0);
        auto* row = new ElegantInkSurface;
        row->setChild(new QLabel(QStringLiteral("Invoice 1042")), QMargins(8, 8, 8, 8));
        row->setOnTap([count] { ++*count; });
        return keyFixture(row, row, count);
    } });
    rows.append({ "intro dismiss", [] {
        auto count = std::make_shared<int>(0);
        auto* button = new PageIntroDismissButton([count] { ++*count; });
        return keyFixture(button, button, count);
    } });
    rows.append({ "environment chip", [] {
        auto count = std::make_shared<int>(0);
        auto* chip = new EnvironmentRailChip({ QStringLiteral("prod"), QStringLiteral("Production"), QStringLiteral("eu-west") }, false);
        chip->setOnTap([count] { ++*count; });
        return keyFixture(chip, chip, count);
    } });
    return rows;
}

QString keyAccessibleName(QWidget* widget)
{
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(widget);
    return node ? node->text(QAccessible::Name) : QString();
}

// Presses Tab from the focused widget until `target` has the focus (at most `limit` times).
bool keyTabTo(QWidget* target, int limit = 12)
{
    for (int i = 0; i < limit && QApplication::focusWidget() != target; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    return QApplication::focusWidget() == target;
}

} // namespace

class KitKeyboardTest : public QObject {
    Q_OBJECT
private slots:
    void pressableControls_data()
    {
        QTest::addColumn<int>("index");
        const auto rows = keyControls();
        for (int i = 0; i < rows.size(); ++i)
            QTest::newRow(rows[i].first) << i;
    }

    void pressableControls()
    {
        QFETCH(int, index);
        KeyFixture f = keyControls()[index].second();
        QVERIFY(f.control);
        QVERIFY(testing_kit::showAt(f.window.get(), QSize(420, 520)));
        f.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));

        auto* before = f.window->findChild<QLineEdit*>(QStringLiteral("before"));
        before->setFocus(Qt::TabFocusReason);
        QVERIFY(keyTabTo(f.control));
        QVERIFY(qobject_cast<QAbstractButton*>(f.control));
        if (auto* pressable = qobject_cast<PressableWidget*>(f.control))
            QVERIFY(pressable->hasVisibleFocus());
        QVERIFY(!keyAccessibleName(f.control).isEmpty());

        QCOMPARE(f.presses(), 0);
        QTest::keyClick(f.control, Qt::Key_Space);
        QCOMPARE(f.presses(), 1);
        QTest::keyClick(f.control, Qt::Key_Return);
        QCOMPARE(f.presses(), 2);
        QTest::keyClick(f.control, Qt::Key_Enter);
        QVERIFY(f.presses() >= 2); // a range picked: the next press starts a new one

        if (!f.next)
            return;
        const Qt::Key back = f.nextKey == Qt::Key_Right ? Qt::Key_Left : Qt::Key_Up;
        QTest::keyClick(QApplication::focusWidget(), f.nextKey);
        QCOMPARE(QApplication::focusWidget(), f.next);
        QTest::keyClick(f.next, back);
        QCOMPARE(QApplication::focusWidget(), f.control);
        // The group is one Tab stop: Tab leaves it, and Shift+Tab comes back to the member last focused.
        QTest::keyClick(f.control, f.nextKey);
        QTest::keyClick(f.next, Qt::Key_Tab);
        QVERIFY(!f.group.contains(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), f.next);
    }

    // The calendar's arrow keys follow the grid: Down goes to the same weekday of the next week, Up back.
    void calendarDownMovesAWeek()
    {
        PickerMonthCalendarParams params;
        params.selected = QDate(2025, 3, 12);
        auto* calendar = new PickerMonthCalendar(params);
        auto window = keyWindow(calendar);
        QVERIFY(testing_kit::showAt(window.get(), QSize(420, 520)));
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        calendar->dayButton(QDate(2025, 3, 12))->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), calendar->dayButton(QDate(2025, 3, 19)));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), calendar->dayButton(QDate(2025, 3, 12)));
    }

    // Days outside the allowed dates are passed over by the arrows and take no press.
    void rangeCalendarSkipsDisabledDays()
    {
        int picked = 0;
        ElegantRangeCalendarParams params;
        params.firstDate = QDate(2025, 3, 1);
        params.lastDate = QDate(2025, 3, 10);
        params.initialRange = ElegantDateRange { QDate(2025, 3, 10), QDate(2025, 3, 10) };
        params.onPicked = [&picked](const ElegantDateRange&) { ++picked; };
        auto* calendar = new ElegantRangeCalendar(params);
        auto window = keyWindow(calendar);
        QVERIFY(testing_kit::showAt(window.get(), QSize(420, 520)));
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        PressableArea* last = calendar->dayButton(QDate(2025, 3, 10));
        last->setFocus(Qt::TabFocusReason);
        QVERIFY(!calendar->dayButton(QDate(2025, 3, 11))->isEnabled());
        QTest::keyClick(last, Qt::Key_Right);
        QVERIFY(QApplication::focusWidget() != calendar->dayButton(QDate(2025, 3, 11)));
        calendar->dayButton(QDate(2025, 3, 11))->click();
        QVERIFY(!calendar->pendingStart());
        QCOMPARE(picked, 0);
    }
};

QUENBY_TEST(KitKeyboardTest)
#include "kit_keyboard_test.moc"
