#include "seed_approval_slots.h"

#include "local_service_seeds.h"
#include "stand_in_service.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

QHash<QString, QJsonObject>& approvalSlotsStore()
{
    static QHash<QString, QJsonObject> store;
    return store;
}

QJsonObject approvalSlotsJson(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

bool approvalSlotsHolds(const QHash<QString, QString>& params)
{
    const QString id = params.value(QStringLiteral("id"));
    return id.startsWith(QLatin1String("pa-slots-")) && approvalSlotsStore().contains(id);
}

} // namespace

QList<QJsonObject> approvalSlotsRows()
{
    QList<QJsonObject> rows;
    rows << approvalSlotsJson(R"j({"id":"pa-slots-open","status":"PENDING","actionType":"EMAIL_REPLY","createdAt":"2024-12-31T23:40:00Z",
        "decisionLabels":{"dec-7":"Reply to supplier questions"},
        "payload":{"decisionId":"dec-7","card":{"version":1,"headline":"Confirm the Thursday delivery",
          "summary":"I'll tell **Harbour Supplies** that Thursday works.","action":{"label":"Send e-mail"},
          "fields":[{"key":"to","kind":"text","label":"To","value":"orders@harbour.example","readOnly":true},
                    {"key":"subject","kind":"text","label":"Subject","value":"Thursday delivery"},
                    {"key":"body","kind":"longtext","label":"Reply","value":"Thursday works for us; see you at nine."}]}}})j");
    rows << approvalSlotsJson(R"j({"id":"pa-slots-pairs","status":"PENDING","actionType":"CONTENT_PUBLISH",
        "payload":{"text":"Three ways to share the spring menu.","pairs":[
          {"verb":"post","thing":"reel","label":"Post the reel","credits":2},
          {"verb":"post","thing":"story","label":"Post a story","credits":1.5},
          {"verb":"send","thing":"newsletter","label":"Send the newsletter"}]}})j");
    rows << approvalSlotsJson(R"j({"id":"pa-slots-batch","status":"PENDING","actionType":"TASK_BATCH",
        "payload":{"text":"Three follow-ups from Monday's call.","batchItems":[
          {"id":"b1","card":{"version":1,"headline":"Call Ada back","action":{"label":"Call"},"fields":[{"key":"when","kind":"text","label":"When","value":"Tomorrow 10:00"}]}},
          {"id":"b2","editableFields":[{"key":"at","label":"Remind me","at":"2025-01-03T09:00:00Z","zone":"Europe/Oslo"}]},
          {"id":"b3","summary":"Send the price list"}]}})j");
    rows << approvalSlotsJson(R"j({"id":"pa-slots-choice","status":"PENDING","actionType":"EMAIL_REPLY",
        "payload":{"card":{"version":1,"headline":"Answer the booking question",
          "fields":[{"key":"mailbox","kind":"choice","label":"Mailbox","required":true,
                     "options":[{"value":"a","label":"hello@cafe.example"},{"value":"b","label":"team@cafe.example"}]},
                    {"key":"body","kind":"longtext","label":"Reply","value":"Yes, we have a table for six."}],
          "choices":[{"id":"tomorrow","label":"Send tomorrow"}]}}})j");
    rows << approvalSlotsJson(R"j({"id":"pa-slots-door","status":"PENDING","actionType":"GOAL_CHECK",
        "payload":{"card":{"version":1,"headline":"Look over the spring goals","bodyKind":"door",
          "door":{"route":"/goals/spring-2025","word":"Open goals"},"fields":[]}}})j");
    rows << approvalSlotsJson(R"j({"id":"pa-slots-blocked","status":"PENDING","actionType":"EMAIL_REPLY",
        "payload":{"blocked":true,"blockedReason":"The customer asked for a refund; that is yours to answer."}})j");
    rows << approvalSlotsJson(R"j({"id":"pa-slots-settled","status":"EXECUTED","actionType":"CONTENT_PUBLISH",
        "outcome":{"line":"Posted the spring menu reel","open":{"kind":"url","id":"https://social.example/p/42"},
          "media":[{"url":"https://cdn.example/reel.mp4","kind":"video","alt":"The spring reel"},{"url":"https://cdn.example/cover.png"}]},
        "payload":{"text":"The spring menu reel."}})j");
    rows << approvalSlotsJson(R"j({"id":"pa-slots-retry","status":"FAILED","canRetry":true,"actionType":"EMAIL_REPLY",
        "outcome":{"line":"The mail server refused the message."},
        "payload":{"draftText":"Thanks, Thursday works for us."}})j");
    return rows;
}

QJsonObject approvalSlotsRow(const QString& id)
{
    for (const QJsonObject& row : approvalSlotsRows())
        if (row.value(QLatin1String("id")).toString() == id)
            return row;
    return {};
}

void resetApprovalSlotsRows()
{
    approvalSlotsStore().clear();
    for (const QJsonObject& row : approvalSlotsRows())
        approvalSlotsStore().insert(row.value(QLatin1String("id")).toString(), row);
}

void putApprovalSlotsRow(const QJsonObject& row)
{
    const QString id = row.value(QLatin1String("id")).toString();
    if (id.startsWith(QLatin1String("pa-slots-")))
        approvalSlotsStore().insert(id, row);
}

void seedApprovalSlots(StandInService& service, LocalHost host)
{
    if (host != LocalHost::General)
        return;
    if (approvalSlotsStore().isEmpty())
        resetApprovalSlotsRows();
    service.routeWhen("GET", "/pending-actions/:id", approvalSlotsHolds, [](const StandInRequest& request, StandInReply& reply) {
        reply.sendData(approvalSlotsStore().value(request.param("id")));
    });
    service.routeWhen("POST", "/pending-actions/:id/approve", approvalSlotsHolds, [](const StandInRequest& request, StandInReply& reply) {
        QJsonObject& row = approvalSlotsStore()[request.param("id")];
        row.insert("status", "EXECUTED");
        row.insert("outcome", QJsonObject { { "line", "Done as you approved." } });
        reply.sendData(row);
    });
    service.routeWhen("POST", "/pending-actions/:id/reject", approvalSlotsHolds, [](const StandInRequest& request, StandInReply& reply) {
        QJsonObject& row = approvalSlotsStore()[request.param("id")];
        row.insert("status", "REJECTED");
        reply.sendData(row);
    });
}
