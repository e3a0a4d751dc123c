// The demo chat: a 120-message conversation "demo-conversation" on the general API host holding every kind of
// transcript row (user turns with attachments, answers with reasoning rounds, receipts, artifacts and source
// items, a progress note, resolved, retried and pending interrupts, an approval, a setup session and a
// screen snapshot), and on the assistant host a respond endpoint that streams plain turns in random-size
// chunks. A turn that starts a new chat is kept, so the conversation it creates can be loaded afterwards.
#include "local_service_seeds.h"
#include "seed_chat_demo.h"

#include "seed_approvals.h"
#include "seed_chat_answers.h"
#include "seed_chat_demo_proposals.h"
#include "seed_multi_item_demo.h"
#include "seed_hitl_cards.h"
#include "seed_strategy.h"
#include "stand_in_service.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QRandomGenerator>

#include <memory>

namespace {

// The conversation ends about now, so its pending requests are still open; fixed for the process, so that
// every page agrees.
QDateTime chatDemoBaseTime()
{
    static const QDateTime base = [] {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        return QDateTime(now.date(), QTime(now.time().hour(), now.time().minute()), Qt::UTC).addSecs(-30LL * 121);
    }();
    return base;
}

QString chatDemoTime(int index) { return chatDemoBaseTime().addSecs(30LL * index).toString(Qt::ISODateWithMs); }

QJsonObject chatDemoMessage(int index, const QString& role, const QString& content, QJsonObject metadata = {},
                            const QString& type = QStringLiteral("TEXT"))
{
    metadata.insert(QStringLiteral("role"), role);
    const QString at = chatDemoTime(index);
    return { { "id", QStringLiteral("demo-m%1").arg(index, 3, 10, QLatin1Char('0')) },
             { "conversationId", QString::fromLatin1(kChatDemoConversationId) },
             { "content", content },
             { "type", type },
             { "role", role },
             { "direction", role == QLatin1String("user") ? "OUTBOUND" : "INBOUND" },
             { "status", "ACTIVE" },
             { "metadata", metadata },
             { "createdAt", at },
             { "updatedAt", at } };
}

QJsonArray chatDemoRounds(const QString& topic)
{
    return QJsonArray {
        QJsonObject { { "roundIndex", 0 },
                      { "reasoning", QStringLiteral("The question is about %1; the records of the last four weeks answer it.").arg(topic) },
                      { "steps", QJsonArray { QJsonObject { { "type", "tool" }, { "message", "Searching records" }, { "toolName", "search_records" },
                                                            { "durationMs", 420 }, { "status", "ok" } } } } },
        QJsonObject { { "roundIndex", 1 },
                      { "reasoning", QStringLiteral("Comparing against the same weeks last year.") },
                      { "steps", QJsonArray { QJsonObject { { "type", "tool" }, { "message", "Reading the sales sheet" }, { "toolName", "read_sheet" } } } } },
    };
}

QJsonObject chatDemoAnswer(int index, int turn)
{
    const QString topic = QStringLiteral("week %1").arg(turn + 1);
    switch (turn % 6) {
    case 0:
        return chatDemoMessage(index, "assistant", QStringLiteral("**Sales in %1** rose 8% against the week before.\n\n- Online: up 12%\n- Shop: up 3%").arg(topic),
                               { { "thinkingSegments", chatDemoRounds(topic) }, { "thinkingDuration", 14000 } });
    case 1:
        return chatDemoMessage(index, "assistant", QStringLiteral("Done: the follow-ups for %1 are sent.").arg(topic),
                               { { "executionReceipts", QJsonArray { QJsonObject { { "status", "EXECUTED" }, { "label", "Sent 3 follow-up e-mails" } },
                                                                     QJsonObject { { "status", "DECLINED" }, { "label", "Post to the team channel" },
                                                                                   { "reason", "Left out by your decision" } } } } });
    case 2:
        return chatDemoMessage(index, "assistant", QStringLiteral("I wrote the summary of %1 as a document.").arg(topic),
                               { { "artifacts", QJsonArray { QJsonObject { { "artifactId", QStringLiteral("art-demo-%1").arg(turn) }, { "kind", "doc" },
                                                                           { "fileName", QStringLiteral("summary-week-%1.md").arg(turn + 1) },
                                                                           { "role", "CREATED" } } } } });
    case 3: {
        const QJsonObject metadata { { "type", "interrupt" }, { "interruptStatus", "RESOLVED" }, { "resolution", "approved" },
                                     { "interruptId", QStringLiteral("demo-int-%1").arg(turn) },
                                     { "resolvedAt", chatDemoTime(index) }, { "thinkingSegments", chatDemoRounds(topic) } };
        return chatDemoMessage(index, "assistant", QStringLiteral("Send the price update for %1?").arg(topic), metadata, "interrupt");
    }
    case 4:
        return chatDemoMessage(index, "assistant", QStringLiteral("Harbour festival moves to the first weekend of %1.").arg(topic),
                               { { "relevanceScore", 0.82 }, { "smartBrevitySummary", "Foot traffic near the shop should double." },
                                 { "newsItem", QJsonObject { { "title", "Harbour festival dates set" }, { "source", "Local Herald" } } } });
    default:
        return chatDemoMessage(index, "assistant", QStringLiteral("Checking the calendar for %1…").arg(topic), { { "type", "progress" } }, "progress");
    }
}

QJsonArray chatDemoBuild()
{
    QJsonArray list;
    int index = 1;
    for (int turn = 0; index <= 110; ++turn) {
        QJsonObject user = chatDemoMessage(index, "user", QStringLiteral("How did %1 go?").arg(QStringLiteral("week %1").arg(turn + 1)));
        if (turn % 10 == 0)
            user.insert("attachments", QJsonArray { QJsonObject { { "id", QStringLiteral("att-%1").arg(turn) },
                                                                  { "url", QStringLiteral("https://files.example/receipt-%1.png").arg(turn) },
                                                                  { "fileName", QStringLiteral("receipt-%1.png").arg(turn) },
                                                                  { "fileType", "IMAGE" }, { "mimeType", "image/png" }, { "size", 48213 } } });
        list.append(user);
        ++index;
        list.append(chatDemoAnswer(index, turn));
        ++index;
    }
    // The tail: an approval, a retried request, a run of interrupts holding a pending one, an ask, an answer
    // with follow-up prompts.
    list.append(chatDemoMessage(111, "user", "Tell the supplier about the new delivery date."));
    list.append(chatDemoMessage(112, "assistant", "Approve the e-mail to the supplier.", { { "type", "approval" }, { "pendingActionId", "pa-77" } }));
    QJsonObject retried = chatDemoMessage(113, "assistant", "Post the opening hours.", { { "type", "interrupt" }, { "interruptStatus", "PENDING" }, { "retrying", true } }, "interrupt");
    list.append(retried);
    list.append(chatDemoMessage(114, "user", "And plan next week's posts."));
    list.append(chatDemoMessage(115, "assistant", "Publish Monday's post?", { { "type", "interrupt" }, { "interruptStatus", "EXPIRED" } }, "interrupt"));
    list.append(chatDemoMessage(116, "assistant", "Publish Wednesday's post?", { { "type", "interrupt" }, { "interruptStatus", "PENDING" },
                                                                                 { "thinkingSegments", chatDemoRounds("the posts") } }, "interrupt"));
    list.append(chatDemoMessage(117, "assistant", "Three replies to approve", { { "type", "interrupt" }, { "interruptStatus", "PENDING" },
                                                                                { "header", "Three replies to approve" },
                                                                                { "items", QJsonArray { QJsonObject { { "id", "i1" }, { "title", "Reply to Ann" } },
                                                                                                        QJsonObject { { "id", "i2" }, { "title", "Reply to Bo" } },
                                                                                                        QJsonObject { { "id", "i3" }, { "title", "Reply to Cy" } } } } }, "interrupt"));
    list.append(chatDemoMessage(118, "user", "One more thing: what should the budget be?"));
    list.append(chatDemoMessage(119, "assistant", "How much can you spend per week?", { { "type", "interrupt" }, { "interruptStatus", "PENDING" },
                                                                                        { "payloadKind", "question-card-v1" } }, "interrupt"));
    list.append(chatDemoMessage(120, "assistant", "With **€400 a week** the spring campaign reaches about 9,000 people.",
                                { { "suggestedPrompts", QJsonArray { "Draft the first post", "Compare with last spring", "  ", "Set a weekly cap", "Show the audience" } },
                                  { "thinkingSegments", chatDemoRounds("the budget") } }));
    return list;
}

QJsonObject chatDemoConversationJson(const QString& id, const QString& title, const QString& source, const QJsonObject& metadata)
{
    return { { "id", id }, { "title", title }, { "source", source }, { "metadata", metadata },
             { "createdAt", chatDemoTime(0) }, { "updatedAt", chatDemoTime(120) } };
}

// One page of `all` (oldest first): page 1 is the newest `limit`.
void chatDemoSendPage(const StandInRequest& request, StandInReply& reply, QJsonObject conversation, const QJsonArray& all)
{
    const int page = std::max(1, request.queryItem("page").toInt());
    const int limit = request.queryItem("limit").isEmpty() ? 50 : std::clamp(request.queryItem("limit").toInt(), 1, 100);
    const qsizetype end = std::max<qsizetype>(0, all.size() - qsizetype(page - 1) * limit);
    const qsizetype begin = std::max<qsizetype>(0, end - limit);
    QJsonArray messages;
    for (qsizetype i = begin; i < end; ++i)
        messages.append(all.at(i));
    conversation.insert("messages", messages);
    conversation.insert("totalMessages", all.size());
    conversation.insert("page", page);
    conversation.insert("limit", limit);
    if (request.queryItem("includeArtifacts") == QLatin1String("1"))
        conversation.insert("openArtifacts", QJsonArray { QJsonObject { { "artifactId", "art-demo-2" }, { "kind", "doc" },
                                                                        { "fileName", "summary-week-3.md" }, { "role", "CREATED" } } });
    reply.sendData(conversation);
}

QJsonObject chatDemoEvent(const QString& type, QJsonObject metadata = {}, const QString& text = {})
{
    QJsonObject event;
    if (!text.isEmpty())
        event.insert("text", text);
    if (!type.isEmpty()) {
        metadata.insert("type", type);
        event.insert("metadata", metadata);
    }
    return event;
}

QByteArray chatDemoSse(const QJsonObject& chunk)
{
    return "data: " + QJsonDocument(chunk).toJson(QJsonDocument::Compact) + "\n\n";
}

// The events of a plain turn answering `command`, ending with the final message and the end marker.
QString chatDemoAnswerText(const QString& command)
{
    return QStringLiteral("Here is what I found about “%1”: sales are up 8% on the week, and I saved a short summary.").arg(command.left(60));
}

QByteArray chatDemoTurn(const QString& conversationId, const QString& userMessageId, const QString& command, int turn)
{
    const QString answer = chatDemoAnswerText(command);
    QByteArray body;
    body += chatDemoSse({ { "type", "meta" }, { "conversationId", conversationId }, { "userMessageId", userMessageId } });
    body += chatDemoSse(chatDemoEvent("thinking", { { "message", "Thinking..." } }));
    body += chatDemoSse(chatDemoEvent("reasoning_token", { { "roundIndex", 0 } }, "Looking at the records of the last weeks."));
    body += chatDemoSse(chatDemoEvent("tool_execution", { { "toolCallId", "tc-search" }, { "roundIndex", 0 },
                                                          { "data", QJsonObject { { "toolName", "search_records" } } } }, "Searching records"));
    body += chatDemoSse(chatDemoEvent("tool_result", { { "toolCallId", "tc-search" }, { "durationMs", 420 }, { "status", "ok" } }));
    body += chatDemoSse(chatDemoEvent("llm_token", { { "isSynthesis", false }, { "roundIndex", 1 }, { "segmentBoundary", true } },
                                      "Comparing with the same week last year."));
    body += chatDemoSse(chatDemoEvent("tool_execution", { { "toolCallId", "tc-artifact" }, { "roundIndex", 1 },
                                                          { "data", QJsonObject { { "toolName", "create_artifact" }, { "status", "executing" },
                                                                                  { "args", QJsonObject { { "fileName", "week-summary.md" }, { "kind", "doc" } } } } } },
                                      "Writing the summary"));
    const QString artifactId = QStringLiteral("art-turn-%1").arg(turn);
    body += chatDemoSse(chatDemoEvent("artifacts", { { "artifacts", QJsonArray { QJsonObject { { "artifactId", artifactId }, { "kind", "doc" },
                                                                                                { "fileName", "week-summary.md" }, { "role", "CREATED" } } } },
                                                     { "executionReceipts", QJsonArray { QJsonObject { { "status", "EXECUTED" }, { "label", "Saved week-summary.md" } } } } }));
    body += chatDemoSse({ { "type", "entity_changed" }, { "entityKind", "document" }, { "entityIds", QJsonArray { artifactId } } });
    const QStringList words = answer.split(QLatin1Char(' '));
    for (qsizetype i = 0; i < words.size(); ++i)
        body += chatDemoSse(chatDemoEvent("llm_token", { { "isSynthesis", true } }, (i ? QStringLiteral(" ") : QString()) + words.at(i)));
    body += chatDemoSse(chatDemoEvent("suggestedPrompts", { { "suggestions", QJsonArray { "Open the summary", "Compare with last month" } } }));
    body += chatDemoSse({ { "type", "message" }, { "text", answer } });
    body += "data: [DONE]\n\n";
    return body;
}

QList<StandInChunk> chatDemoRandomChunks(const QByteArray& body)
{
    QList<int> offsets;
    for (int at = 1 + int(QRandomGenerator::global()->bounded(40)); at < body.size(); at += 1 + int(QRandomGenerator::global()->bounded(90)))
        offsets.append(at);
    return StandInService::splitAt(body, offsets, 0);
}

// The general host this process serves, so that a turn on the assistant host can publish its conversation.
QPointer<StandInService>& chatDemoGeneral()
{
    static QPointer<StandInService> general;
    return general;
}

// Conversations started by turns: id -> messages, oldest first.
std::shared_ptr<QHash<QString, QJsonArray>>& chatDemoStarted()
{
    static auto started = std::make_shared<QHash<QString, QJsonArray>>();
    return started;
}

void chatDemoPublish(const QString& id)
{
    StandInService* general = chatDemoGeneral();
    if (!general)
        return;
    auto started = chatDemoStarted();
    general->route("GET", QStringLiteral("/conversations/") + id, [started, id](const StandInRequest& request, StandInReply& reply) {
        chatDemoSendPage(request, reply, chatDemoConversationJson(id, QStringLiteral("New chat"), "USER_INITIATED", {}), started->value(id));
    });
}

} // namespace

QJsonArray chatDemoMessages()
{
    static const QJsonArray messages = chatDemoBuild();
    return messages;
}

void seedChatDemo(StandInService& service, LocalHost host)
{
    if (host == LocalHost::General) {
        chatDemoGeneral() = &service;
        service.route("GET", QStringLiteral("/conversations/") + QLatin1String(kChatDemoConversationId), [](const StandInRequest& request, StandInReply& reply) {
            const QJsonObject snapshot { { "source", "page" }, { "capturedAt", chatDemoTime(0) },
                                         { "modules", QJsonArray { QJsonObject { { "moduleId", "sales.week" }, { "title", "Weekly sales" }, { "itemCount", 4 } } } } };
            const QJsonObject metadata { { "kind", "plan" }, { "context", QJsonObject { { "goalName", "Grow weekly sales" } } },
                                         { "screenSnapshot", snapshot } };
            chatDemoSendPage(request, reply,
                             chatDemoConversationJson(QString::fromLatin1(kChatDemoConversationId), "Spring plan", "SETUP_SESSION", metadata),
                             chatDemoMessages());
        });
        return;
    }
    if (host != LocalHost::Assistant)
        return;
    auto turns = std::make_shared<int>(0);
    service.route("POST", "/conversation/respond", [turns](const StandInRequest& request, StandInReply& reply) {
        const QJsonObject body = request.json().toObject();
        if (answerMultiItemDemo(body, reply))
            return;
        if (isInterruptAnswerBody(body)) {
            writeInterruptAnswerFollowUp(reply, body);
            return;
        }
        if (chatDemoStreamHitlTurn(reply, body))
            return;
        if (writeApprovalDemoTurn(reply, body))
            return;
        if (strategyDemoTurn(reply, body))
            return;
        const int turn = ++*turns;
        QString conversationId = body.value(QStringLiteral("conversationId")).toString();
        if (conversationId.isEmpty())
            conversationId = QStringLiteral("demo-chat-%1-%2").arg(QDateTime::currentMSecsSinceEpoch()).arg(turn);
        const QString command = body.value(QStringLiteral("command")).toString();
        const QString userMessageId = QStringLiteral("%1-u%2").arg(conversationId).arg(turn);
        const QByteArray stream = chatDemoProposalTurn(conversationId, userMessageId, command, turn).value_or(chatDemoTurn(conversationId, userMessageId, command, turn));

        if (conversationId != QLatin1String(kChatDemoConversationId)) {
            QJsonArray& stored = (*chatDemoStarted())[conversationId];
            const QString at = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
            stored.append(QJsonObject { { "id", userMessageId }, { "conversationId", conversationId }, { "content", command },
                                        { "role", "user" }, { "direction", "OUTBOUND" }, { "metadata", QJsonObject { { "role", "user" } } },
                                        { "createdAt", at }, { "updatedAt", at } });
            stored.append(QJsonObject { { "id", QStringLiteral("%1-a%2").arg(conversationId).arg(turn) }, { "conversationId", conversationId },
                                        { "content", chatDemoAnswerText(command) },
                                        { "role", "assistant" }, { "direction", "INBOUND" },
                                        { "metadata", QJsonObject { { "role", "assistant" } } }, { "createdAt", at }, { "updatedAt", at } });
            chatDemoPublish(conversationId);
        }
        reply.sendChunked(chatDemoRandomChunks(stream));
    });
}
