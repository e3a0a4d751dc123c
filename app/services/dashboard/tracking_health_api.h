// Pauses a tracker (input stream) that stopped working, or reports it as broken. Stateless; failures come
// back to the caller, with the client's usual error handling.
//
// `pause(id)`: PATCH /orlo/input-streams/<id> with {"status": "PAUSED"}. `reportBroken(id)`: POST
// /orlo/input-streams/<id>/report-broken without a body. The id is one encoded path segment.
#pragma once

#include "services/http/api_result.h"

#include <QCoroTask>
#include <QString>

class TrackingHealthApi {
public:
    QCoro::Task<ApiResult<ApiDone>> pause(QString streamId) const;
    QCoro::Task<ApiResult<ApiDone>> reportBroken(QString streamId) const;
};
