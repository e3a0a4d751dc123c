#include "seed_questions.h"

#include "local_service_seeds.h"
#include "seed_pending_detail.h"
#include "stand_in_service.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

QJsonObject questionsSeedRow(const char* id, const char* type, const char* payload)
{
    return { { "id", QString::fromLatin1(id) }, { "actionType", QString::fromLatin1(type) }, { "status", "PENDING" },
             { "createdAt", QDateTime::currentDateTimeUtc().addSecs(-900).toString(Qt::ISODateWithMs) },
             { "payload", QJsonDocument::fromJson(QByteArray(payload).replace('\'', '"')).object() } };
}

bool questionsSeedOwns(const QHash<QString, QString>& params)
{
    return params.value(QStringLiteral("id")).startsWith(QLatin1String("pa-q-"));
}

// Marks the stored row answered; false when it is no longer open.
bool questionsSeedResolve(const QString& id, const QString& answer)
{
    std::optional<QJsonObject> row = pendingDetailRow(id);
    if (!row || row->value("status").toString() != QLatin1String("PENDING"))
        return false;
    QJsonObject payload = row->value("payload").toObject();
    payload.insert("answer", answer);
    row->insert("payload", payload);
    row->insert("status", "RESOLVED");
    addPendingDetailRows({ *row });
    return true;
}

} // namespace

QList<QJsonObject> questionsDemoRows()
{
    return {
        questionsSeedRow("pa-q-conflict", "MEMORY_CONFLICT",
                         "{'title': 'Which delivery day is right?', 'body': 'One note says the fish arrives on Tuesdays, a newer one says Wednesdays.', "
                         "'options': [{'id': 'newer', 'label': 'Wednesdays (newer)'}, {'id': 'older', 'label': 'Tuesdays'}]}"),
        questionsSeedRow("pa-q-sheet", "SHEET_QUESTION",
                         "{'title': 'What does \\\"PD\\\" mean in your invoices sheet?', 'answerPath': '/sheets/questions/pa-q-sheet/answer', "
                         "'cell': 'PD', 'knownWords': ['Paid', 'Pending', 'Overdue', 'Refunded', 'Void', '  '], "
                         "'options': [{'id': 'remember', 'label': 'Pick its meaning'}, {'id': 'skip', 'label': 'Ask me later'}, "
                         "{'id': 'never', 'label': 'Stop asking', 'destructive': true}]}"),
        questionsSeedRow("pa-q-edit", "EMAIL_REPLY", "{'text': 'Thanks for your order, it ships on Friday.'}"),
        questionsSeedRow("pa-q-edit-start", "EMAIL_REPLY", "{'text': 'We can do the tasting on Thursday.'}"),
        questionsSeedRow("pa-q-edit-404", "EMAIL_REPLY", "{'text': 'Your table for six is booked.'}"),
        questionsSeedRow("pa-q-edit-501", "EMAIL_REPLY", "{'text': 'The terrace opens in May.'}"),
        questionsSeedRow("pa-q-edit-refused", "EMAIL_REPLY", "{'text': 'We are closed on Monday.'}"),
    };
}

void seedQuestions(StandInService& service, LocalHost host)
{
    if (host != LocalHost::General)
        return;
    addPendingDetailRows(questionsDemoRows());

    service.routeWhen("POST", "/memory/conflicts/:id/answer", questionsSeedOwns, [](const StandInRequest& request, StandInReply& reply) {
        const QString answer = request.json().toObject().value("answer").toString();
        if (answer != QLatin1String("newer") && answer != QLatin1String("older")) {
            reply.sendError(400, "Pick one of the answers.", { { "reason", "bad_answer" } });
            return;
        }
        if (!questionsSeedResolve(request.param("id"), answer)) {
            reply.sendError(409, "", { { "reason", "already_closed" } });
            return;
        }
        reply.sendData(QJsonObject { { "message", "Noted, I'll go with that." } });
    });

    service.routeWhen("POST", "/sheets/questions/:id/answer", questionsSeedOwns, [](const StandInRequest& request, StandInReply& reply) {
        const QJsonObject body = request.json().toObject();
        const QString answer = body.value("answer").toString();
        const QString id = request.param("id");
        if (answer == QLatin1String("skip")) {
            reply.sendData(QJsonObject { { "message", "I'll ask again later." }, { "status", "open" } });
            return;
        }
        if (answer == QLatin1String("never")) {
            reply.sendJson(QJsonObject { { "status", "error" }, { "message", "Only the owner can turn this off." }, { "reason", "not_allowed" } });
            return;
        }
        if (answer != QLatin1String("remember")) {
            reply.sendError(400, "Pick one of the answers.", { { "reason", "bad_answer" } });
            return;
        }
        const QString word = body.value("templateWord").toString();
        const std::optional<QJsonObject> row = pendingDetailRow(id);
        const QJsonArray known = row ? row->value("payload").toObject().value("knownWords").toArray() : QJsonArray();
        if (word == QLatin1String("Void")) {
            reply.sendError(409, "That cell changed since I asked.", { { "reason", "cell_changed" } });
            return;
        }
        if (!known.contains(word) || !questionsSeedResolve(id, word)) {
            reply.sendError(409, "", { { "reason", "already_closed" } });
            return;
        }
        reply.sendData(QJsonObject { { "message", QStringLiteral("Got it: \"%1\" means %2.").arg(body.value("shownCell").toString(), word) } });
    });

    service.routeWhen("POST", "/pending-actions/:id/thread", questionsSeedOwns, [](const StandInRequest& request, StandInReply& reply) {
        const QString id = request.param("id");
        if (id == QLatin1String("pa-q-edit-404"))
            reply.sendError(404, "Not found");
        else if (id == QLatin1String("pa-q-edit-501"))
            reply.sendError(501, "Not implemented");
        else if (id == QLatin1String("pa-q-edit-refused"))
            reply.sendError(409, "thread_locked");
        else if (id == QLatin1String("pa-q-edit-start"))
            reply.sendData(QJsonObject { { "conversationId", "conv q/1" }, { "startTurn", true }, { "command", "make it warmer & shorter" } });
        else
            reply.sendData(QJsonObject { { "conversationId", "conv-q-1" }, { "startTurn", false }, { "command", "ignored" } });
    });
}
