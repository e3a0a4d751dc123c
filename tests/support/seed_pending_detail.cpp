#include "seed_pending_detail.h"

#include "local_service_seeds.h"
#include "seed_demo.h"
#include "stand_in_service.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>

namespace {

QHash<QString, QJsonObject>& pendingDetailStore()
{
    static QHash<QString, QJsonObject> store;
    return store;
}

bool pendingDetailHolds(const QHash<QString, QString>& params)
{
    return pendingDetailStore().contains(params.value(QStringLiteral("id")));
}

QString pendingDetailNow()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

// Settles the stored row; an already settled row answers 409 as the service does.
void pendingDetailSettle(const StandInRequest& request, StandInReply& reply, const QString& status)
{
    QJsonObject& row = pendingDetailStore()[request.param("id")];
    const QString current = row.value("status").toString().toUpper();
    if (current != QLatin1String("PENDING") && current != QLatin1String("FAILED")) {
        reply.sendError(409, "This action was already handled.", { { "operatorMessage", "This action was already handled." } });
        return;
    }
    row.insert("status", status);
    row.insert("updatedAt", pendingDetailNow());
    const QString reason = request.json().toObject().value("reason").toString();
    if (!reason.isEmpty())
        row.insert("rejectionReason", reason);
    reply.sendData(QJsonObject { { "id", row.value("id") }, { "status", status } });
}

QJsonObject pendingDetailRowOf(const QString& id, const QString& type, const QJsonObject& payload, const QJsonObject& extra = {})
{
    QJsonObject row { { "id", id }, { "actionType", type }, { "status", "PENDING" },
                      { "createdAt", QDateTime::currentDateTimeUtc().addSecs(-1800).toString(Qt::ISODateWithMs) },
                      { "payload", payload } };
    for (auto it = extra.begin(); it != extra.end(); ++it)
        row.insert(it.key(), it.value());
    return row;
}

} // namespace

void addPendingDetailRows(const QList<QJsonObject>& rows)
{
    for (const QJsonObject& row : rows) {
        const QJsonValue id = row.value("id");
        if (id.isString() && !id.toString().isEmpty())
            pendingDetailStore().insert(id.toString(), row);
    }
}

std::optional<QJsonObject> pendingDetailRow(const QString& id)
{
    const auto it = pendingDetailStore().constFind(id);
    if (it == pendingDetailStore().constEnd())
        return std::nullopt;
    return *it;
}

void clearPendingDetailRows()
{
    pendingDetailStore().clear();
}

QList<QJsonObject> pendingDetailDemoRows()
{
    const QString leader = QString::fromLatin1(kDemoUserId);
    QList<QJsonObject> rows;
    const QJsonObject dmCard {
        { "version", 1 },
        { "headline", "Reply to Ana about Saturday's booking" },
        { "summary", "Ana asked whether the table for six is still free on Saturday." },
        { "fields", QJsonArray { QJsonObject { { "key", "body" }, { "kind", "text" }, { "label", "Reply" }, { "slot", "body" },
                                               { "value", "" }, { "writeOnDemand", true } } } },
    };
    rows << pendingDetailRowOf("pd-dm-card", "DM_REPLY",
                               { { "card", dmCard }, { "draftState", "not_written" }, { "platform", "instagram" } },
                               { { "line", "Reply to Ana about Saturday" }, { "platform", "instagram" }, { "leaderId", leader } });
    rows << pendingDetailRowOf("pd-broadcast", "BROADCAST_POST", {},
                               { { "platform", "linkedin" }, { "leaderName", "Maya Lind" }, { "campaignName", "Spring menu" },
                                 { "content", QJsonObject { { "text", "Our spring menu is here: wild garlic, new potatoes and rhubarb." } } },
                                 { "platformConfig", QJsonObject { { "platformName", "LinkedIn" }, { "platformWebUrl", "https://www.linkedin.com/" },
                                                                   { "supportsApiPosting", true } } } });
    rows << pendingDetailRowOf("pd-sender-check", "SENDER_CHECK", { { "sender", "offers@bulk-mail.example" } },
                               { { "line", "Is this sender genuine?" } });
    rows << pendingDetailRowOf("pd-recipients", "DM_REPLY",
                               { { "recipients", QJsonArray { QJsonObject { { "subjectId", "s-1" }, { "name", "Ana" }, { "channel", "whatsapp" },
                                                                            { "message", "Your table is booked." } },
                                                              QJsonObject { { "subjectId", "s-2" }, { "name", "Lee" }, { "channel", "whatsapp" },
                                                                            { "message", "Your table is booked." } } } } },
                               { { "line", "Tell two guests their table is booked" } });
    rows << pendingDetailRowOf("pd-comment", "COMMENT_REPLY",
                               { { "commentAuthorName", "Lee" }, { "commentText", "Do you open at nine?" }, { "draftText", "Yes, we open at nine." } },
                               { { "line", "Reply to Lee's comment" }, { "platform", "instagram" }, { "leaderId", leader } });
    return rows;
}

void seedPendingDetail(StandInService& service, LocalHost host)
{
    if (host != LocalHost::General)
        return;
    addPendingDetailRows(pendingDetailDemoRows());
    service.routeData("GET", QStringLiteral("/auth/me"), demoSessionContext());
    service.routeWhen("GET", "/pending-actions/:id", pendingDetailHolds, [](const StandInRequest& request, StandInReply& reply) {
        reply.sendData(pendingDetailStore().value(request.param("id")));
    });
    service.routeWhen("POST", "/pending-actions/:id/approve", pendingDetailHolds, [](const StandInRequest& request, StandInReply& reply) {
        pendingDetailSettle(request, reply, QStringLiteral("APPROVED"));
    });
    service.routeWhen("POST", "/pending-actions/:id/reject", pendingDetailHolds, [](const StandInRequest& request, StandInReply& reply) {
        pendingDetailSettle(request, reply, QStringLiteral("REJECTED"));
    });
    service.routeWhen("POST", "/broadcast/pending-actions/:id/approve", pendingDetailHolds, [](const StandInRequest& request, StandInReply& reply) {
        pendingDetailSettle(request, reply, QStringLiteral("APPROVED"));
    });
    service.routeWhen("POST", "/broadcast/pending-actions/:id/reject", pendingDetailHolds, [](const StandInRequest& request, StandInReply& reply) {
        pendingDetailSettle(request, reply, QStringLiteral("REJECTED"));
    });
    service.routeWhen("POST", "/pending-actions/:id/regenerate-draft", pendingDetailHolds, [](const StandInRequest& request, StandInReply& reply) {
        QJsonObject& row = pendingDetailStore()[request.param("id")];
        const QString guidance = request.json().toObject().value("guidance").toString().trimmed();
        QJsonObject payload = row.value("payload").toObject();
        const QString before = payload.value("draftText").toString();
        payload.insert("draftText", guidance.isEmpty() ? before + QStringLiteral(" (rewritten)") : QStringLiteral("Rewritten: ") + guidance);
        row.insert("payload", payload);
        row.insert("updatedAt", pendingDetailNow());
        reply.sendData(QJsonObject { { "id", row.value("id") }, { "status", row.value("status") }, { "payload", payload },
                                     { "updatedAt", row.value("updatedAt") } });
    });
    service.routeWhen("POST", "/pending-actions/:id/write-draft", pendingDetailHolds, [](const StandInRequest& request, StandInReply& reply) {
        QJsonObject& row = pendingDetailStore()[request.param("id")];
        QJsonObject payload = row.value("payload").toObject();
        const QString draft = QStringLiteral("Hi! Yes, the table for six is still free on Saturday. Shall I book it for you?");
        payload.insert("draftState", "written");
        payload.insert("draftBody", draft);
        payload.insert("draftText", draft);
        QJsonObject card = payload.value("card").toObject();
        if (!card.isEmpty()) {
            QJsonArray fields;
            for (const QJsonValue& field : card.value("fields").toArray()) {
                QJsonObject written = field.toObject();
                if (written.value("writeOnDemand").toBool()) {
                    written.insert("value", draft);
                    written.remove("writeOnDemand");
                }
                fields.append(written);
            }
            card.insert("fields", fields);
            payload.insert("card", card);
        }
        row.insert("payload", payload);
        row.insert("updatedAt", pendingDetailNow());
        reply.sendData(QJsonObject { { "id", row.value("id") }, { "status", row.value("status") } });
    });
}
