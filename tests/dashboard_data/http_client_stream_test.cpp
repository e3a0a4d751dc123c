#include "test_registry.h"

#include "api_session_fixture.h"
#include "event_helpers.h"
#include "services/http/api_http_client.h"
#include "task_outcome.h"

#include <QPointer>
#include <QTest>

#include <memory>

// The shared client handing a 2xx body on as it arrives, and closing the connection when a request is
// given up (aborted by its caller, or timed out) while the server still sends.
class HttpClientStreamTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>();
        fx_->service.route("GET", "/held", [this](const StandInRequest&, StandInReply& reply) {
            held_ = reply.startStream();
            held_->write("first");
        });
    }
    void cleanup()
    {
        testing_kit::drainEvents(100);
        fx_.reset();
    }

    void chunksArriveBeforeTheAnswerEnds()
    {
        QList<QByteArray> chunks;
        HttpRequestOptions options;
        options.onBodyChunk = [&chunks](const QByteArray& chunk) {
            chunks.append(chunk);
            return true;
        };
        auto outcome = startTaskOutcome(ApiHttpClient::http().get(ApiHttpClient::url("/held"), options));
        QTRY_COMPARE(chunks, QList<QByteArray> {"first"});
        QVERIFY(!outcome->done);
        held_->write("second");
        held_->finish();
        QTRY_VERIFY(outcome->done);
        QVERIFY(outcome->value.isSuccess());
        QCOMPARE(chunks.join(), QByteArray("firstsecond"));
        QVERIFY(outcome->value.body.isEmpty());
    }

    void errorAnswersKeepTheirBody()
    {
        fx_->service.route("GET", "/broken", [](const StandInRequest&, StandInReply& reply) { reply.sendError(409, "taken"); });
        int chunks = 0;
        HttpRequestOptions options;
        options.extras.suppressErrorToast = true;
        options.onBodyChunk = [&chunks](const QByteArray&) {
            ++chunks;
            return true;
        };
        auto outcome = startTaskOutcome(ApiHttpClient::http().get(ApiHttpClient::url("/broken"), options));
        QTRY_VERIFY(outcome->done);
        QCOMPARE(outcome->value.status, 409);
        QCOMPARE(outcome->value.object().value("message").toString(), QStringLiteral("taken"));
        QCOMPARE(chunks, 0);
    }

    // However the request is given up, the server sees its connection closed.
    void givingUpClosesTheConnection_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("the abort handle") << "abort";
        QTest::newRow("the chunk callback says stop") << "stop";
        QTest::newRow("the receive time-out") << "timeout";
    }
    void givingUpClosesTheConnection()
    {
        QFETCH(QString, how);
        HttpRequestOptions options;
        options.extras.suppressErrorToast = true;
        options.abortHandle = std::make_shared<HttpAbortHandle>();
        options.onBodyChunk = [how](const QByteArray&) { return how != QLatin1String("stop"); };
        options.receiveTimeoutMs = 1000;
        const std::shared_ptr<HttpAbortHandle> handle = options.abortHandle;
        auto outcome = startTaskOutcome(ApiHttpClient::http().get(ApiHttpClient::url("/held"), options));
        QVERIFY(fx_->service.waitForRequest("GET", "/held"));
        if (how == QLatin1String("abort")) {
            testing_kit::drainEvents(50);
            handle->abort();
        } else if (how == QLatin1String("timeout")) {
            // Each step passes the limit; a byte arriving in between would arm it again.
            QTRY_VERIFY([&] {
                fx_->clock.advance(1000);
                return outcome->done;
            }());
        }
        QTRY_VERIFY(outcome->done);
        QVERIFY(!outcome->value.isSuccess());
        QTRY_VERIFY(!held_ || !held_->isOpen());
    }

private:
    std::unique_ptr<ApiSessionFixture> fx_;
    QPointer<StandInStream> held_;
};

QUENBY_TEST(HttpClientStreamTest)
#include "http_client_stream_test.moc"
