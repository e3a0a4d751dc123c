#include "services/dashboard/memory_review_api.h"

#include "services/http/api_http_client.h"
#include "toolkit/log_categories.h"
#include "utils/url_helpers.h"

#include <QJsonArray>

QCoro::Task<ApiResult<ApiDone>> sendToIdForDone(QByteArray method, QString id, QString prefix, QString suffix,
                                                HttpBody body, QString tag)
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

QJsonObject MemoryReviewApi::approveBody(const std::optional<QString>& editedText)
{
    const QString content = editedText ? editedText->trimmed() : QString();
    if (content.isEmpty())
        return {};
    return QJsonObject { { QStringLiteral("editedPayload"),
                           QJsonObject { { QStringLiteral("captures"),
                                           QJsonArray { QJsonObject { { QStringLiteral("content"), content } } } } } } };
}

QCoro::Task<ApiResult<ApiDone>> MemoryReviewApi::approve(QString pendingActionId, std::optional<QString> editedText) const
{
    return sendToIdForDone("POST", std::move(pendingActionId), QStringLiteral("/pending-actions/"), QStringLiteral("/approve"),
                           HttpBody(approveBody(editedText)), QStringLiteral("[MemoryReviewApi]"));
}

QCoro::Task<ApiResult<ApiDone>> MemoryReviewApi::reject(QString pendingActionId) const
{
    return sendToIdForDone("POST", std::move(pendingActionId), QStringLiteral("/pending-actions/"), QStringLiteral("/reject"),
                           HttpBody(), QStringLiteral("[MemoryReviewApi]"));
}
