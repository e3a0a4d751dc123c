#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/pressable_widget.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QSignalSpy>
#include <QWidget>
#include <QEnterEvent>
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
