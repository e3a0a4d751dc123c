// Run recovery and the per-thread reply drafts. Assistant host: the run status of a conversation (the
// demo conversation "demo-conversation" runs for 8 s after it is first asked about; every other run is
// over) and stopping a run. General API host: truncating a conversation at a message, the reply drafts
// of the demo messaging thread with approve and reject, and the conversations of a library document.
// Kept in memory per service.
#include "local_service_seeds.h"
#include "stand_in_service.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>

#include <memory>

namespace {

constexpr qint64 kChatRecoveryDemoRunMs = 8000;

struct ChatRecoveryRun {
    QElapsedTimer since; // invalid until the demo conversation is first asked about
    bool stopped = false;
};

struct ChatRecoveryDraft {
    QString id;
    QString threadId;
    QString platform;
    QString status;
    QString text;
    int minutesAgo;
    QString rejectionReason;
};

QJsonObject chatRecoveryDraftJson(const ChatRecoveryDraft& draft)
{
    const QString at = QDateTime::currentDateTimeUtc().addSecs(-60LL * draft.minutesAgo).toString(Qt::ISODateWithMs);
    QJsonObject json { { "id", draft.id },
                       { "actionType", "DM_REPLY" },
                       { "status", draft.status },
                       { "platform", draft.platform },
                       { "createdAt", at },
                       { "updatedAt", at },
                       { "payload", QJsonObject { { "threadId", draft.threadId }, { "text", draft.text } } } };
    if (!draft.rejectionReason.isEmpty())
        json.insert("rejectionReason", draft.rejectionReason);
    return json;
}

void seedChatRecoveryAssistant(StandInService& service)
{
    auto run = std::make_shared<ChatRecoveryRun>();
    service.route("GET", "/conversation/:id/run-status", [run](const StandInRequest& request, StandInReply& reply) {
        bool active = false;
        if (request.param("id") == QLatin1String("demo-conversation")) {
            if (!run->since.isValid())
                run->since.start();
            active = !run->stopped && run->since.elapsed() < kChatRecoveryDemoRunMs;
        }
        reply.sendData(QJsonObject { { "active", active } });
    });
    service.route("POST", "/conversation/stop", [run](const StandInRequest& request, StandInReply& reply) {
        const QString id = request.json().toObject().value("conversationId").toString();
        if (id.isEmpty()) {
            reply.sendError(400, "conversationId is required");
            return;
        }
        if (id == QLatin1String("demo-conversation"))
            run->stopped = true;
        reply.sendData(QJsonObject { { "stopped", true } });
    });
}

void seedChatRecoveryGeneral(StandInService& service)
{
    service.route("POST", "/conversations/:cid/messages/:mid/truncate", [](const StandInRequest& request, StandInReply& reply) {
        if (request.param("mid").isEmpty()) {
            reply.sendError(400, "A message id is required");
            return;
        }
        reply.sendData(QJsonObject { { "truncatedCount", 0 },
                                     { "boundaryCreatedAt", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs) } });
    });

    auto drafts = std::make_shared<QList<ChatRecoveryDraft>>(QList<ChatRecoveryDraft> {
        { "draft-1", "thread-demo", "instagram", "PENDING", "Thanks for asking! We open at 9 on Saturdays.", 12, {} },
        { "draft-2", "thread-demo", "instagram", "EXECUTED", "Glad you liked it.", 60 * 5, {} },
        { "draft-3", "thread-other", "instagram", "PENDING", "We ship to Norway, yes.", 30, {} },
    });
    service.route("GET", "/pending-actions", [drafts](const StandInRequest& request, StandInReply& reply) {
        const QString type = request.queryItem("actionType");
        const QString thread = request.queryItem("threadId");
        const QString platform = request.queryItem("platform");
        const QStringList statuses = request.queryItem("status").split(',', Qt::SkipEmptyParts);
        const int limit = request.queryItem("limit").isEmpty() ? 20 : request.queryItem("limit").toInt();
        QJsonArray items;
        for (const ChatRecoveryDraft& draft : *drafts) {
            if ((!type.isEmpty() && type != QLatin1String("DM_REPLY")) || (!thread.isEmpty() && draft.threadId != thread)
                || (!platform.isEmpty() && draft.platform.compare(platform, Qt::CaseInsensitive) != 0)
                || (!statuses.isEmpty() && !statuses.contains(draft.status)))
                continue;
            if (items.size() >= limit)
                break;
            items.append(chatRecoveryDraftJson(draft));
        }
        reply.sendData(QJsonObject { { "items", items }, { "total", items.size() } });
    });
    auto decide = [drafts](const QString& status) {
        return [drafts, status](const StandInRequest& request, StandInReply& reply) {
            for (ChatRecoveryDraft& draft : *drafts) {
                if (draft.id != request.param("id"))
                    continue;
                if (draft.status != QLatin1String("PENDING")) {
                    reply.sendError(409, "The draft was already decided.",
                                    { { "operatorMessage", "This draft was already handled." }, { "outcome", "already_decided" } });
                    return;
                }
                draft.status = status;
                if (status == QLatin1String("REJECTED"))
                    draft.rejectionReason = request.json().toObject().value("reason").toString();
                reply.sendData(chatRecoveryDraftJson(draft));
                return;
            }
            reply.sendError(404, "Pending action not found");
        };
    };
    service.route("POST", "/pending-actions/:id/approve", decide(QStringLiteral("APPROVED")));
    service.route("POST", "/pending-actions/:id/reject", decide(QStringLiteral("REJECTED")));

    service.route("GET", "/documents/:id/conversations", [](const StandInRequest& request, StandInReply& reply) {
        QJsonArray list;
        if (request.param("id") == QLatin1String("doc-1"))
            list.append(QJsonObject { { "conversationId", "demo-conversation" }, { "title", "Opening hours" } });
        reply.sendData(list);
    });
}

} // namespace

void seedChatRecovery(StandInService& service, LocalHost host)
{
    if (host == LocalHost::Assistant)
        seedChatRecoveryAssistant(service);
    else if (host == LocalHost::General)
        seedChatRecoveryGeneral(service);
}
