#include "test_registry.h"
#include "widget_helpers.h"

#include "shell/windows_caption_overlay.h"
#include "shell/windows_menu_buttons.h"
#include "theme/pressable_widget.h"
#include "theme/ui/elegant/buttons/elegant_row_action.h"
#include "theme/ui/elegant/fields/elegant_choice_chips.h"
#include "theme/ui/elegant/fields/elegant_radio_row.h"
#include "theme/ui/elegant/fields/elegant_segmented_control.h"

#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QSignalSpy>
#include <QWidget>
#include <QEnterEvent>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

namespace {

class PressableProbe : public PressableWidget {
public:
    bool enabled = true;
    int triggers = 0;
    using PressableWidget::clearPointerState;

protected:
    bool acceptsPress() const override { return enabled; }
    void trigger() override { ++triggers; }
};

bool pressableSend(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
    return event.isAccepted();
}

void pressableEnter(QWidget* widget)
{
    QEnterEvent event(QPointF(5, 5), QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)));
    QCoreApplication::sendEvent(widget, &event);
}

void pressableLeave(QWidget* widget)
{
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &event);
}

// Builds the control of kind `kind` in `parent`, counting its actions in `hits`; returns the widget that
// takes the keyboard focus (a segment for the segmented control).
QWidget* pressableMakeControl(const QString& kind, QWidget* parent, int* hits)
{
    const auto count = [hits] { ++*hits; };
    if (kind == QLatin1String("row action") || kind == QLatin1String("icon-only row action")) {
        ElegantRowActionParams params;
        if (kind == QLatin1String("row action"))
            params.label = QStringLiteral("Approve");
        else
            params.icon = 0xE1B2;
        params.tooltip = QStringLiteral("Remove");
        params.onPressed = count;
        return ElegantRowAction::quiet(params, parent);
    }
    if (kind == QLatin1String("choice chip")) {
        ElegantChoiceChip::Params params;
        params.look.label = QStringLiteral("Monday");
        params.onTap = count;
        return new ElegantChoiceChip(params, parent);
    }
    if (kind == QLatin1String("collapsed choice row")) {
        auto* row = new ElegantChoiceCollapsedRow(parent);
        ElegantChoiceCollapsedRow::Params params;
        params.text = QStringLiteral("Choose a day");
        params.onTap = count;
        row->setParams(params);
        return row;
    }
    if (kind == QLatin1String("segment")) {
        ElegantSegmentedControlParams params;
        params.options = { { QStringLiteral("day"), QStringLiteral("Day") }, { QStringLiteral("week"), QStringLiteral("Week") } };
        params.value = QStringLiteral("week");
        params.onChanged = [hits](const QVariant&) { ++*hits; };
        auto* control = new ElegantSegmentedControl(params, parent);
        return control->segmentWidget(0);
    }
    if (kind == QLatin1String("radio row")) {
        ElegantRadioRowParams params;
        params.label = QStringLiteral("Email me");
        params.onTap = count;
        return new ElegantRadioRow(params, parent);
    }
    if (kind == QLatin1String("caption close button"))
        return new CaptionButton(QChar(0xE1B2), count, true, parent);
    if (kind == QLatin1String("menu bar label"))
        return new WindowsMenuBarLabel(QStringLiteral("File"), count, parent);
    return nullptr;
}

} // namespace

class PressableWidgetTest : public QObject {
    Q_OBJECT
private slots:
    // Release inside after a left press acts; outside, after leaving, or with another button it does not.
    void pressAndRelease_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("triggers");
        QTest::newRow("inside") << "inside" << 1;
        QTest::newRow("released outside") << "outside" << 0;
        QTest::newRow("left the control while pressed") << "leave" << 0;
        QTest::newRow("right button") << "right" << 0;
        QTest::newRow("disabled") << "disabled" << 0;
    }
    void pressAndRelease()
    {
        QFETCH(QString, how);
        QFETCH(int, triggers);
        PressableProbe probe;
        probe.resize(40, 40);
        probe.enabled = how != "disabled";
        const Qt::MouseButton button = how == "right" ? Qt::RightButton : Qt::LeftButton;
        const bool taken = pressableSend(&probe, QEvent::MouseButtonPress, QPoint(20, 20), button);
        // A press the control cannot use passes to what lies beneath.
        QCOMPARE(taken, how == "inside" || how == "outside" || how == "leave");
        QCOMPARE(probe.isPressed(), taken);
        if (how == "leave")
            pressableLeave(&probe);
        const QPoint at = how == "outside" ? QPoint(60, 20) : QPoint(20, 20);
        pressableSend(&probe, QEvent::MouseButtonRelease, at, button);
        QCOMPARE(probe.triggers, triggers);
        QVERIFY(!probe.isPressed());
    }

    void hoverOnlyWhileEnabled()
    {
        PressableProbe probe;
        probe.resize(40, 40);
        QVERIFY(probe.testAttribute(Qt::WA_Hover));
        pressableEnter(&probe);
        QVERIFY(probe.isHovered());
        pressableSend(&probe, QEvent::MouseButtonPress, QPoint(20, 20));
        probe.clearPointerState();
        QVERIFY(!probe.isHovered());
        QVERIFY(!probe.isPressed());
        probe.enabled = false;
        pressableEnter(&probe);
        QVERIFY(!probe.isHovered());
    }

    void activatingKeys()
    {
        PressableProbe probe;
        for (int key : { Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter, Qt::Key_A })
            testing_kit::pressKey(&probe, key);
        QCOMPARE(probe.triggers, 3);
        probe.enabled = false;
        testing_kit::pressKey(&probe, Qt::Key_Space);
        QCOMPARE(probe.triggers, 3);
    }

    // Every action is a button click: clicked() follows it, and a shortcut presses the control too.
    void clickedFollowsEveryAction()
    {
        QWidget window;
        auto* probe = new PressableProbe;
        probe->setParent(&window);
        probe->setGeometry(0, 0, 40, 40);
        QVERIFY(testing_kit::showAt(&window, QSize(100, 100)));
        QSignalSpy clicked(probe, &QAbstractButton::clicked);
        pressableSend(probe, QEvent::MouseButtonPress, QPoint(20, 20));
        pressableSend(probe, QEvent::MouseButtonRelease, QPoint(20, 20));
        testing_kit::pressKey(probe, Qt::Key_Return);
        probe->click();
        QCOMPARE(clicked.count(), 3);
        QCOMPARE(probe->triggers, 3);
        probe->setShortcut(QKeySequence(Qt::ALT | Qt::Key_K));
        testing_kit::pressKey(&window, Qt::Key_K, Qt::AltModifier);
        QTRY_COMPARE(probe->triggers, 4);
        // A control that cannot act runs nothing, whatever asks.
        probe->enabled = false;
        probe->click();
        QCOMPARE(probe->triggers, 4);
    }

    // Every converted control: Tab reaches it and shows the ring, Return, Enter and Space act, and
    // assistive technology reads a name.
    void controlsTakeTheKeyboard_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::newRow("row action") << "row action" << "Approve";
        QTest::newRow("icon-only row action") << "icon-only row action" << "Remove";
        QTest::newRow("choice chip") << "choice chip" << "Monday";
        QTest::newRow("collapsed choice row") << "collapsed choice row" << "Choose a day";
        QTest::newRow("segment") << "segment" << "Day";
        QTest::newRow("radio row") << "radio row" << "Email me";
        QTest::newRow("caption close button") << "caption close button" << "Close";
        QTest::newRow("menu bar label") << "menu bar label" << "File";
    }
    void controlsTakeTheKeyboard()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QWidget window;
        auto* first = new PressableProbe;
        first->setParent(&window);
        first->setGeometry(0, 0, 40, 40);
        int hits = 0;
        QWidget* target = pressableMakeControl(kind, &window, &hits);
        QVERIFY(target);
        QWidget* control = target->parentWidget() == &window ? target : target->parentWidget();
        control->setGeometry(QRect(QPoint(60, 0), control->sizeHint().expandedTo(QSize(60, 52))));
        QVERIFY(testing_kit::showAt(&window, QSize(400, 120)));

        first->setFocus(Qt::TabFocusReason);
        const QImage plain = control->grab().toImage();
        QTest::keyClick(first, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), target);
        auto* pressable = qobject_cast<PressableWidget*>(target);
        QVERIFY(pressable);
        QVERIFY(pressable->hasVisibleFocus());
        QVERIFY(control->grab().toImage() != plain); // the ring shows

        QTest::keyClick(target, Qt::Key_Return);
        QCOMPARE(hits, 1);
        QTest::keyClick(target, Qt::Key_Enter);
        QCOMPARE(hits, 2);
        QTest::keyClick(target, Qt::Key_Space);
        QCOMPARE(hits, 3);

        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(target);
        QVERIFY(node);
        QCOMPARE(node->text(QAccessible::Name), name);
    }

    // Arrow keys move the focus between the segments of one control.
    void arrowsMoveBetweenSegments()
    {
        QWidget window;
        ElegantSegmentedControlParams params;
        params.options = { { 1, QStringLiteral("Day") }, { 2, QStringLiteral("Week") }, { 3, QStringLiteral("Month"), false } };
        params.value = 1;
        params.onChanged = [](const QVariant&) { };
        auto* control = new ElegantSegmentedControl(params, &window);
        QVERIFY(testing_kit::showAt(&window, QSize(400, 80)));
        control->segmentWidget(0)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(control->segmentWidget(0), Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget(), control->segmentWidget(1));
        QTest::keyClick(control->segmentWidget(1), Qt::Key_Right); // the disabled option is passed over
        QCOMPARE(QApplication::focusWidget(), control->segmentWidget(1));
        QTest::keyClick(control->segmentWidget(1), Qt::Key_Left);
        QCOMPARE(QApplication::focusWidget(), control->segmentWidget(0));
    }

    // Tab reaches the control with a visible ring and passes over one that cannot act; a click takes no
    // focus; assistive technology reads the name and the enabled state.
    void focusAndAccessibility()
    {
        QWidget window;
        auto* first = new PressableProbe;
        auto* idle = new PressableProbe;
        auto* last = new PressableProbe;
        for (PressableProbe* p : { first, idle, last })
            p->setParent(&window);
        idle->enabled = false;
        idle->setAccessibleName(QStringLiteral("Idle"));
        last->setToolTip(QStringLiteral("Last"));
        first->setGeometry(0, 0, 40, 40);
        idle->setGeometry(50, 0, 40, 40);
        last->setGeometry(100, 0, 40, 40);
        QVERIFY(testing_kit::showAt(&window, QSize(200, 100)));
        last->setFocus(Qt::MouseFocusReason);
        QVERIFY(!last->hasVisibleFocus());
        first->setFocus(Qt::TabFocusReason);
        QVERIFY(first->hasVisibleFocus());
        QTest::mouseClick(last, Qt::LeftButton);
        QCOMPARE(last->triggers, 1);
        QVERIFY(first->hasFocus());
        QTest::keyClick(first, Qt::Key_Tab);
        QVERIFY(last->hasFocus());
        QVERIFY(last->hasVisibleFocus());
        last->setFocus(Qt::MouseFocusReason);
        QVERIFY(last->hasFocus());
        first->setFocus(Qt::MouseFocusReason);
        QVERIFY(!first->hasVisibleFocus());

        QAccessibleInterface* idleNode = QAccessible::queryAccessibleInterface(idle);
        QCOMPARE(idleNode->role(), QAccessible::Button);
        QCOMPARE(idleNode->text(QAccessible::Name), QStringLiteral("Idle"));
        QVERIFY(idleNode->state().disabled);
        QVERIFY(idleNode->actionInterface()->actionNames().isEmpty());
        QAccessibleInterface* lastNode = QAccessible::queryAccessibleInterface(last);
        QCOMPARE(lastNode->text(QAccessible::Name), QStringLiteral("Last"));
        QVERIFY(!lastNode->state().disabled);
        lastNode->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(last->triggers, 2);
    }
};
QUENBY_TEST(PressableWidgetTest)

#include "pressable_widget_test.moc"
