#include "services/interrupts/input_stream_cadence.h"

#include "services/http/api_http_client.h"
#include "services/http/http_failure.h"
#include "toolkit/log_categories.h"
#include "utils/url_helpers.h"

#include <QJsonObject>

namespace {

// Sends the PATCH; kept out of the coroutine so that no literal lives in its frame.
QCoro::Task<HttpResponse> inputStreamCadenceSend(const QString& streamId, int cadenceMinutes)
{
    HttpRequestOptions options;
    options.extras.suppressErrorToast = true;
    const QString path = QStringLiteral("/orlo/input-streams/") + url::pathSegment(streamId);
    return ApiHttpClient::http().patch(ApiHttpClient::url(path), QJsonObject { { QStringLiteral("cadenceMinutes"), cadenceMinutes } },
                                       std::move(options));
}

void inputStreamCadenceLogShape(const QString& streamId)
{
    qCDebug(lcHitl).noquote() << QStringLiteral("[SourceCadenceRow] unexpected answer shape for stream ") + streamId
            + QStringLiteral("; the cadence could not be reconciled.");
}

} // namespace

QCoro::Task<std::optional<ConnectionStreamSettings>> updateInputStreamCadence(QString streamId, int cadenceMinutes)
{
    const HttpResponse answer = co_await inputStreamCadenceSend(streamId, cadenceMinutes);
    HttpFailure::throwIfFailed(answer);
    const QJsonValue body = answer.data();
    if (!body.isObject()) {
        inputStreamCadenceLogShape(streamId);
        co_return std::nullopt;
    }
    co_return ConnectionStreamSettings::fromJson(body.toObject());
}
