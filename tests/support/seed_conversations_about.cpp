#include "seed_conversations_about.h"

#include "local_service_seeds.h"
#include "stand_in_service.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

QJsonObject aboutConversation(const char* id, const char* createdAt, bool madeDocument = false)
{
    QJsonObject conversation { { "id", id }, { "createdAt", createdAt } };
    if (madeDocument)
        conversation.insert(QStringLiteral("madeDocument"), true);
    return conversation;
}

QJsonArray aboutGroupsOf(const QString& id)
{
    using namespace seed_conversations_about;
    if (id == QString::fromUtf16(kEventId))
        return {
            QJsonObject { { "verb", "propose" }, { "thing", "event" }, { "count", 2 },
                          { "conversations", QJsonArray { aboutConversation("conv-propose-old", "2025-03-02T09:00:00Z"),
                                                          aboutConversation("conv-propose-new", "2025-03-04T15:05:00Z") } } },
            QJsonObject { { "verb", "draft" }, { "thing", "document" },
                          { "conversations", QJsonArray { aboutConversation("conv-draft", "2025-03-03T10:00:00Z", true) } } },
        };
    if (id == QString::fromUtf16(kOtherEventId) || id == QString::fromUtf16(kSlowEventId))
        return { QJsonObject { { "verb", "look-into" }, { "thing", "research" },
                               { "conversations", QJsonArray { aboutConversation(id == QString::fromUtf16(kSlowEventId) ? "conv-slow" : "conv-research",
                                                                                 "2025-03-01T08:00:00Z") } } } };
    return {};
}

void conversationsAbout(const StandInRequest& request, StandInReply& reply)
{
    using namespace seed_conversations_about;
    const QJsonArray ids = request.json()[QStringLiteral("itemIds")].toArray();
    QJsonObject items;
    bool slow = false;
    for (const QJsonValue& id : ids) {
        if (id.toString() == QString::fromUtf16(kFailingEventId)) {
            reply.sendError(500, QStringLiteral("The lookup broke."));
            return;
        }
        slow = slow || id.toString() == QString::fromUtf16(kSlowEventId);
        if (const QJsonArray groups = aboutGroupsOf(id.toString()); !groups.isEmpty())
            items.insert(id.toString(), groups);
    }
    const QJsonObject body { { "status", "success" }, { "data", QJsonObject { { "items", items } } } };
    if (slow) {
        reply.sendLater(400, [body](StandInReply& later) { later.sendJson(body); });
        return;
    }
    reply.sendJson(body);
}

} // namespace

void seedConversationsAbout(StandInService& service, LocalHost host)
{
    if (host != LocalHost::General)
        return;
    service.route("POST", QStringLiteral("/conversations/about"), conversationsAbout);
    service.routeWhen(
        "GET", QStringLiteral("/documents/:id/conversations"),
        [](const QHash<QString, QString>& params) {
            return params.value(QStringLiteral("id")) == QString::fromUtf16(seed_conversations_about::kDocumentId);
        },
        [](const StandInRequest&, StandInReply& reply) {
            reply.sendData(QJsonArray { QJsonObject { { "conversationId", "conv-propose-new" } },
                                        QJsonObject { { "conversationId", "conv-draft" } } });
        });
}
