#include "test_registry.h"

#include "diagnostics_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <memory>

namespace {

void eventsTestEmitSteps(int count, int from = 0)
{
    DiagnosticsEventOptions options;
    options.flow = QStringLiteral("onboarding");
    options.op = QStringLiteral("client");
    for (int i = from; i < from + count; ++i)
        DiagnosticsEventsClient::emitEvent(QStringLiteral("onboarding.step"), std::nullopt, {}, QStringLiteral("completed"),
                                           QStringLiteral("step%1").arg(i), options);
}

QJsonArray eventsTestSent(const StandInRequest& request)
{
    return request.json().toObject().value(QStringLiteral("events")).toArray();
}

} // namespace

class DiagnosticsEventsClientTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        fx_ = std::make_unique<DiagnosticsFixture>();
        AuthState::instance().setAuthenticated(true);
    }
    void cleanup() { fx_.reset(); }

    // 19 events wait for the 2 s timer; the 20th sends at once.
    void batchesByTimeAndCount()
    {
        fx_->service.route("POST", "/diagnostics/events", [](const StandInRequest&, StandInReply& reply) { reply.sendData(QJsonObject {}); });
        eventsTestEmitSteps(19);
        QVERIFY(DiagnosticsEventsClient::flushTimerPending());
        fx_->clock.advance(1999);
        QCOMPARE(DiagnosticsEventsClient::queuedCount(), 19);
        fx_->clock.advance(1);
        QVERIFY(fx_->service.waitForRequest("POST", "/diagnostics/events"));
        const StandInRequest first = *fx_->service.lastRequest();
        QCOMPARE(eventsTestSent(first).size(), 19);
        QCOMPARE(first.header("authorization"), QByteArray("Bearer tok"));
        const QByteArray body = first.body;
        QVERIFY2(body.startsWith("{\"service\":\"desktop\",\"appVersion\":\"\",\"platform\":\"Windows\",\"deviceId\":\"device-1\","
                                 "\"events\":[{\"action\":\"onboarding.step\",\"status\":\"completed\","
                                 "\"occurredAt\":\"2025-01-01T00:00:00.000Z\",\"flow\":\"onboarding\",\"step\":\"step0\",\"op\":\"client\"}"),
                 body.constData());
        QCoro::waitFor(DiagnosticsEventsClient::waitForIdle());

        eventsTestEmitSteps(19, 100);
        QVERIFY(DiagnosticsEventsClient::flushTimerPending());
        eventsTestEmitSteps(1, 200);
        QVERIFY(!DiagnosticsEventsClient::flushTimerPending());
        QVERIFY(fx_->service.waitForRequestCount(2));
        const QJsonArray second = eventsTestSent(*fx_->service.lastRequest());
        QCOMPARE(second.size(), 20);
        QCOMPARE(second.first().toObject().value(QStringLiteral("step")).toString(), QStringLiteral("step100"));
        QCOMPARE(second.last().toObject().value(QStringLiteral("step")).toString(), QStringLiteral("step200"));
    }

    // Signed out, only crash events are kept, and they go anonymously.
    void signedOutSendsOnlyCrashesAnonymously()
    {
        AuthState::instance().setAuthenticated(false);
        fx_->service.route("POST", "/diagnostics/anon-events", [](const StandInRequest&, StandInReply& reply) { reply.sendData(QJsonObject {}); });
        eventsTestEmitSteps(1);
        QCOMPARE(DiagnosticsEventsClient::queuedCount(), 0);
        DiagnosticsEventsClient::reportCrash(QStringLiteral("StateError"),
                                             QStringLiteral("libquenby_core.so(+0x1a2b) [0x7f00]"));
        QCOMPARE(DiagnosticsEventsClient::queuedCount(), 1);
        fx_->clock.advance(DiagnosticsEventsClient::kFlushDelayMs);
        QVERIFY(fx_->service.waitForRequest("POST", "/diagnostics/anon-events"));
        const StandInRequest sent = *fx_->service.lastRequest();
        QVERIFY(!sent.hasHeader("authorization"));
        QVERIFY(!sent.hasHeader("x-brand"));
        const QJsonObject event = eventsTestSent(sent).first().toObject();
        QCOMPARE(event.value(QStringLiteral("action")).toString(), QStringLiteral("crash.app"));
        QCOMPARE(event.value(QStringLiteral("status")).toString(), QStringLiteral("failed"));
        QCOMPARE(event.value(QStringLiteral("errClass")).toString(), QStringLiteral("StateError"));
        QVERIFY(!event.contains(QStringLiteral("step")));
        QCOMPARE(event.value(QStringLiteral("metadata")).toObject().value(QStringLiteral("stackHash")).toString(),
                 DiagnosticsEventsClient::stackHash(QStringLiteral("libquenby_core.so(+0x1a2b) [0x7f00]")));
    }

    // A signed-out send stops waiting after a while but leaves its request running, so the request can
    // outlive the clock it started with (a test's fake clock): it follows the diagnostics clock instead.
    void aRunningAnonymousRequestFollowsTheClock()
    {
        AuthState::instance().setAuthenticated(false);
        StandInStream* stream = nullptr;
        // The answer's head comes a little later, once the clock has been changed.
        fx_->service.route("POST", "/diagnostics/anon-events", [&stream](const StandInRequest&, StandInReply& reply) {
            reply.sendLater(1000, [&stream](StandInReply& later) { stream = later.startStream(200, "application/json"); });
        });
        DiagnosticsEventsClient::reportCrash(QStringLiteral("StateError"), QStringLiteral("#0      main (package:app/main.dart:1:1)"));
        fx_->clock.advance(DiagnosticsEventsClient::kFlushDelayMs);
        QVERIFY(fx_->service.waitForRequest("POST", "/diagnostics/anon-events"));

        FakeClock later;
        DiagnosticsEventsClient::setClock(&later);
        QTRY_VERIFY(stream);
        QTRY_COMPARE(later.pendingTimerCount(), 1); // the receive limit, armed again on the new clock
        stream->write("{}");
        stream->finish();
        QCoro::waitFor(DiagnosticsEventsClient::waitForIdle());
        DiagnosticsEventsClient::setClock(&fx_->clock);
    }

    void failedBatches_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("requeued");
        QTest::newRow("400 drops the batch") << 400 << 0;
        QTest::newRow("403 drops the batch") << 403 << 0;
        QTest::newRow("401 puts it back") << 401 << 5;
        QTest::newRow("429 puts it back") << 429 << 5;
        QTest::newRow("503 puts it back") << 503 << 5;
        QTest::newRow("no answer within 15 s puts it back") << 0 << 5;
    }
    void failedBatches()
    {
        QFETCH(int, status);
        QFETCH(int, requeued);
        fx_->service.route("POST", "/diagnostics/events", [status](const StandInRequest&, StandInReply& reply) {
            if (status == 0)
                reply.hold();
            else
                reply.sendError(status, QStringLiteral("permission denied"));
        });
        eventsTestEmitSteps(5);
        fx_->clock.advance(DiagnosticsEventsClient::kFlushDelayMs);
        QVERIFY(fx_->service.waitForRequest("POST", "/diagnostics/events"));
        if (status == 0)
            fx_->clock.advance(DiagnosticsEventsClient::kAnswerLimitMs);
        QCoro::waitFor(DiagnosticsEventsClient::waitForIdle());
        QCOMPARE(DiagnosticsEventsClient::queuedCount(), requeued);
        QVERIFY(!DiagnosticsEventsClient::flushTimerPending()); // no retry of its own
        eventsTestEmitSteps(1, 50);
        QVERIFY(DiagnosticsEventsClient::flushTimerPending());
    }

    // While a flush hangs the queue keeps the 50 newest; a failed batch put back leaves the 20 newest.
    void queueLimits()
    {
        fx_->service.route("POST", "/diagnostics/events", [](const StandInRequest&, StandInReply& reply) { reply.hold(); });
        eventsTestEmitSteps(20);
        QVERIFY(fx_->service.waitForRequest("POST", "/diagnostics/events"));
        eventsTestEmitSteps(60, 20);
        QCOMPARE(DiagnosticsEventsClient::queuedCount(), 50);
        fx_->clock.advance(DiagnosticsEventsClient::kAnswerLimitMs);
        QCoro::waitFor(DiagnosticsEventsClient::waitForIdle());
        QCOMPARE(DiagnosticsEventsClient::queuedCount(), 20);
    }

    // A sign-out while a batch is out: a transient failure does not put it back.
    void signOutDropsTheBatchInFlight()
    {
        fx_->service.route("POST", "/diagnostics/events", [](const StandInRequest&, StandInReply& reply) {
            reply.sendLater(0, [](StandInReply& later) { later.sendError(503, QStringLiteral("down")); });
        });
        eventsTestEmitSteps(20);
        QVERIFY(DiagnosticsEventsClient::flushing());
        DiagnosticsEventsClient::resetForSignOut();
        QCoro::waitFor(DiagnosticsEventsClient::waitForIdle());
        QCOMPARE(DiagnosticsEventsClient::queuedCount(), 0);
    }

    // The same fault twice within 30 minutes is one event; another stack is another.
    void crashEventsAreThrottledPerStack()
    {
        const QString stack = QStringLiteral("#0 a (package:fennwick/a.dart:1:2)\n#1 b (package:fennwick/b.dart:3:4)");
        DiagnosticsEventsClient::reportCrash(QStringLiteral("StateError"), stack);
        DiagnosticsEventsClient::reportCrash(QStringLiteral("StateError"), QString(stack).replace(QStringLiteral(":1:2"), QStringLiteral(":9:9")));
        QCOMPARE(DiagnosticsEventsClient::queuedCount(), 1);
        DiagnosticsEventsClient::reportCrash(QStringLiteral("StateError"), QStringLiteral("#0 c (package:fennwick/c.dart:1)"));
        QCOMPARE(DiagnosticsEventsClient::queuedCount(), 2);
        fx_->clock.setNow(fx_->clock.now().addSecs(30 * 60));
        DiagnosticsEventsClient::reportCrash(QStringLiteral("StateError"), stack);
        QCOMPARE(DiagnosticsEventsClient::queuedCount(), 3);
    }

    void stackHash_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        QTest::newRow("addresses do not count") << "#0 f (0x7ffa12)" << "#0 f (0xdeadbeef)" << true;
        QTest::newRow("line numbers do not count") << "#0 f (package:x/a.dart:10:5)" << "#0 f (package:x/a.dart:99:1)" << true;
        QTest::newRow("blank lines do not count") << "a\n\n  \nb" << "a\nb" << true;
        QTest::newRow("only the first five lines count") << "1a\nb\nc\nd\ne\nf" << "1a\nb\nc\nd\ne\ng" << true;
        QTest::newRow("another function counts") << "#0 f (a.dart:1)" << "#0 g (a.dart:1)" << false;
    }
    void stackHash()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        QCOMPARE(DiagnosticsEventsClient::stackHash(a) == DiagnosticsEventsClient::stackHash(b), same);
        QCOMPARE(DiagnosticsEventsClient::stackHash(std::nullopt), QStringLiteral("811c9dc5"));
        QCOMPARE(DiagnosticsEventsClient::stackHash(QStringLiteral("a")), QStringLiteral("e40c292c")); // FNV-1a of "a"
    }

private:
    std::unique_ptr<DiagnosticsFixture> fx_;
};

QUENBY_TEST(DiagnosticsEventsClientTest)
#include "diagnostics_events_client_test.moc"
