#include "test_registry.h"

#include "services/trace_scope.h"

#include <QCoroTimer>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <stdexcept>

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
