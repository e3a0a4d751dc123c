#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/page_transitions.h"
#include "theme/ui/elegant/media/pan_zoom_canvas.h"

#include <QLabel>
#include <QPointingDevice>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

void panZoomSend(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons,
    const QPointingDevice* device = QPointingDevice::primaryPointingDevice())
{
    QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), button, buttons, Qt::NoModifier, device);
    QApplication::sendEvent(target, &event);
}

// A canvas holding a selectable label, optionally inside a selectable page.
struct PanZoomRig {
    explicit PanZoomRig(bool selectable)
    {
        auto* content = new QWidget;
        auto* layout = new QVBoxLayout(content);
        label = new QLabel(QStringLiteral("Selectable words across the canvas"));
        layout->addWidget(label);
        canvas = new PanZoomCanvas(content, 0.8, 2.5);
        root.reset(selectable ? PageTransitions::selectable(canvas) : canvas);
        testing_kit::showAt(root.get(), QSize(300, 200));
    }
    std::unique_ptr<QWidget> root;
    PanZoomCanvas* canvas = nullptr;
    QLabel* label = nullptr;
};

} // namespace

class PanZoomCanvasTest : public QObject {
    Q_OBJECT
private slots:
    void wheelZoomsAroundThePointerWithinTheRange()
    {
        PanZoomRig rig(false);
        PanZoomCanvas* canvas = rig.canvas;
        canvas->zoomBy(2.0, QPointF(0, 0));
        QCOMPARE(canvas->scale(), 2.0);
        QCOMPARE(canvas->offset(), QPointF(0, 0)); // the point under the focus stays put
        canvas->zoomBy(10, QPointF(150, 100));
        QCOMPARE(canvas->scale(), 2.5);
        canvas->zoomBy(0.01, QPointF(150, 100));
        QCOMPARE(canvas->scale(), 0.8);
        QCOMPARE(canvas->offset(), QPointF(30, 20)); // smaller than the view: centred
        QWheelEvent wheel(QPointF(150, 100), canvas->mapToGlobal(QPointF(150, 100)), QPoint(), QPoint(0, 120 * 8),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(canvas, &wheel);
        QVERIFY(canvas->scale() > 1.0);
    }

    void outsideASelectionDragsPanLikeAPlainView()
    {
        PanZoomRig rig(false);
        QVERIFY(!rig.canvas->isInsideSelection());
        rig.canvas->zoomBy(2.0, QPointF(0, 0));
        QTest::mousePress(rig.canvas, Qt::LeftButton, {}, QPoint(200, 150));
        QTest::mouseMove(rig.canvas, QPoint(150, 120));
        QTest::mouseMove(rig.canvas, QPoint(100, 100));
        QCOMPARE(rig.canvas->trackedCount(), 0);
        QTest::mouseRelease(rig.canvas, Qt::LeftButton, {}, QPoint(100, 100));
        QCOMPARE(rig.canvas->offset(), QPointF(-100, -50));
    }

    void insideASelectionAPrimaryDragOnTextPans()
    {
        PanZoomRig rig(true);
        QVERIFY(rig.canvas->isInsideSelection());
        QVERIFY(rig.label->textInteractionFlags() & Qt::TextSelectableByMouse);
        rig.canvas->zoomBy(2.0, QPointF(0, 0));
        const QPoint start = rig.label->rect().center();
        panZoomSend(rig.label, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        QCOMPARE(rig.canvas->trackedCount(), 1);
        const QPointF before = rig.canvas->offset();
        panZoomSend(rig.label, QEvent::MouseMove, start + QPoint(-20, 0), Qt::NoButton, Qt::LeftButton);
        QCOMPARE(rig.canvas->trackedCount(), 0);
        QVERIFY(rig.canvas->isPanning());
        panZoomSend(rig.label, QEvent::MouseMove, start + QPoint(-40, 0), Qt::NoButton, Qt::LeftButton);
        panZoomSend(rig.label, QEvent::MouseButtonRelease, start + QPoint(-40, 0), Qt::LeftButton, Qt::NoButton);
        QVERIFY(rig.canvas->offset().x() < before.x());
        QVERIFY(!rig.label->hasSelectedText());
        QVERIFY(!rig.canvas->isPanning());
    }

    void otherButtonsAndShortMovesAreLeftAlone()
    {
        PanZoomRig rig(true);
        rig.canvas->zoomBy(2.0, QPointF(0, 0));
        const QPoint start = rig.label->rect().center();
        panZoomSend(rig.label, QEvent::MouseButtonPress, start, Qt::RightButton, Qt::RightButton);
        QCOMPARE(rig.canvas->trackedCount(), 0);
        panZoomSend(rig.label, QEvent::MouseMove, start + QPoint(-30, 0), Qt::NoButton, Qt::RightButton);
        panZoomSend(rig.label, QEvent::MouseButtonRelease, start + QPoint(-30, 0), Qt::RightButton, Qt::NoButton);
        QCOMPARE(rig.canvas->offset(), QPointF(0, 0));
        // Within the slop: nothing is taken, and the release forgets the pointer.
        panZoomSend(rig.label, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        panZoomSend(rig.label, QEvent::MouseMove, start + QPoint(1, 0), Qt::NoButton, Qt::LeftButton);
        QCOMPARE(rig.canvas->trackedCount(), 1);
        panZoomSend(rig.label, QEvent::MouseButtonRelease, start + QPoint(1, 0), Qt::LeftButton, Qt::NoButton);
        QCOMPARE(rig.canvas->trackedCount(), 0);
        QCOMPARE(rig.canvas->offset(), QPointF(0, 0));
    }

    void touchIsWatchedOnlyOnceZoomedIn()
    {
        PanZoomRig rig(true);
        const QPointingDevice* touch = QTest::createTouchDevice();
        const QPoint start = rig.label->rect().center();
        panZoomSend(rig.label, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton, touch);
        QCOMPARE(rig.canvas->trackedCount(), 0);
        panZoomSend(rig.label, QEvent::MouseButtonRelease, start, Qt::LeftButton, Qt::NoButton, touch);
        rig.canvas->zoomBy(2.0, QPointF(0, 0));
        panZoomSend(rig.label, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton, touch);
        QCOMPARE(rig.canvas->trackedCount(), 1);
        panZoomSend(rig.label, QEvent::MouseMove, start + QPoint(-10, 0), Qt::NoButton, Qt::LeftButton, touch);
        QCOMPARE(rig.canvas->trackedCount(), 1); // within the touch slop of 18
        panZoomSend(rig.label, QEvent::MouseMove, start + QPoint(-30, 0), Qt::NoButton, Qt::LeftButton, touch);
        QCOMPARE(rig.canvas->trackedCount(), 0);
        QVERIFY(rig.canvas->isPanning());
        panZoomSend(rig.label, QEvent::MouseButtonRelease, start + QPoint(-30, 0), Qt::LeftButton, Qt::NoButton, touch);
        QVERIFY(rig.canvas->offset().x() < 0);
    }

    void aClickThatDoesNotPanIsATap()
    {
        PanZoomRig rig(false);
        QSignalSpy taps(rig.canvas, &PanZoomCanvas::tapped);
        QTest::mouseClick(rig.canvas, Qt::LeftButton, {}, QPoint(280, 190));
        QCOMPARE(taps.size(), 1);
        rig.canvas->zoomBy(2, QPointF());
        QTest::mousePress(rig.canvas, Qt::LeftButton, {}, QPoint(200, 150));
        QTest::mouseMove(rig.canvas, QPoint(150, 150));
        QTest::mouseRelease(rig.canvas, Qt::LeftButton, {}, QPoint(150, 150));
        QCOMPARE(taps.size(), 1);
    }
};

QUENBY_TEST(PanZoomCanvasTest)

#include "pan_zoom_canvas_test.moc"
