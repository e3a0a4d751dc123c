// The bulk calls behind the review list: approve or decline chosen ids in chunks of 50, one request at a
// time, stopping at the first failure; and the send of a server-offered group by its bulk token. Both ask
// the HTTP client not to show its own error toast: the list reports the outcome itself.
//
//     const BulkRun run = co_await BulkApproveApi::runChunks(BulkApproveApi::kApprovePath, ids);
//     if (!run.failed) ... bulk::summariseBulkOutcome(run.merged, { "approvedActionIds" }, "sent");
#pragma once

#include "models/pending_action/bulk_actions.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <QCoroTask>

struct BulkRun {
    QJsonObject merged; // every array under the replies' "data", concatenated per key
    int sent = 0;       // ids in the chunks the server answered
    bool failed = false;
};

namespace BulkApproveApi {

inline constexpr const char* kApprovePath = "/pending-actions/bulk-approve";
inline constexpr const char* kRejectPath = "/pending-actions/bulk-reject";

// POSTs {"pendingActionIds": chunk} for each chunk of 50 in order; the first failure ends the walk.
QCoro::Task<BulkRun> runChunks(QString path, QStringList ids);
// POSTs {"bulkToken": token} to the approve path. Never throws.
QCoro::Task<bulk::BulkSendOutcome> sendToken(QString token);

} // namespace BulkApproveApi
