#include "services/dashboard/tracking_health_api.h"

#include "services/http/api_http_client.h"
#include "toolkit/log_categories.h"
#include "utils/url_helpers.h"

namespace {

// Sends one request whose answer carries nothing we read: any 2xx is done, every failure comes back.
QCoro::Task<ApiResult<ApiDone>> trackingSend(QByteArray method, QString id, QString prefix, QString suffix, HttpBody body,
                                           QString tag)
{
    if (id.isEmpty()) {
        qCWarning(lcService).noquote() << tag + QStringLiteral(" No id to send to");
        co_return ApiError::undecodable(0, QStringLiteral("no id"));
    }
    const QString path = prefix + url::pathSegment(id) + suffix;
    const HttpResponse response = co_await ApiHttpClient::http().request(method, ApiHttpClient::url(path), body);
    if (response.isSuccess())
        co_return ApiDone {};
    qCInfo(lcService).noquote() << tag + QStringLiteral(" Request failed: ") + response.failureText();
    co_return ApiError::fromFailedResponse(response);
}

} // namespace

QCoro::Task<ApiResult<ApiDone>> TrackingHealthApi::pause(QString streamId) const
{
    return trackingSend("PATCH", std::move(streamId), QStringLiteral("/orlo/input-streams/"), QString(),
                      HttpBody(QJsonObject { { QStringLiteral("status"), QStringLiteral("PAUSED") } }),
                      QStringLiteral("[TrackingHealthApi]"));
}

QCoro::Task<ApiResult<ApiDone>> TrackingHealthApi::reportBroken(QString streamId) const
{
    return trackingSend("POST", std::move(streamId), QStringLiteral("/orlo/input-streams/"), QStringLiteral("/report-broken"),
                      HttpBody(), QStringLiteral("[TrackingHealthApi]"));
}
