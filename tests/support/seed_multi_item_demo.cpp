#include "seed_multi_item_demo.h"

#include "stand_in_service.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

constexpr int kMultiItemDemoRunLength = 3;

QByteArray multiItemDemoSse(const QJsonObject& chunk)
{
    return "data: " + QJsonDocument(chunk).toJson(QJsonDocument::Compact) + "\n\n";
}

QJsonArray multiItemDemoPosts()
{
    QJsonArray posts;
    const char* names[] = { "Ann Berg", "Bo Lind", "Cy Moss", "Dee Park", "Eli Roth" };
    for (int i = 0; i < 5; ++i)
        posts.append(QJsonObject { { "name", names[i] }, { "handle", QString::fromLatin1(names[i]).split(' ').first().toLower() },
                                   { "text", QStringLiteral("Thanks for coming to the harbour festival, see you in spring!") } });
    return posts;
}

QJsonObject multiItemDemoItems()
{
    const QString tomorrow = QDateTime::currentDateTimeUtc().addDays(1).toString(Qt::ISODate);
    const QJsonObject card { { "version", 1 }, { "headline", "Raise the weekly cap" }, { "action", QJsonObject { { "label", "Change budget" } } },
                             { "fields", QJsonArray { QJsonObject { { "key", "cap" }, { "kind", "money" }, { "label", "Weekly cap" }, { "value", "400" } } } } };
    return {
        { "type", "interrupt" }, { "interruptStatus", "PENDING" }, { "interruptId", QStringLiteral("demo-multi-%1").arg(QDateTime::currentMSecsSinceEpoch()) },
        { "header", "Three things from the **spring plan** need your decision." },
        { "mandateContext", QJsonObject { { "name", "Thank every festival guest" } } },
        { "items", QJsonArray {
                       QJsonObject { { "id", "posts" }, { "summary", "Send thank-you posts" }, { "defaultAction", "approve" },
                                     { "payload", QJsonObject { { "posts", multiItemDemoPosts() }, { "csvUrl", "https://files.example/festival-review.csv" } } } },
                       QJsonObject { { "id", "reply" }, { "summary", "Reply to the supplier" }, { "detail", "Confirm the **new delivery date** and thank them." },
                                     { "editableFields", QJsonArray { QJsonObject { { "key", "sendAt" }, { "label", "Send at" }, { "at", tomorrow } } } } },
                       QJsonObject { { "id", "budget" }, { "summary", "Raise the weekly cap" }, { "card", card },
                                     { "payload", QJsonObject { { "from", 300 }, { "to", 400 } } } } } },
    };
}

QJsonObject multiItemDemoAsk()
{
    const QJsonObject step { { "id", "budget" }, { "prompt", "How much can you spend per week?" },
                             { "field", QJsonObject { { "kind", "number" }, { "min", 50 }, { "max", 2000 } } } };
    return { { "type", "interrupt" }, { "interruptStatus", "PENDING" }, { "interruptId", QStringLiteral("demo-ask-%1").arg(QDateTime::currentMSecsSinceEpoch()) },
             { "payloadKind", "ask-v2" }, { "payload", QJsonObject { { "title", "Spring budget" }, { "steps", QJsonArray { step } } } } };
}

// The member `index` (1-based) of the demo run: multi-item interrupts and an ask between them.
QJsonObject multiItemDemoRunMember(int index)
{
    QJsonObject metadata { { "type", "interrupt" }, { "interruptStatus", "PENDING" }, { "interruptId", QStringLiteral("demo-run-%1").arg(index) },
                           { "headline", QStringLiteral("Step %1 of the weekly posts").arg(index) } };
    if (index == 2) {
        metadata.insert("payloadKind", "question-card-v1");
        metadata.insert("payload", QJsonObject { { "question", "Which day suits the newsletter?" }, { "kind", "radio" },
                                                 { "options", QJsonArray { "Monday", "Thursday" } } });
    } else {
        metadata.insert("items", QJsonArray { QJsonObject { { "id", "mon" }, { "summary", "Monday's post" } },
                                              QJsonObject { { "id", "wed" }, { "summary", "Wednesday's post" }, { "defaultAction", "approve" } } });
    }
    return metadata;
}

void multiItemDemoStream(StandInReply& reply, const QJsonObject& body, const QString& text, const QJsonObject& metadata)
{
    QByteArray events;
    const QString conversationId = body.value(QStringLiteral("conversationId")).toString();
    if (!conversationId.isEmpty())
        events += multiItemDemoSse({ { "type", "meta" }, { "conversationId", conversationId } });
    events += multiItemDemoSse({ { "text", "Checking what needs you" }, { "metadata", QJsonObject { { "type", "thinking" } } } });
    events += multiItemDemoSse({ { "type", "interrupt" }, { "text", text }, { "metadata", metadata } });
    events += "data: [DONE]\n\n";
    reply.sendChunked(StandInService::splitEvery(events, 96));
}

} // namespace

bool answerMultiItemDemo(const QJsonObject& body, StandInReply& reply)
{
    const QString interruptId = body.value(QStringLiteral("interruptId")).toString();
    if (interruptId.startsWith(QLatin1String("demo-run-"))) {
        const int next = interruptId.mid(9).toInt() + 1;
        if (next > kMultiItemDemoRunLength)
            return false;
        multiItemDemoStream(reply, body, QStringLiteral("Next: step %1.").arg(next), multiItemDemoRunMember(next));
        return true;
    }
    // Only inside a conversation the client already has (the demo conversation): a new chat gets the plain
    // demo turn, which also makes its conversation loadable.
    if (body.value(QStringLiteral("isInterruptResponse")) == QJsonValue(true) || body.value(QStringLiteral("conversationId")).toString().isEmpty())
        return false;
    const QString command = body.value(QStringLiteral("command")).toString().toLower();
    if (command.contains(QLatin1String("in a row"))) {
        multiItemDemoStream(reply, body, QStringLiteral("Step 1 of the weekly posts."), multiItemDemoRunMember(1));
        return true;
    }
    if (command.contains(QLatin1String("ask me"))) {
        multiItemDemoStream(reply, body, QStringLiteral("One question before I plan the spring budget."), multiItemDemoAsk());
        return true;
    }
    if (command.contains(QLatin1String("items"))) {
        multiItemDemoStream(reply, body, QStringLiteral("Three things need your decision."), multiItemDemoItems());
        return true;
    }
    return false;
}
