#include "services/dashboard/tracking_health_api.h"

#include "services/dashboard/memory_review_api.h"
#include "services/http/http_client.h"

QCoro::Task<ApiResult<ApiDone>> TrackingHealthApi::pause(QString streamId) const
{
    return sendToIdForDone("PATCH", std::move(streamId), QStringLiteral("/orlo/input-streams/"), QString(),
                           HttpBody(QJsonObject { { QStringLiteral("status"), QStringLiteral("PAUSED") } }),
                           QStringLiteral("[TrackingHealthApi]"));
}

QCoro::Task<ApiResult<ApiDone>> TrackingHealthApi::reportBroken(QString streamId) const
{
    return sendToIdForDone("POST", std::move(streamId), QStringLiteral("/orlo/input-streams/"), QStringLiteral("/report-broken"),
                           HttpBody(), QStringLiteral("[TrackingHealthApi]"));
}
