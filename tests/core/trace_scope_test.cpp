#include "test_registry.h"

#include "services/trace_scope.h"

#include <QCoroTimer>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <coroutine>
#include <memory>
#include <stdexcept>

// A test-local coroutine type (outside the anonymous namespace: coroutine lambdas of the test class use it).
// A coroutine whose owner destroys it when dropped, even while it is suspended (as cancellable task
// types do).
struct TraceTestOwnedCoroutine {
    struct promise_type {
        TraceTestOwnedCoroutine get_return_object() { return TraceTestOwnedCoroutine {std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    explicit TraceTestOwnedCoroutine(std::coroutine_handle<promise_type> handle)
        : handle_(handle)
    {
    }
    TraceTestOwnedCoroutine(TraceTestOwnedCoroutine&& other) noexcept
        : handle_(std::exchange(other.handle_, nullptr))
    {
    }
    ~TraceTestOwnedCoroutine()
    {
        if (handle_)
            handle_.destroy();
    }

private:
    std::coroutine_handle<promise_type> handle_;
};

namespace {

// Stands in for a request of the HTTP client: records the trace headers it would send.
QList<QPair<QByteArray, QByteArray>> traceTestSend(QList<QList<QPair<QByteArray, QByteArray>>>& sent)
{
    sent << TraceScope::headers();
    return sent.last();
}

QCoro::Task<> traceTestTick(int ms)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(ms);
    co_await timer;
}

// A service call deeper in the chain: awaits, then makes a request, without knowing about scopes.
TracedTask<int> traceTestService(QList<QList<QPair<QByteArray, QByteArray>>>& sent)
{
    co_await traceTestTick(5);
    traceTestSend(sent);
    co_await traceTestTick(1);
    co_return 7;
}

QByteArray traceTestHeader(const QList<QPair<QByteArray, QByteArray>>& headers, const char* name)
{
    for (const auto& [key, value] : headers) {
        if (key == name)
            return value;
    }
    return {};
}

QString traceTestIdText()
{
    return TraceScope::currentTraceId().value_or(QStringLiteral("none"));
}

// QCoro::waitFor does not come back from a task that fails: wait for the failure's text instead.
TracedTask<QString> traceTestFailureOf(TracedTask<> task)
{
    try {
        co_await task;
    } catch (const std::exception& error) {
        co_return QString::fromUtf8(error.what());
    }
    co_return QString();
}

} // namespace

class TraceScopeTest : public QObject {
    Q_OBJECT
private slots:
    void mintsVersionFourIds()
    {
        const QRegularExpression shape(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
        QSet<QString> seen;
        for (int i = 0; i < 200; ++i) {
            const QString id = TraceScope::mintTraceId();
            QVERIFY2(shape.match(id).hasMatch(), qPrintable(id));
            seen.insert(id);
        }
        QCOMPARE(seen.size(), 200);
    }

    void outsideAScopeEveryRequestHasItsOwnId()
    {
        const auto first = TraceScope::headers();
        const auto second = TraceScope::headers();
        QCOMPARE(first.size(), 1);
        QVERIFY(traceTestHeader(first, "x-trace-id") != traceTestHeader(second, "x-trace-id"));
        QCOMPARE(TraceScope::currentTraceId(), std::nullopt);
    }

    void followsAnAsyncChainWithoutParameters()
    {
        QList<QList<QPair<QByteArray, QByteArray>>> sent;
        auto task = TraceScope::action([&sent]() -> TracedTask<int> {
            traceTestSend(sent);
            const int value = co_await traceTestService(sent);
            co_await traceTestTick(3);
            traceTestSend(sent);
            co_return value;
        });
        // The scope is not left behind for code that runs while the action waits.
        QCOMPARE(TraceScope::currentTraceId(), std::nullopt);
        QList<QPair<QByteArray, QByteArray>> meanwhile;
        QTimer::singleShot(2, [&meanwhile] { meanwhile = TraceScope::headers(); });

        QCOMPARE(QCoro::waitFor(std::move(task)), 7);
        QCOMPARE(sent.size(), 3);
        const QByteArray id = traceTestHeader(sent[0], "x-trace-id");
        for (const auto& headers : sent) {
            QCOMPARE(traceTestHeader(headers, "x-trace-id"), id);
            QCOMPARE(traceTestHeader(headers, "x-trigger"), QByteArray("user"));
        }
        QTRY_VERIFY(!meanwhile.isEmpty());
        QVERIFY(traceTestHeader(meanwhile, "x-trace-id") != id);
        QVERIFY(traceTestHeader(meanwhile, "x-trigger").isEmpty());
    }

    void concurrentAndNestedActionsKeepTheirOwnIds()
    {
        QList<QList<QPair<QByteArray, QByteArray>>> sentA;
        QList<QList<QPair<QByteArray, QByteArray>>> sentB;
        QList<QList<QPair<QByteArray, QByteArray>>> sentInner;
        auto a = TraceScope::action([&]() -> TracedTask<> {
            traceTestSend(sentA);
            co_await TraceScope::action([&]() -> TracedTask<> {
                co_await traceTestTick(4);
                traceTestSend(sentInner);
            });
            co_await traceTestTick(2);
            traceTestSend(sentA);
        });
        auto b = TraceScope::action([&]() -> TracedTask<> {
            co_await traceTestTick(3);
            traceTestSend(sentB);
            co_await traceTestTick(3);
            traceTestSend(sentB);
        });
        QCoro::waitFor(std::move(a));
        QCoro::waitFor(std::move(b));
        const auto idOf = [](const QList<QPair<QByteArray, QByteArray>>& headers) { return traceTestHeader(headers, "x-trace-id"); };
        QCOMPARE(idOf(sentA[0]), idOf(sentA[1]));
        QCOMPARE(idOf(sentB[0]), idOf(sentB[1]));
        QVERIFY(idOf(sentA[0]) != idOf(sentB[0]));
        QVERIFY(idOf(sentInner[0]) != idOf(sentA[0]));
    }

    void failedActionClosesItsScope()
    {
        QList<QList<QPair<QByteArray, QByteArray>>> sent;
        std::optional<QString> seenByLeftover = QStringLiteral("not run");
        bool leftoverDone = false;
        auto leftoverOf = [&]() -> TracedTask<> {
            co_await traceTestTick(30);
            seenByLeftover = TraceScope::currentTraceId();
            leftoverDone = true;
        };
        auto task = TraceScope::action([&]() -> TracedTask<> {
            traceTestSend(sent);
            auto leftover = leftoverOf(); // not awaited: left running when the action ends
            co_await traceTestTick(1);
            throw std::runtime_error("refused");
        });
        QCOMPARE(QCoro::waitFor(traceTestFailureOf(std::move(task))), QStringLiteral("refused"));
        QCOMPARE(sent.size(), 1);
        QTRY_VERIFY(leftoverDone);
        QCOMPARE(seenByLeftover, std::nullopt);

        // An action that fails before it returns anything passes the failure on at once.
        bool thrown = false;
        try {
            TraceScope::action([]() -> int { throw std::logic_error("at once"); });
        } catch (const std::logic_error&) {
            thrown = true;
        }
        QVERIFY(thrown);
        QCOMPARE(TraceScope::currentTraceId(), std::nullopt);
    }

    // Each line records the scope it ran in; the ids are compared by the names of their scopes.
    void nestedTasksRestoreTheOuterScope()
    {
        QStringList trail;
        QHash<QString, QString> names; // id -> "A", "C"
        const auto note = [&](const QString& where) { trail << where + QLatin1Char(' ') + names.value(traceTestIdText(), traceTestIdText()); };
        const auto inner = [&]() -> TracedTask<int> { // a traced step of C, suspending twice
            note(QStringLiteral("D start"));
            co_await traceTestTick(2);
            note(QStringLiteral("D resumed"));
            co_await traceTestTick(1);
            co_return 1;
        };
        const auto ready = [&]() -> TracedTask<int> { // finishes without suspending
            note(QStringLiteral("R"));
            co_return 2;
        };
        const auto middle = [&]() -> TracedTask<int> { // a traced step of A that opens action C
            co_await traceTestTick(1);
            const int fromC = co_await TraceScope::action([&]() -> TracedTask<int> {
                names.insert(traceTestIdText(), QStringLiteral("C"));
                const int value = co_await inner();
                note(QStringLiteral("C after D"));
                const int more = co_await ready();
                co_return value + more;
            });
            note(QStringLiteral("B after C"));
            co_return fromC;
        };
        auto task = TraceScope::action([&]() -> TracedTask<int> {
            names.insert(traceTestIdText(), QStringLiteral("A"));
            const int value = co_await middle();
            note(QStringLiteral("A after B"));
            const int more = co_await ready();
            co_return value + more;
        });
        note(QStringLiteral("outside"));
        QCOMPARE(QCoro::waitFor(std::move(task)), 5);
        note(QStringLiteral("after"));
        QCOMPARE(trail, (QStringList {QStringLiteral("outside none"), QStringLiteral("D start C"), QStringLiteral("D resumed C"),
                                      QStringLiteral("C after D C"), QStringLiteral("R C"), QStringLiteral("B after C A"),
                                      QStringLiteral("A after B A"), QStringLiteral("R A"), QStringLiteral("after none")}));
    }

    void failuresPropagateThroughNestedTasks()
    {
        std::optional<QString> afterCatch;
        const auto failing = []() -> TracedTask<int> {
            co_await traceTestTick(1);
            throw std::invalid_argument("deep");
        };
        const auto failingAtOnce = []() -> TracedTask<> { throw std::out_of_range("at once"); co_return; };
        auto task = TraceScope::action([&]() -> TracedTask<QString> {
            QString seen;
            try {
                co_await failingAtOnce();
            } catch (const std::out_of_range& error) {
                seen += QString::fromUtf8(error.what());
            }
            try {
                co_await failing();
            } catch (const std::invalid_argument& error) {
                seen += QLatin1Char('+') + QString::fromUtf8(error.what());
                afterCatch = TraceScope::currentTraceId();
            }
            co_await failing(); // not caught here: reaches the plain QCoro caller below
            co_return seen;
        });
        auto caller = [](TracedTask<QString> traced, QString& seen) -> QCoro::Task<QString> {
            try {
                co_await traced;
            } catch (const std::invalid_argument& error) {
                co_return seen + QStringLiteral(", then ") + QString::fromUtf8(error.what());
            }
            co_return QString();
        };
        QString seen = QStringLiteral("caller saw");
        QCOMPARE(QCoro::waitFor(caller(std::move(task), seen)), QStringLiteral("caller saw, then deep"));
        QVERIFY(afterCatch.has_value());
        QCOMPARE(TraceScope::currentTraceId(), std::nullopt);
    }

    // A coroutine awaiting a traced task may be destroyed mid-await, and the task object may be dropped
    // while someone awaits it: the task runs on, resumes nobody that is gone, and leaves no scope current.
    void waiterOrTaskDroppedMidAwait()
    {
        int finished = 0;
        QStringList seenByTasks;
        const auto step = [&](int ms) -> TracedTask<int> {
            co_await traceTestTick(ms);
            seenByTasks << traceTestIdText();
            ++finished;
            co_return ms;
        };
        bool waiterResumed = false;
        const auto waitOn = [&](TracedTask<int>& task) -> TraceTestOwnedCoroutine {
            co_await task;
            waiterResumed = true;
        };
        const auto waitOnTemporary = [&]() -> TraceTestOwnedCoroutine {
            co_await TraceScope::action([&] { return step(3); });
            waiterResumed = true;
        };
        auto kept = TraceScope::action([&] { return step(5); });
        {
            auto waiter = waitOn(kept);
            auto other = waitOnTemporary();
        } // both waiters destroyed while suspended
        QTRY_COMPARE(finished, 2);
        QVERIFY(!waiterResumed);
        QCOMPARE(QCoro::waitFor(std::move(kept)), 5); // the kept task can still be awaited
        QVERIFY(!seenByTasks.contains(QStringLiteral("none")));
        QCOMPARE(TraceScope::currentTraceId(), std::nullopt);

        // The task object is dropped while a QCoro coroutine awaits it: the waiter still gets the result.
        auto held = std::make_unique<TracedTask<int>>(TraceScope::action([&] { return step(4); }));
        std::optional<int> received;
        QCoro::connect([](TracedTask<int>& task) -> QCoro::Task<int> {
            const int value = co_await task;
            co_return value;
        }(*held), this,
                       [&received](int value) { received = value; });
        held.reset();
        QTRY_COMPARE(received, std::optional<int>(4));
    }

    void actionKeepsItsFunctionObjectUntilDone()
    {
        auto captured = std::make_shared<int>(9);
        const std::weak_ptr<int> watch = captured;
        {
            auto task = TraceScope::action([captured = std::move(captured)]() -> TracedTask<int> {
                co_await traceTestTick(2);
                co_return *captured; // read from the function object after it suspended
            });
            QVERIFY(!watch.expired());
            QCOMPARE(QCoro::waitFor(task), 9);
        }
        QVERIFY(watch.expired()); // freed with the finished task
    }

    void droppedFailingTaskIsReported()
    {
        bool done = false;
        QTest::ignoreMessage(QtWarningMsg, "[TraceScope] a traced task nobody awaited failed: lost");
        {
            // What the coroutine uses goes in as an argument: a capture would live in the lambda, which is
            // gone before the coroutine resumes.
            auto dropped = [](bool& finished) -> TracedTask<> {
                co_await traceTestTick(1);
                finished = true;
                throw std::runtime_error("lost");
            }(done);
        }
        QTRY_VERIFY(done);
        QCoreApplication::processEvents();
    }

    void plainActionsReturnTheirValue()
    {
        std::optional<QString> inside;
        const int result = TraceScope::action([&inside] {
            inside = TraceScope::currentTraceId();
            return 42;
        });
        QCOMPARE(result, 42);
        QVERIFY(inside.has_value());
        QCOMPARE(TraceScope::currentTraceId(), std::nullopt);
    }
};

QUENBY_TEST(TraceScopeTest)

#include "trace_scope_test.moc"
