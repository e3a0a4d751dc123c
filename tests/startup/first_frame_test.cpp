#include "event_helpers.h"
#include "startup/first_frame.h"
#include "test_registry.h"

#include <QPainter>
#include <QtTest>
#include <QWidget>

#include <memory>

namespace {

// Counts its paints; what ran before the first one is recorded.
class FirstFramePaintedWindow : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        ++paints;
        QPainter(this).fillRect(rect(), Qt::white);
    }
};

} // namespace

class FirstFrameTest : public QObject {
    Q_OBJECT
private slots:
    // One process, one main window: the cases follow each other as a start-up does.
    void workWaitsForTheMainWindowsFirstFrame()
    {
        // No window watched yet (as in most tests): the work runs on the next turn.
        bool early = false;
        FirstFrame::then([&] { early = true; });
        QVERIFY(FirstFrame::isOut());
        QVERIFY(!early);
        QVERIFY(testing_kit::drainEvents());
        QVERIFY(early);

        auto window = std::make_unique<FirstFramePaintedWindow>();
        window->resize(200, 120);
        FirstFrame::watch(window.get());
        QVERIFY(!FirstFrame::isOut());
        int paintsWhenRun = -1;
        FirstFrame::then([&] { paintsWhenRun = window->paints; });
        // However long the window stays hidden, nothing runs.
        QVERIFY(testing_kit::drainEvents());
        QCOMPARE(paintsWhenRun, -1);

        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QVERIFY(testing_kit::drainEvents());
        QVERIFY(FirstFrame::isOut());
        QVERIFY2(paintsWhenRun >= 1, "the work ran before the first frame was painted");

        // Once the frame is out, later work runs on the next turn.
        bool late = false;
        FirstFrame::then([&] { late = true; });
        QVERIFY(!late);
        QVERIFY(testing_kit::drainEvents());
        QVERIFY(late);
    }
};

QUENBY_TEST(FirstFrameTest)

#include "first_frame_test.moc"
