#include "seed_chat_answers.h"

#include "local_service_seeds.h"
#include "stand_in_service.h"

#include <QJsonDocument>

namespace {

QByteArray seedChatAnswersEvent(const QJsonObject& chunk)
{
    return "data: " + QJsonDocument(chunk).toJson(QJsonDocument::Compact) + "\n\n";
}

QJsonObject seedChatAnswersToken(const QString& text)
{
    return { { "text", text }, { "metadata", QJsonObject { { "type", "llm_token" }, { "isSynthesis", true } } } };
}

} // namespace

bool isInterruptAnswerBody(const QJsonObject& body)
{
    return body.contains(QStringLiteral("resumeEvent")) || body.value(QStringLiteral("isInterruptResponse")) == QJsonValue(true);
}

QString interruptAnswerFollowUpText(const QJsonObject& body)
{
    const QString command = body.value(QStringLiteral("command")).toString();
    const QString kind = body.value(QStringLiteral("resumeEvent")).toObject().value(QStringLiteral("kind")).toString();
    if (command == QLatin1String("HITL_ACTION::RETRY"))
        return QStringLiteral("Trying that step again now.");
    if (kind == QLatin1String("refine-proposal-v1"))
        return QStringLiteral("Got it. I'll rework the proposal along those lines.");
    if (kind.startsWith(QLatin1String("answer-")))
        return QStringLiteral("Thanks for answering. I'll carry on from here.");
    if (command == QLatin1String("HITL_ACTION::REJECT"))
        return QStringLiteral("Understood. I won't go ahead with that.");
    if (command == QLatin1String("HITL_ACTION::APPROVE"))
        return QStringLiteral("Thanks. I'm going ahead with that now.");
    return QStringLiteral("Thanks. I've noted your decisions.");
}

void writeInterruptAnswerFollowUp(StandInStream& stream, const QJsonObject& body)
{
    QByteArray events;
    const QJsonValue conversationId = body.value(QStringLiteral("conversationId"));
    if (conversationId.isString() && !conversationId.toString().isEmpty())
        events += seedChatAnswersEvent({ { "type", "meta" }, { "conversationId", conversationId } });
    const QStringList words = interruptAnswerFollowUpText(body).split(QLatin1Char(' '));
    for (qsizetype i = 0; i < words.size(); ++i)
        events += seedChatAnswersEvent(seedChatAnswersToken(i == 0 ? words.at(i) : QStringLiteral(" ") + words.at(i)));
    events += seedChatAnswersEvent({ { "metadata", QJsonObject { { "type", "complete" } } } });
    events += "data: [DONE]\n\n";
    stream.writeScripted(StandInService::splitEvery(events, 64));
    stream.finish();
}

void writeInterruptAnswerFollowUp(StandInReply& reply, const QJsonObject& body)
{
    writeInterruptAnswerFollowUp(*reply.startStream(), body);
}

void seedChatAnswers(StandInService& service, LocalHost host)
{
    if (host != LocalHost::General)
        return;
    // Commits the setup session of a conversation (a strategy draft being finalised).
    service.route("POST", "/setup/sessions/:cid/commit", [](const StandInRequest& request, StandInReply& reply) {
        const QString conversationId = request.param("cid");
        if (conversationId.trimmed().isEmpty()) {
            reply.sendError(400, QStringLiteral("A conversation id is required."));
            return;
        }
        reply.sendData(QJsonObject { { "conversationId", conversationId }, { "committed", true } });
    });
}
