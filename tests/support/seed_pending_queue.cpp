#include "seed_pending_queue.h"

#include "local_service_seeds.h"
#include "stand_in_service.h"

#include <QJsonArray>
#include <QMap>

#include <memory>

namespace {

QString pendingSeedText(const QJsonValue& value)
{
    if (value.isDouble())
        return QString::number(value.toInteger());
    return value.toString();
}

QStringList pendingSeedList(const StandInRequest& request, const QString& name)
{
    return request.queryItem(name).split(QLatin1Char(','), Qt::SkipEmptyParts);
}

QJsonObject pendingSeedRow(const QString& id, const QString& type, const QDateTime& at, QJsonObject payload, QJsonObject extra = {})
{
    QJsonObject row { { "id", id }, { "actionType", type }, { "status", "PENDING" }, { "createdAt", at.toString(Qt::ISODateWithMs) },
        { "payload", payload } };
    for (auto it = extra.begin(); it != extra.end(); ++it)
        row.insert(it.key(), it.value());
    return row;
}

} // namespace

void servePendingRows(const QList<QJsonObject>& rows, const StandInRequest& request, StandInReply& reply)
{
    const QStringList statuses = request.queryItem("status").toUpper().split(QLatin1Char(','), Qt::SkipEmptyParts);
    const QStringList types = pendingSeedList(request, "actionType");
    const QStringList excluded = pendingSeedList(request, "excludeActionType");
    const QStringList nodes = pendingSeedList(request, "node");
    const QStringList ids = pendingSeedList(request, "ids");
    const QDateTime since = QDateTime::fromString(request.queryItem("resolvedSince"), Qt::ISODateWithMs);
    QList<QJsonObject> matching;
    for (const QJsonObject& row : rows) {
        const QString type = row.value("actionType").toString().toUpper();
        if (!statuses.isEmpty() && !statuses.contains(row.value("status").toString().toUpper()))
            continue;
        if ((!types.isEmpty() && !types.contains(type)) || excluded.contains(type))
            continue;
        if (!nodes.isEmpty()) {
            const bool unplaced = row.value("nodeLabel").toString().isEmpty();
            if (!(nodes.contains(row.value("node").toString()) || (unplaced && nodes.contains(QLatin1String("none")))))
                continue;
        }
        if (!ids.isEmpty() && !ids.contains(pendingSeedText(row.value("id"))))
            continue;
        if (since.isValid() && QDateTime::fromString(row.value("createdAt").toString(), Qt::ISODateWithMs) < since)
            continue;
        matching.append(row);
    }
    const int limit = qMax(1, request.queryItem("limit").toInt());
    const int page = qMax(1, request.queryItem("page").toInt());
    QJsonArray items;
    for (qsizetype i = qsizetype(page - 1) * limit; i < matching.size() && i < qsizetype(page) * limit; ++i)
        items.append(matching[i]);
    const int totalPages = qMax(1, int((matching.size() + limit - 1) / limit));
    reply.sendData(QJsonObject { { "items", items },
        { "pagination", QJsonObject { { "page", page }, { "totalPages", totalPages }, { "total", matching.size() } } } });
}

QList<QJsonObject> pendingQueueDemoRows(const QDateTime& now)
{
    QList<QJsonObject> rows;
    rows << pendingSeedRow("pq-1", "EMAIL_REPLY", now.addSecs(-300), { { "draftText", "Thanks for the order, it ships on Monday." } },
        { { "line", "Reply to Dana about the late order" }, { "node", "shop.orders" }, { "nodeLabel", "Orders" }, { "bulkApprovable", true } });
    rows << pendingSeedRow("pq-2", "REVIEW_REPLY", now.addSecs(-3600), { { "draftText", "We are glad you liked the new menu!" } },
        { { "line", "Answer a five-star review" }, { "node", "shop.reviews" }, { "nodeLabel", "Reviews" }, { "bulkApprovable", true } });
    rows << pendingSeedRow("pq-3", "CALENDAR_CREATE", now.addSecs(-7200), { { "criticality", "critical" } },
        { { "line", "Book the supplier call for Thursday" }, { "node", "shop.orders" }, { "nodeLabel", "Orders" } });
    rows << pendingSeedRow("pq-4", "COMMENT_REPLY", now.addSecs(-600),
        { { "parentPostId", "post-9" }, { "commentAuthorName", "Lee" }, { "draftText", "Yes, we open at nine." } },
        { { "line", "Reply to Lee's comment" }, { "platform", "instagram" } });
    rows << pendingSeedRow("pq-5", "COMMENT_REPLY", now.addSecs(-900),
        { { "parentPostId", "post-9" }, { "commentAuthorName", "Sam" }, { "draftText", "Thank you, Sam!" } },
        { { "line", "Reply to Sam's comment" }, { "platform", "instagram" } });
    rows << pendingSeedRow("pq-6", "MEMORY_CAPTURE", now.addSecs(-86400), {}, { { "line", "Remember the new opening hours" } });
    rows << pendingSeedRow("pq-7", "BROADCAST_POST", now.addSecs(-1200), { { "draftText", "Spring menu is here." } },
        { { "line", "Post the spring menu" } });
    QJsonObject failed = pendingSeedRow("pq-8", "DM_REPLY", now.addSecs(-2 * 86400), { { "draftText", "See you tomorrow." } },
        { { "line", "Message to Ana did not go out" }, { "canRetry", true } });
    failed.insert("status", "FAILED");
    rows << failed;
    failed = pendingSeedRow("pq-9", "EMAIL_REPLY", now.addSecs(-3 * 86400), {}, { { "line", "Reply to the landlord bounced" } });
    failed.insert("status", "FAILED");
    rows << failed;
    return rows;
}

void servePendingBulk(QList<QJsonObject>& rows, const StandInRequest& request, StandInReply& reply, bool approve)
{
    const QJsonObject body = request.json().toObject();
    const QString doneStatus = approve ? QStringLiteral("APPROVED") : QStringLiteral("REJECTED");
    QJsonArray done;
    QJsonArray skipped;
    if (approve && body.contains("bulkToken")) {
        const QString token = body.value("bulkToken").toString();
        if (token == QLatin1String("stale"))
            return reply.sendError(410, "This group changed", { { "code", "BULK_TOKEN_STALE" } });
        if (token != QLatin1String("demo-group"))
            return reply.sendError(403, "BULK_TOKEN_INVALID");
        for (QJsonObject& row : rows) {
            if (row.value("status").toString() == QLatin1String("PENDING") && row.value("bulkApprovable").toBool()) {
                row.insert("status", doneStatus);
                done.append(row.value("id"));
            }
        }
        return reply.sendData(QJsonObject { { "approvedActionIds", done },
            { "confirm", QJsonObject { { "selected", done.size() }, { "remaining", 0 }, { "dropped", QJsonArray {} } } } });
    }
    for (const QJsonValue& id : body.value("pendingActionIds").toArray()) {
        bool found = false;
        for (QJsonObject& row : rows) {
            if (pendingSeedText(row.value("id")) == id.toString() && row.value("status").toString() == QLatin1String("PENDING")) {
                row.insert("status", doneStatus);
                found = true;
            }
        }
        (found ? done : skipped).append(id);
    }
    reply.sendData(QJsonObject { { approve ? "approvedActionIds" : "rejectedActionIds", done }, { "skippedActionIds", skipped } });
}

QJsonObject pendingFacetsBody(const QList<QJsonObject>& rows)
{
    QMap<QString, QPair<QString, int>> perNode;
    int unplaced = 0;
    for (const QJsonObject& row : rows) {
        if (row.value("status").toString() != QLatin1String("PENDING"))
            continue;
        const QStringList parts = row.value("node").toString().split(QLatin1Char('.'), Qt::SkipEmptyParts);
        if (row.value("nodeLabel").toString().isEmpty() || parts.size() < 2) {
            if (row.value("nodeLabel").toString().isEmpty())
                ++unplaced;
            continue;
        }
        const QString bucket = parts.mid(0, 2).join(QLatin1Char('.'));
        auto& entry = perNode[bucket];
        entry.first = row.value("nodeLabel").toString();
        ++entry.second;
    }
    QJsonArray facets;
    for (auto it = perNode.cbegin(); it != perNode.cend(); ++it)
        facets.append(QJsonObject { { "node", it.key() }, { "label", it.value().first }, { "count", it.value().second } });
    return { { "facets", facets }, { "unplacedCount", unplaced } };
}

void seedPendingQueue(StandInService& service, LocalHost host)
{
    if (host != LocalHost::General)
        return;
    auto rows = std::make_shared<QList<QJsonObject>>(pendingQueueDemoRows(QDateTime::currentDateTimeUtc()));
    service.route("GET", "/pending-actions", [rows](const StandInRequest& request, StandInReply& reply) { servePendingRows(*rows, request, reply); });
    service.route("POST", "/pending-actions/bulk-approve",
        [rows](const StandInRequest& request, StandInReply& reply) { servePendingBulk(*rows, request, reply, true); });
    service.route("POST", "/pending-actions/bulk-reject",
        [rows](const StandInRequest& request, StandInReply& reply) { servePendingBulk(*rows, request, reply, false); });
    // GET /decisions/facets is served once, by the decision seed (seed_decisions.cpp): its entries carry
    // node, label, area, areaLabel and count, which the review list's place groups read as well.
}
