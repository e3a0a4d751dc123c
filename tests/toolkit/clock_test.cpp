#include "test_registry.h"

#include "toolkit/clock.h"
#include "toolkit/fake_clock.h"

#include <QCoroTask>
#include <QSignalSpy>
#include <QTest>
#include <QRegularExpression>
#include <QThread>

#include <memory>

class FakeClockTest : public QObject {
    Q_OBJECT
private slots:
    void firesDayLongTimerWithoutWaiting()
    {
        FakeClock clock;
        const QDateTime start = clock.now();
        int fired = 0;
        ClockTimer timer = clock.singleShot(24LL * 60 * 60 * 1000, nullptr, [&] { ++fired; });
        clock.advance(24LL * 60 * 60 * 1000 - 1);
        QCOMPARE(fired, 0);
        QVERIFY(timer.isActive());
        clock.advance(1);
        QCOMPARE(fired, 1);
        QVERIFY(!timer.isActive());
        QCOMPARE(clock.now(), start.addDays(1));
        QCOMPARE(clock.elapsedMs(), 24LL * 60 * 60 * 1000);
        clock.advance(48LL * 60 * 60 * 1000);
        QCOMPARE(fired, 1);
    }

    void firesDueTimersInDueOrderAtTheirDueTime()
    {
        FakeClock clock;
        QStringList fired;
        auto record = [&](const QString& name) {
            return [&fired, &clock, name] { fired << QStringLiteral("%1@%2").arg(name).arg(clock.elapsedMs()); };
        };
        ClockTimer tick = clock.periodic(150, nullptr, record(QStringLiteral("tick")));
        ClockTimer late = clock.singleShot(300, nullptr, record(QStringLiteral("late")));
        ClockTimer first = clock.singleShot(100, nullptr, record(QStringLiteral("first")));
        ClockTimer second = clock.singleShot(100, nullptr, record(QStringLiteral("second")));
        ClockTimer beyond = clock.singleShot(451, nullptr, record(QStringLiteral("beyond")));

        clock.advance(450);

        // Timers due at the same moment fire in the order they were scheduled: the tick due at 300 was
        // scheduled at 150, after "late".
        const QStringList expected {QStringLiteral("first@100"), QStringLiteral("second@100"),
                                    QStringLiteral("tick@150"),  QStringLiteral("late@300"),
                                    QStringLiteral("tick@300"),  QStringLiteral("tick@450")};
        QCOMPARE(fired, expected);
        QVERIFY(beyond.isActive());
    }

    void timerScheduledByCallbackFiresInSameAdvance()
    {
        FakeClock clock;
        QList<qint64> firedAt;
        ClockTimer inner;
        ClockTimer outOfReach;
        ClockTimer outer = clock.singleShot(100, nullptr, [&] {
            inner = clock.singleShot(50, nullptr, [&] { firedAt << clock.elapsedMs(); });
            outOfReach = clock.singleShot(500, nullptr, [&] { firedAt << clock.elapsedMs(); });
            clock.callAfter(0, nullptr, [&] { firedAt << clock.elapsedMs(); });
        });
        clock.advance(200);
        QCOMPARE(firedAt, (QList<qint64> {100, 150}));
        QCOMPARE(clock.elapsedMs(), 200);
        clock.advance(400);
        QCOMPARE(firedAt, (QList<qint64> {100, 150, 600}));
    }

    void cancelledTimerNeverFires_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("stop() called") << "stop";
        QTest::newRow("handle destroyed") << "destroy";
        QTest::newRow("another handle assigned over it") << "replace";
        QTest::newRow("context object destroyed") << "context";
        QTest::newRow("context destroyed before a handle-less call") << "callAfter";
    }

    void cancelledTimerNeverFires()
    {
        QFETCH(QString, how);
        FakeClock clock;
        auto context = std::make_unique<QObject>();
        int fired = 0;
        auto timer = std::make_unique<ClockTimer>();
        if (how == QLatin1String("callAfter"))
            clock.callAfter(10, context.get(), [&] { ++fired; });
        else
            *timer = clock.periodic(10, context.get(), [&] { ++fired; });

        if (how == QLatin1String("stop"))
            timer->stop();
        else if (how == QLatin1String("destroy"))
            timer.reset();
        else if (how == QLatin1String("replace"))
            *timer = ClockTimer();
        else
            context.reset();

        clock.advance(1000);
        QCOMPARE(fired, 0);
        QCOMPARE(clock.pendingTimerCount(), 0);
        if (timer)
            QVERIFY(!timer->isActive());
    }

    void periodicTimerCanStopItselfFromItsCallback()
    {
        FakeClock clock;
        int fired = 0;
        ClockTimer timer;
        timer = clock.periodic(1000, nullptr, [&] {
            if (++fired == 3)
                timer.stop();
        });
        clock.advance(2500);
        QCOMPARE(fired, 2);
        clock.advance(10000);
        QCOMPARE(fired, 3);
        QVERIFY(!timer.isActive());
    }

    void setNowMovesTheWallClockOnly()
    {
        FakeClock clock;
        int fired = 0;
        ClockTimer timer = clock.singleShot(1000, nullptr, [&] { ++fired; });
        const QDateTime later = QDateTime::fromString(QStringLiteral("2030-06-01T12:00:00.250Z"), Qt::ISODateWithMs);
        clock.setNow(later);
        QCOMPARE(clock.now(), later);
        QCOMPARE(clock.now().timeSpec(), Qt::UTC);
        QCOMPARE(clock.elapsedMs(), 0);
        QCOMPARE(fired, 0);
        clock.advance(1000);
        QCOMPARE(fired, 1);
        QCOMPARE(clock.now(), later.addMSecs(1000));
    }

    void timerCallbackExceptionDoesNotStopTheClock()
    {
        FakeClock clock;
        int fired = 0;
        ClockTimer failing = clock.singleShot(10, nullptr, [] { throw std::runtime_error("boom"); });
        ClockTimer after = clock.singleShot(20, nullptr, [&] { ++fired; });
        QTest::ignoreMessage(QtCriticalMsg, "Timer callback threw: boom");
        clock.advance(20);
        QCOMPARE(fired, 1);
    }

    void sleepOnResumesWhenTheClockPassesTheDelay()
    {
        FakeClock clock;
        bool resumed = false;
        auto sleeper = [&]() -> QCoro::Task<> {
            co_await sleepOn(clock, 5000);
            resumed = true;
        };
        auto task = sleeper();
        clock.advance(4999);
        QVERIFY(!resumed);
        clock.advance(1);
        QVERIFY(resumed);
        QVERIFY(task.isReady());
    }
};

QUENBY_TEST(FakeClockTest)

class SystemClockTest : public QObject {
    Q_OBJECT
private slots:
    void timersFireOnTheUiThreadUnlessCancelled()
    {
        Clock& clock = Clock::system();
        bool fired = false;
        QThread* firedOn = nullptr;
        bool stoppedFired = false;
        bool orphanFired = false;
        auto context = std::make_unique<QObject>();

        ClockTimer stopped = clock.singleShot(0, nullptr, [&] { stoppedFired = true; });
        clock.callAfter(0, context.get(), [&] { orphanFired = true; });
        ClockTimer timer = clock.singleShot(20, nullptr, [&] {
            fired = true;
            firedOn = QThread::currentThread();
        });
        stopped.stop();
        context.reset();

        QTRY_VERIFY(fired);
        QCOMPARE(firedOn, qApp->thread());
        QVERIFY(!timer.isActive());
        QVERIFY(!stoppedFired);
        QVERIFY(!orphanFired);
    }

    void periodicTimerRepeatsUntilStopped()
    {
        int fired = 0;
        ClockTimer timer = Clock::system().periodic(5, nullptr, [&] { ++fired; });
        QTRY_VERIFY(fired >= 3);
        timer.stop();
        const int atStop = fired;
        QCoro::waitFor(sleepOn(Clock::system(), 30));
        QCOMPARE(fired, atStop);
    }

    // A Qt timer holds at most about 24.8 days; a longer delay must neither wrap around into a short one
    // nor be refused.
    void delaysBeyondQtTimerRangeStayPending()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        constexpr qint64 kThirtyDaysMs = 30LL * 24 * 60 * 60 * 1000;
        constexpr qint64 kWrapsToFiveMs = (1LL << 32) + 5;
        int fired = 0;
        ClockTimer once = Clock::system().singleShot(kThirtyDaysMs, nullptr, [&] { ++fired; });
        ClockTimer wrapping = Clock::system().singleShot(kWrapsToFiveMs, nullptr, [&] { ++fired; });
        ClockTimer repeating = Clock::system().periodic(kThirtyDaysMs, nullptr, [&] { ++fired; });
        QCoro::waitFor(sleepOn(Clock::system(), 30));
        QCOMPARE(fired, 0);
        QVERIFY(once.isActive());
        QVERIFY(wrapping.isActive());
        QVERIFY(repeating.isActive());
    }

    void nowIsUtcWithMilliseconds()
    {
        const QDateTime now = Clock::system().now();
        QCOMPARE(now.timeSpec(), Qt::UTC);
        QVERIFY(qAbs(now.msecsTo(QDateTime::currentDateTimeUtc())) < 60 * 1000);
    }
};

QUENBY_TEST(SystemClockTest)

#include "clock_test.moc"
