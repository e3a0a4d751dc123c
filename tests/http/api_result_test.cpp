#include "test_registry.h"

#include "api_session_fixture.h"
#include "services/http/api_http_client.h"
#include "services/http/api_result.h"
#include "services/http/http_failure.h"
#include "services/service_state_error.h"

#include <QJsonObject>
#include <QTest>

#include <memory>

namespace {

// Reads {"id": "<text>"}; anything else does not read.
std::optional<QString> resultTestId(const QJsonValue& data, QString& why)
{
    const QJsonValue id = data.toObject().value(QLatin1String("id"));
    if (!id.isString()) {
        why = QStringLiteral("no id");
        return std::nullopt;
    }
    return id.toString();
}

// The exception ApiError::raise throws, by type: "HttpFailure", "ServiceStateError: <text>" or "".
QString resultTestRaised(const ApiError& error)
{
    try {
        error.raise(QStringLiteral("refused by the server"));
    } catch (const HttpFailure& failure) {
        return QStringLiteral("HttpFailure ") + QString::number(failure.status());
    } catch (const ServiceStateError& failure) {
        return QStringLiteral("ServiceStateError: ") + QString::fromUtf8(failure.what());
    }
    return {};
}

// Awaits a call's result (QCoro::waitFor needs a value it can default-construct).
template <typename T>
QCoro::Task<std::optional<ApiResult<T>>> resultTestCall(QCoro::Task<ApiResult<T>> call)
{
    co_return co_await std::move(call);
}

} // namespace

class ApiResultTest : public QObject {
    Q_OBJECT
private slots:
    void init() { fx_ = std::make_unique<ApiSessionFixture>(); }
    void cleanup() { fx_.reset(); }

    // One request against the stand-in service for each way a call ends, read through the one envelope
    // check; `raised` is what older, throwing callers get for the same end.
    void readsEveryEndOfACall_data()
    {
        QTest::addColumn<QString>("answer");   // what the stand-in service sends
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("kind");         // ApiErrorKind when not ok
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");  // the server's words, "" for none
        QTest::addColumn<QString>("raised");

        QTest::newRow("success envelope") << "data" << true << "m7" << 0 << 200 << "" << "";
        QTest::newRow("refused envelope with the server's words")
            << "refused" << false << "" << int(ApiErrorKind::Refused) << 200 << "Quota reached"
            << "ServiceStateError: refused by the server";
        QTest::newRow("plain text is no envelope") << "text" << false << "" << int(ApiErrorKind::Refused) << 200 << ""
                                                   << "ServiceStateError: refused by the server";
        QTest::newRow("HTTP error status with the server's words")
            << "404" << false << "" << int(ApiErrorKind::HttpStatus) << 404 << "No such member" << "HttpFailure 404";
        QTest::newRow("server failure without words")
            << "500" << false << "" << int(ApiErrorKind::HttpStatus) << 500 << "" << "HttpFailure 500";
        QTest::newRow("no answer at all") << "dead" << false << "" << int(ApiErrorKind::Transport) << 0 << ""
                                          << "HttpFailure 0";
        QTest::newRow("data that does not read") << "undecodable" << false << "" << int(ApiErrorKind::Undecodable)
                                                 << 200 << "" << "ServiceStateError: no id";
    }
    void readsEveryEndOfACall()
    {
        QFETCH(QString, answer);
        QFETCH(bool, ok);
        QFETCH(QString, value);
        QFETCH(int, kind);
        QFETCH(int, status);
        QFETCH(QString, message);
        QFETCH(QString, raised);

        fx_->service.route("GET", "/members/:id", [answer](const StandInRequest& request, StandInReply& reply) {
            if (answer == QLatin1String("data"))
                reply.sendData(QJsonObject {{QStringLiteral("id"), request.param(QStringLiteral("id"))}});
            else if (answer == QLatin1String("refused"))
                reply.sendJson(QJsonObject {{QStringLiteral("status"), QStringLiteral("error")},
                                            {QStringLiteral("message"), QStringLiteral("  Quota reached ")}});
            else if (answer == QLatin1String("text"))
                reply.send(200, "fine");
            else if (answer == QLatin1String("404"))
                reply.sendError(404, QStringLiteral("No such member"));
            else if (answer == QLatin1String("500"))
                reply.send(500, "");
            else
                reply.sendData(QJsonObject {{QStringLiteral("id"), 7}});
        });
        const QString path = answer == QLatin1String("dead") ? ApiSessionFixture::deadAddress() + QStringLiteral("/members/m7")
                                                             : QStringLiteral("/members/m7");
        HttpRequestOptions options;
        options.extras.suppressErrorToast = true;
        const ApiResult<QString> result =
            *fx_->run(resultTestCall(ApiHttpClient::request<QString>("GET", path, {}, &resultTestId, options)));

        QCOMPARE(result.ok(), ok);
        QVERIFY(!result.isCancelled());
        if (ok) {
            QCOMPARE(result.value(), value);
            return;
        }
        const ApiError& error = result.error();
        QCOMPARE(int(error.kind), kind);
        QCOMPARE(error.httpStatus, status);
        QCOMPARE(error.serverMessage.value_or(QString()), message);
        QCOMPARE(error.transport == HttpErrorKind::None, kind != int(ApiErrorKind::Transport));
        if (kind == int(ApiErrorKind::Transport))
            QCOMPARE(error.transport, HttpErrorKind::ConnectionError);
        QVERIFY(!error.describe().isEmpty());
        QCOMPARE(resultTestRaised(error), raised);
        QVERIFY(fx_->sink.notices.isEmpty());
    }

    // Calls whose answer carries nothing to read still check the envelope; a body is sent as JSON.
    void callsWithoutDataCheckTheEnvelope()
    {
        QJsonValue received;
        fx_->service.route("PATCH", "/members/:id", [&received](const StandInRequest& request, StandInReply& reply) {
            received = request.json();
            if (request.param(QStringLiteral("id")) == QLatin1String("ok"))
                reply.sendJson(QJsonObject {{QStringLiteral("status"), QStringLiteral("success")}});
            else
                reply.sendJson(QJsonObject {{QStringLiteral("status"), QStringLiteral("fail")},
                                            {QStringLiteral("error"), QStringLiteral("Not allowed")}});
        });
        const QJsonObject body {{QStringLiteral("role"), QStringLiteral("admin")}};
        const ApiResult<ApiDone> saved = *fx_->run(
            resultTestCall(ApiHttpClient::request<ApiDone>("PATCH", QStringLiteral("/members/ok"), body, &ApiEnvelope::done)));
        QVERIFY(saved.ok());
        QCOMPARE(received.toObject(), body);

        const ApiResult<ApiDone> refused = *fx_->run(
            resultTestCall(ApiHttpClient::request<ApiDone>("PATCH", QStringLiteral("/members/no"), body, &ApiEnvelope::done)));
        QVERIFY(!refused.ok());
        QCOMPARE(refused.error().kind, ApiErrorKind::Refused);
        QCOMPARE(refused.error().serverMessage, std::optional<QString>(QStringLiteral("Not allowed")));
    }

    // A user's cancel is a result like any other, told apart from failures.
    void cancelIsAnOutcome()
    {
        const ApiResult<QString> cancelled = ApiResult<QString>::cancelled();
        QVERIFY(!cancelled.ok());
        QVERIFY(cancelled.isCancelled());
        QCOMPARE(cancelled.error().kind, ApiErrorKind::Cancelled);
        QCOMPARE(cancelled.valueOr(QStringLiteral("none")), QStringLiteral("none"));
        QVERIFY(!cancelled.toOptional());
    }

private:
    std::unique_ptr<ApiSessionFixture> fx_;
};

QUENBY_TEST(ApiResultTest)
#include "api_result_test.moc"
