#include "seed_hitl_cards.h"

#include "stand_in_service.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

QByteArray seedHitlCardsEvent(const QJsonObject& chunk)
{
    return "data: " + QJsonDocument(chunk).toJson(QJsonDocument::Compact) + "\n\n";
}

QJsonObject seedHitlCardsSinglePost()
{
    return { { "sagaId", "demo-saga-1" }, { "title", "Opening-day reminder" }, { "totalPosts", 1 }, { "flaggedCount", 0 },
             { "reviewState", "AWAITING_REVIEW" },
             { "channelSummary", QJsonArray { QJsonObject { { "platform", "whatsapp" }, { "count", 1 }, { "mode", "dm" } } } },
             { "singleItemPreview", QJsonObject { { "platform", "whatsapp" }, { "targetLabel", "Ann Lee" },
                                                   { "text", "Hi Ann, we open the new shop on Saturday at 9. Come by for a coffee on us!" },
                                                   { "media", QJsonArray { QJsonObject { { "type", "pdf" }, { "name", "menu.pdf" } } } } } } };
}

QJsonObject seedHitlCardsBatch()
{
    return { { "sagaId", "demo-saga-2" }, { "title", "Spring sale launch" }, { "totalPosts", 3 }, { "flaggedCount", 1 },
             { "reviewState", "AWAITING_REVIEW" },
             { "channelSummary", QJsonArray { QJsonObject { { "platform", "x" }, { "count", 2 }, { "mode", "post" } },
                                              QJsonObject { { "platform", "email" }, { "count", 1 }, { "mode", "dm" } } } } };
}

} // namespace

bool chatDemoStreamHitlTurn(StandInReply& reply, const QJsonObject& body)
{
    const QString command = body.value(QStringLiteral("command")).toString();
    const bool campaign = command.contains(QLatin1String("campaign"), Qt::CaseInsensitive);
    const bool post = command.contains(QLatin1String("post"), Qt::CaseInsensitive);
    if (!campaign && !post)
        return false;
    QString conversationId = body.value(QStringLiteral("conversationId")).toString();
    if (conversationId.isEmpty())
        conversationId = QStringLiteral("demo-hitl-%1").arg(QDateTime::currentMSecsSinceEpoch());
    const QString interruptId = QStringLiteral("demo-hitl-int-%1").arg(QDateTime::currentMSecsSinceEpoch());
    const QString text = campaign ? QStringLiteral("Here is the spring campaign, ready for your review.")
                                  : QStringLiteral("Here is the post. Shall I send it?");
    const QJsonObject metadata { { "type", "interrupt" }, { "interruptStatus", "PENDING" }, { "interruptId", interruptId },
                                 { "payloadKind", "broadcast-batch-approval-v1" }, { "resumeAddress", "demo-run/broadcast" },
                                 { "payload", campaign ? seedHitlCardsBatch() : seedHitlCardsSinglePost() } };
    QByteArray events;
    events += seedHitlCardsEvent({ { "type", "meta" }, { "conversationId", conversationId } });
    events += seedHitlCardsEvent({ { "text", "Putting the batch together." }, { "metadata", QJsonObject { { "type", "thinking" } } } });
    events += seedHitlCardsEvent({ { "type", "interrupt" }, { "text", text }, { "metadata", metadata } });
    events += "data: [DONE]\n\n";
    reply.sendChunked(StandInService::splitEvery(events, 96));
    return true;
}
