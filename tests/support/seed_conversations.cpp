// The assistant conversations of the demo user on the general API host: the paged list with its source
// filter and title search, and delete. Kept in memory per service, so a delete shows in the next list.
#include "local_service_seeds.h"
#include "stand_in_service.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include <memory>

namespace {

struct SeedConversationsRow {
    QString id;
    QString title;
    QString source;
    int minutesAgo;
    QString lastMessage;
};

QList<SeedConversationsRow> seedConversationsRows()
{
    QList<SeedConversationsRow> rows {
        { "conv-1", "Weekly sales summary", "USER_INITIATED", 3, "Sales rose 12% against last week." },
        { "conv-2", "Budget for the spring campaign", "USER_INITIATED", 42, "The draft budget is ready for review." },
        { "conv-3", "Local news: harbour festival", "NEW_NEWS", 180, "" },
        { "conv-4", "Reply ideas for a customer post", "NEW_TWEET", 60 * 26, "Three replies you could send." },
        { "conv-5", "New video on the product line", "NEW_YOUTUBE_VIDEO", 60 * 24 * 3, "" },
        { "conv-6", "Supplier meeting notes", "USER_INITIATED", 60 * 24 * 9, "Delivery moves to Thursday." },
        { "conv-7", "Community thread about opening hours", "NEW_REDDIT_POST", 60 * 24 * 16, "" },
        { "conv-8", "Trade fair next month", "NEW_EVENT", 60 * 24 * 20, "Stand 14B is booked." },
    };
    // The panel previews' demo files (seed_artifact_previews.cpp).
    rows.append({ "conv-previews", "Files from the assistant", "USER_INITIATED", 60 * 24 * 19, "Here are the files." });
    for (int i = 10; i <= 40; ++i)
        rows.append({ QStringLiteral("conv-%1").arg(i), QStringLiteral("Earlier conversation %1").arg(i), "USER_INITIATED",
                      60 * 24 * (20 + i), QString() });
    return rows;
}

QJsonObject seedConversationsJson(const SeedConversationsRow& row)
{
    const QDateTime updated = QDateTime::currentDateTimeUtc().addSecs(-60LL * row.minutesAgo);
    QJsonObject json { { "id", row.id }, { "title", row.title }, { "source", row.source },
                       { "updatedAt", updated.toString(Qt::ISODateWithMs) }, { "createdAt", updated.toString(Qt::ISODateWithMs) } };
    if (!row.lastMessage.isEmpty())
        json.insert("messages", QJsonArray { QJsonObject { { "id", row.id + "-m" }, { "conversationId", row.id }, { "content", row.lastMessage } } });
    return json;
}

// The messages of a seeded conversation, oldest first. The first conversation is the long one (120
// messages, three pages of 50) with an open artifact; the others hold their last message, if any.
QJsonArray seedConversationsMessages(const SeedConversationsRow& row)
{
    const int count = row.id == QLatin1String("conv-1") ? 120 : (row.lastMessage.isEmpty() ? 0 : 1);
    const QDateTime last = QDateTime::currentDateTimeUtc().addSecs(-60LL * row.minutesAgo);
    QJsonArray list;
    for (int i = 1; i <= count; ++i) {
        const bool user = i % 2 == 1 && count > 1;
        const QString content = i == count && !row.lastMessage.isEmpty()
            ? row.lastMessage
            : (user ? QStringLiteral("Question %1").arg(i) : QStringLiteral("Answer %1").arg(i));
        const QString at = last.addSecs(-30LL * (count - i)).toString(Qt::ISODateWithMs);
        list.append(QJsonObject { { "id", QStringLiteral("%1-m%2").arg(row.id).arg(i) }, { "conversationId", row.id },
                                  { "content", content }, { "direction", user ? "OUTBOUND" : "INBOUND" }, { "status", "ACTIVE" },
                                  { "metadata", QJsonObject { { "role", user ? "user" : "assistant" } } },
                                  { "createdAt", at }, { "updatedAt", at } });
    }
    return list;
}

} // namespace

void seedConversations(StandInService& service, LocalHost host)
{
    if (host != LocalHost::General)
        return;
    auto rows = std::make_shared<QList<SeedConversationsRow>>(seedConversationsRows());
    service.route("GET", "/conversations", [rows](const StandInRequest& request, StandInReply& reply) {
        const int page = std::max(1, request.queryItem("page").toInt());
        const int limit = std::clamp(request.queryItem("limit").toInt(), 1, 100);
        const QStringList sources = request.queryItem("source").split(',', Qt::SkipEmptyParts);
        const QString search = request.queryItem("search").trimmed();
        QList<SeedConversationsRow> matching;
        for (const SeedConversationsRow& row : *rows) {
            if (!sources.isEmpty() && !sources.contains(row.source))
                continue;
            if (!search.isEmpty() && !row.title.contains(search, Qt::CaseInsensitive))
                continue;
            matching.append(row);
        }
        QJsonArray items;
        for (qsizetype i = qsizetype(page - 1) * limit; i < matching.size() && i < qsizetype(page) * limit; ++i)
            items.append(seedConversationsJson(matching.at(i)));
        const int total = int(matching.size());
        const int pages = (total + limit - 1) / limit;
        reply.sendData(QJsonObject { { "items", items },
                                     { "pagination", QJsonObject { { "page", page }, { "limit", limit }, { "total", total },
                                                                   { "totalPages", pages }, { "hasNext", page < pages },
                                                                   { "hasPrevious", page > 1 } } } });
    });
    // One conversation with a page of its messages: page 1 is the newest `limit` (50 by default), each
    // page oldest first; "includeArtifacts=1" adds the artifacts the conversation has open.
    service.route("GET", "/conversations/:id", [rows](const StandInRequest& request, StandInReply& reply) {
        const QString id = request.param("id");
        for (const SeedConversationsRow& row : *rows) {
            if (row.id != id)
                continue;
            const QJsonArray all = seedConversationsMessages(row);
            const int page = std::max(1, request.queryItem("page").toInt());
            const int limit = request.queryItem("limit").isEmpty() ? 50 : std::clamp(request.queryItem("limit").toInt(), 1, 100);
            const qsizetype end = std::max<qsizetype>(0, all.size() - qsizetype(page - 1) * limit);
            const qsizetype begin = std::max<qsizetype>(0, end - limit);
            QJsonArray messages;
            for (qsizetype i = begin; i < end; ++i)
                messages.append(all.at(i));
            QJsonObject json = seedConversationsJson(row);
            json.insert("messages", messages);
            json.insert("totalMessages", all.size());
            json.insert("page", page);
            json.insert("limit", limit);
            if (request.queryItem("includeArtifacts") == QLatin1String("1") && row.id == QLatin1String("conv-1"))
                json.insert("openArtifacts", QJsonArray { QJsonObject { { "artifactId", "art-sales" }, { "kind", "doc" },
                                                                        { "fileName", "weekly-sales.md" } } });
            reply.sendData(json);
            return;
        }
        reply.sendError(404, "Conversation not found");
    });
    service.route("DELETE", "/conversations/:id", [rows](const StandInRequest& request, StandInReply& reply) {
        const QString id = request.param("id");
        for (qsizetype i = 0; i < rows->size(); ++i) {
            if (rows->at(i).id == id) {
                rows->removeAt(i);
                reply.sendData(QJsonObject { { "deleted", true } });
                return;
            }
        }
        reply.sendError(404, "Conversation not found");
    });
}
