// The composers' drafting and the home screen's starter prompts on the general API host:
// - POST /pending-actions/threads/:threadId/draft writes a reply draft for a messaging thread and answers
//   it as a new PENDING DM_REPLY action. A thread whose id begins with "new-" has no messages yet: without
//   guidance it is refused with 422 and "code": "cold_start_no_seed".
// - POST /pending-actions/:id/regenerate-draft writes the draft of that action again (same id, PENDING).
// - GET /dashboard/starter-prompts: the first answer of a service carries two prompts and says it is still
//   preparing the rest ("refreshing": true); later answers carry all four.
// Drafts are numbered per service, so a test sees "pa-draft-1", "pa-draft-2", ...
#include "local_service_seeds.h"
#include "stand_in_service.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

#include <memory>

namespace {

struct SeedChatComposerState {
    int drafts = 0;
    int promptAnswers = 0;
};

QString seedChatComposerDraftText(const QString& guidance)
{
    if (guidance.isEmpty())
        return QStringLiteral("Thanks for getting in touch! We're open 9 to 5 on weekdays. Is there anything else I can help with?");
    return QStringLiteral("Thanks for your message! ") + guidance;
}

QJsonObject seedChatComposerAction(const QString& id, const QString& threadId, const QString& platform, const QString& draftText)
{
    const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
    QJsonObject payload { { "draftText", draftText }, { "contactDisplay", "Dana Whitfield" } };
    if (!threadId.isEmpty())
        payload.insert("threadId", threadId);
    QJsonObject action { { "id", id }, { "actionType", "DM_REPLY" }, { "status", "PENDING" },
                         { "createdAt", now }, { "updatedAt", now }, { "payload", payload } };
    if (!platform.isEmpty())
        action.insert("platform", platform);
    return action;
}

QJsonArray seedChatComposerPrompts(bool complete)
{
    QJsonArray prompts {
        QJsonObject { { "label", "Plan my week" }, { "prompt", "What should I focus on this week?" } },
        QJsonObject { { "label", "Catch up on messages" }, { "prompt", "Summarise the messages I haven't answered yet." } },
    };
    if (complete) {
        prompts.append(QJsonObject { { "label", "Check the numbers" }, { "prompt", "How did sales compare with last week?" } });
        prompts.append(QJsonObject { { "label", "Draft a post" }, { "prompt", "Draft a social post about this weekend's opening hours." } });
    }
    return prompts;
}

} // namespace

void seedChatComposer(StandInService& service, LocalHost host)
{
    if (host != LocalHost::General)
        return;
    auto state = std::make_shared<SeedChatComposerState>();
    service.route("POST", "/pending-actions/threads/:threadId/draft", [state](const StandInRequest& request, StandInReply& reply) {
        const QString threadId = request.param("threadId");
        const QJsonObject body = request.json().toObject();
        const QString guidance = body.value("guidance").toString();
        if (threadId.startsWith(QLatin1String("new-")) && guidance.isEmpty()) {
            reply.sendError(422, QStringLiteral("There are no messages in this thread to reply to yet."),
                            QJsonObject { { "code", "cold_start_no_seed" } });
            return;
        }
        const QString id = QStringLiteral("pa-draft-%1").arg(++state->drafts);
        reply.sendData(seedChatComposerAction(id, threadId, body.value("platform").toString(), seedChatComposerDraftText(guidance)));
    });
    service.route("POST", "/pending-actions/:id/regenerate-draft", [](const StandInRequest& request, StandInReply& reply) {
        const QString guidance = request.json().toObject().value("guidance").toString();
        reply.sendData(seedChatComposerAction(request.param("id"), QString(), QString(), seedChatComposerDraftText(guidance)));
    });
    service.route("GET", "/dashboard/starter-prompts", [state](const StandInRequest&, StandInReply& reply) {
        const bool first = state->promptAnswers++ == 0;
        reply.sendData(QJsonObject { { "prompts", seedChatComposerPrompts(!first) }, { "refreshing", first } });
    });
}
