#include "test_registry.h"

#include "toolkit/frame_scheduler.h"

#include <QTest>

#include <memory>

class FrameSchedulerTest : public QObject {
    Q_OBJECT
private slots:
    void runsAfterTheCurrentTurnInOrderAndSkipsDeadContexts()
    {
        QStringList ran;
        auto alive = std::make_unique<QObject>();
        auto dying = std::make_unique<QObject>();
        FrameScheduler::afterFrame(alive.get(), [&] { ran << QStringLiteral("first"); });
        FrameScheduler::afterFrame(dying.get(), [&] { ran << QStringLiteral("dead"); });
        FrameScheduler::afterFrame(nullptr, [&] { ran << QStringLiteral("last"); });
        dying.reset();
        QVERIFY(ran.isEmpty());
        QTRY_COMPARE(ran, (QStringList {QStringLiteral("first"), QStringLiteral("last")}));
    }
};

QUENBY_TEST(FrameSchedulerTest)

#include "frame_scheduler_test.moc"
