// Keeps or discards a memory capture that waits for the user's review. Stateless; both calls go through
// ApiHttpClient::http() with the client's usual error handling, and every failure comes back to the
// caller (the review sheet words it).
//
// `approve(id, edited)`: POST /pending-actions/<id>/approve with {} when `edited` is absent or blank, else
// {"editedPayload": {"captures": [{"content": <edited, trimmed>}]}}. `reject(id)`: POST
// /pending-actions/<id>/reject without a body. The id is one encoded path segment; an empty id sends
// nothing and fails.
#pragma once

#include "services/http/api_result.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QString>

#include <optional>

// Sends one request to `prefix` + the id as one encoded path segment + `suffix`, whose answer carries
// nothing we read: any 2xx is done, every failure comes back. An empty id sends nothing and fails. `tag`
// leads the log lines. The tracker calls share it.
QCoro::Task<ApiResult<ApiDone>> sendToIdForDone(QByteArray method, QString id, QString prefix, QString suffix,
                                                HttpBody body, QString tag);

class MemoryReviewApi {
public:
    QCoro::Task<ApiResult<ApiDone>> approve(QString pendingActionId, std::optional<QString> editedText = std::nullopt) const;
    QCoro::Task<ApiResult<ApiDone>> reject(QString pendingActionId) const;

    // The body approve sends.
    static QJsonObject approveBody(const std::optional<QString>& editedText);
};
