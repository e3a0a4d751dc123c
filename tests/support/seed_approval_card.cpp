#include "seed_approval_card.h"

#include "local_service_seeds.h"
#include "stand_in_service.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>

namespace {

struct ApprovalCardSeedStore {
    QHash<QString, QJsonObject> rows;
    QHash<QString, int> reads;
    QHash<QString, int> approves;
    QHash<QString, int> writes;
};

ApprovalCardSeedStore& approvalCardStore()
{
    static ApprovalCardSeedStore store;
    return store;
}

bool approvalCardOwns(const QHash<QString, QString>& params)
{
    return params.value(QStringLiteral("id")).startsWith(QLatin1String(kApprovalCardIdPrefix));
}

QString approvalCardSeedNow()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

QJsonObject approvalCardSeedCard(const QString& body)
{
    return QJsonObject { { "version", 1 },
                         { "headline", "Reply to Ann about prices" },
                         { "summary", "Ann asked what the spring menu costs." },
                         { "bodyKind", "words" },
                         { "action", QJsonObject { { "verb", "send" }, { "label", "Send email · to Ann" } } },
                         { "fields", QJsonArray { QJsonObject { { "key", "body" }, { "kind", "longtext" }, { "label", "Message" },
                                                                { "slot", "body" }, { "value", body } },
                                                  QJsonObject { { "key", "subject" }, { "kind", "text" }, { "label", "Subject" },
                                                                { "slot", "envelope" }, { "value", "Spring menu" } } } } };
}

// Settles the row unless it is settled already (409, as the service answers).
void approvalCardSettle(const StandInRequest& request, StandInReply& reply, const QString& status)
{
    QJsonObject& row = approvalCardStore().rows[request.param("id")];
    const QString current = row.value("status").toString().toUpper();
    if (current != QLatin1String("PENDING") && current != QLatin1String("FAILED")) {
        reply.sendError(409, "This action was already handled.");
        return;
    }
    row.insert("status", status);
    row.insert("updatedAt", approvalCardSeedNow());
    reply.sendData(QJsonObject { { "id", row.value("id") }, { "status", status } });
}

} // namespace

QJsonObject approvalCardClassicRow(const QString& id)
{
    return QJsonObject { { "id", id },
                         { "actionType", "EMAIL_REPLY" },
                         { "status", "PENDING" },
                         { "createdAt", QDateTime::currentDateTimeUtc().addSecs(-600).toString(Qt::ISODateWithMs) },
                         { "updatedAt", "2025-01-01T00:00:00.000Z" },
                         { "payload", QJsonObject { { "card", approvalCardSeedCard("Hello Ann, the spring menu is 42 euros.") } } } };
}

void addApprovalCardRows(const QList<QJsonObject>& rows)
{
    ApprovalCardSeedStore& store = approvalCardStore();
    for (const QJsonObject& row : rows) {
        const QString id = row.value("id").toString();
        if (id.isEmpty())
            continue;
        store.rows.insert(id, row);
        store.reads.remove(id);
        store.approves.remove(id);
        store.writes.remove(id);
    }
}

std::optional<QJsonObject> approvalCardRow(const QString& id)
{
    const auto found = approvalCardStore().rows.constFind(id);
    if (found == approvalCardStore().rows.constEnd())
        return std::nullopt;
    return *found;
}

void clearApprovalCardRows()
{
    approvalCardStore() = ApprovalCardSeedStore();
}

QList<QJsonObject> approvalCardDemoRows()
{
    QList<QJsonObject> rows;
    for (const char* id : { "pa-card-classic", "pa-card-changes", "pa-card-gone", "pa-card-held", "pa-card-refused", "pa-card-writing", "pa-card-flaky" })
        rows << approvalCardClassicRow(QString::fromLatin1(id));
    return rows;
}

void seedApprovalCard(StandInService& service, LocalHost host)
{
    if (host != LocalHost::General)
        return;
    if (approvalCardStore().rows.isEmpty())
        addApprovalCardRows(approvalCardDemoRows());

    service.routeWhen("GET", "/pending-actions/:id", approvalCardOwns, [](const StandInRequest& request, StandInReply& reply) {
        ApprovalCardSeedStore& store = approvalCardStore();
        const QString id = request.param("id");
        if (!store.rows.contains(id)) {
            reply.sendError(404, "Not found");
            return;
        }
        const int reads = ++store.reads[id];
        if (id == QLatin1String("pa-card-flaky") && store.approves.value(id) > 0) {
            reply.sendError(500, "The store is resting.");
            return;
        }
        if (id == QLatin1String("pa-card-changes") && reads >= 2) {
            QJsonObject& row = store.rows[id];
            QJsonObject payload = row.value("payload").toObject();
            payload.insert("card", approvalCardSeedCard("Hello Ann, the spring menu is now 45 euros."));
            row.insert("payload", payload);
        }
        reply.sendData(store.rows.value(id));
    });
    service.routeWhen("POST", "/pending-actions/:id/approve", approvalCardOwns, [](const StandInRequest& request, StandInReply& reply) {
        ApprovalCardSeedStore& store = approvalCardStore();
        const QString id = request.param("id");
        if (!store.rows.contains(id)) {
            reply.sendError(404, "Not found");
            return;
        }
        const int approves = ++store.approves[id];
        if (id == QLatin1String("pa-card-held") && approves == 1) {
            // The work is done but the answer never comes back.
            store.rows[id].insert("status", "APPROVED");
            reply.hold();
            return;
        }
        if (id == QLatin1String("pa-card-refused")) {
            reply.sendJson(QJsonObject { { "status", "error" }, { "message", "Sending is paused for this mailbox." } });
            return;
        }
        if (id == QLatin1String("pa-card-gone")) {
            store.rows.remove(id);
            reply.sendData(QJsonObject { { "id", id }, { "status", "APPROVED" } });
            return;
        }
        approvalCardSettle(request, reply, QStringLiteral("APPROVED"));
    });
    service.routeWhen("POST", "/pending-actions/:id/reject", approvalCardOwns, [](const StandInRequest& request, StandInReply& reply) {
        if (!approvalCardStore().rows.contains(request.param("id"))) {
            reply.sendError(404, "Not found");
            return;
        }
        approvalCardSettle(request, reply, QStringLiteral("REJECTED"));
    });
    service.routeWhen("POST", "/pending-actions/:id/handled-outside", approvalCardOwns, [](const StandInRequest& request, StandInReply& reply) {
        if (!approvalCardStore().rows.contains(request.param("id"))) {
            reply.sendError(404, "Not found");
            return;
        }
        approvalCardSettle(request, reply, QStringLiteral("RESOLVED"));
    });
    service.routeWhen("POST", "/pending-actions/:id/regenerate-draft", approvalCardOwns, [](const StandInRequest& request, StandInReply& reply) {
        ApprovalCardSeedStore& store = approvalCardStore();
        const QString id = request.param("id");
        if (!store.rows.contains(id)) {
            reply.sendError(404, "Not found");
            return;
        }
        QJsonObject& row = store.rows[id];
        const QString guidance = request.json().toObject().value("guidance").toString().trimmed();
        QJsonObject payload = row.value("payload").toObject();
        payload.insert("card", approvalCardSeedCard(guidance.isEmpty() ? QStringLiteral("Hi Ann, here is a fresh draft.") : QStringLiteral("Hi Ann, ") + guidance));
        row.insert("payload", payload);
        row.insert("updatedAt", approvalCardSeedNow());
        reply.sendData(QJsonObject { { "id", id }, { "status", row.value("status") }, { "payload", payload }, { "updatedAt", row.value("updatedAt") } });
    });
    service.routeWhen("POST", "/pending-actions/:id/write-draft", approvalCardOwns, [](const StandInRequest& request, StandInReply& reply) {
        ApprovalCardSeedStore& store = approvalCardStore();
        const QString id = request.param("id");
        if (!store.rows.contains(id)) {
            reply.sendError(404, "Not found");
            return;
        }
        if (id == QLatin1String("pa-card-writing") && ++store.writes[id] == 1) {
            reply.sendError(409, "Orlo is writing this already.", { { "outcome", "writing" } });
            return;
        }
        QJsonObject& row = store.rows[id];
        QJsonObject payload = row.value("payload").toObject();
        payload.insert("card", approvalCardSeedCard("Hello Ann, written for you just now."));
        row.insert("payload", payload);
        row.insert("updatedAt", approvalCardSeedNow());
        reply.sendData(QJsonObject { { "id", id }, { "status", row.value("status") } });
    });
}
