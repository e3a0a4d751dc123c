#include "models/pending_action_snapshot.h"

#include "models/bound_artifact.h"
#include "utils/json_read.h"

PendingActionSnapshot PendingActionSnapshot::fromJson(const QJsonObject& json)
{
    PendingActionSnapshot snapshot;
    snapshot.id = json::readIdText(json, u"id");
    const QString status = json::readIdText(json, u"status");
    if (!status.isEmpty())
        snapshot.status = status;
    snapshot.createdAt = QDateTime::currentDateTimeUtc();
    if (auto text = json::optString(json, u"createdAt")) {
        if (auto parsed = BoundArtifact::parseTime(*text))
            snapshot.createdAt = *parsed;
    }
    snapshot.payload = json::readObject(json, u"payload");
    snapshot.rejectionReason = json::optString(json, u"rejectionReason");
    snapshot.retryable = json::readBool(json, u"retryable");
    return snapshot;
}
