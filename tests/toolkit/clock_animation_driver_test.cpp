#include "event_helpers.h"
#include "test_registry.h"

#include "toolkit/clock_animation_driver.h"
#include "toolkit/fake_clock.h"

#include <QSignalSpy>
#include <QTest>
#include <QVariantAnimation>

#include <memory>

// Animations on an injected clock: they move only when the clock does, frame by frame, and go back to
// Qt's own timing when the driver is gone.
class ClockAnimationDriverTest : public QObject {
    Q_OBJECT
private slots:
    void animationsFollowTheFakeClock()
    {
        FakeClock clock;
        auto driver = std::make_unique<ClockAnimationDriver>(&clock);
        QVariantAnimation animation;
        animation.setDuration(200);
        animation.setStartValue(0.0);
        animation.setEndValue(100.0);
        QSignalSpy finished(&animation, &QVariantAnimation::finished);
        animation.start();
        QVERIFY(testing_kit::drainEvents());
        QCOMPARE(animation.currentValue().toDouble(), 0.0);   // no time has passed

        clock.advance(100);
        QVERIFY(qAbs(animation.currentValue().toDouble() - 50.0) <= 100.0 * ClockAnimationDriver::kFrameMs / 200);
        QCOMPARE(finished.count(), 0);
        clock.advance(100 + ClockAnimationDriver::kFrameMs);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(animation.currentValue().toDouble(), 100.0);
        QVERIFY(testing_kit::drainEvents()); // Qt stops its timers a turn later
        QCOMPARE(clock.pendingTimerCount(), 0); // no frames are asked for while nothing moves

        // Without the driver, Qt's own timer moves animations again.
        driver.reset();
        animation.setDuration(30);
        animation.start();
        QVERIFY(finished.wait(2000));
    }

    void fakeMotionStepsAnimationsStartedOnTheWay()
    {
        testing_kit::FakeMotion motion;
        QVariantAnimation first;
        first.setDuration(100);
        first.setStartValue(0);
        first.setEndValue(1);
        QVariantAnimation second;
        second.setDuration(100);
        second.setStartValue(0);
        second.setEndValue(1);
        connect(&first, &QVariantAnimation::finished, &second, [&second] { second.start(); });
        QSignalSpy done(&second, &QVariantAnimation::finished);
        first.start();
        motion.advance(50);
        QCOMPARE(done.count(), 0);
        motion.settle();
        QCOMPARE(done.count(), 1);
    }
};

QUENBY_TEST(ClockAnimationDriverTest)

#include "clock_animation_driver_test.moc"
