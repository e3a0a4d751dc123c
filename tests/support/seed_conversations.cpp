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
    for (int i = 9; i <= 40; ++i)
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
