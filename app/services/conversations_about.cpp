#include "services/conversations_about.h"

#include "models/action_ref.h"
#include "services/http/api_http_client.h"
#include "toolkit/log_categories.h"
#include "utils/json_read.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

const QString kConversationsAboutEventKind = QStringLiteral("calendar_event");

std::optional<QString> conversationsAboutText(const QJsonValue& value)
{
    if (!value.isString() || value.toString().isEmpty())
        return std::nullopt;
    return value.toString();
}

// Later first; equal times by id, ascending.
bool conversationsAboutNewer(const AboutConversation& a, const AboutConversation& b)
{
    if (a.createdAt != b.createdAt)
        return a.createdAt > b.createdAt;
    return a.id < b.id;
}

} // namespace

std::optional<AboutConversation> AboutConversation::tryParse(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    const std::optional<QString> id = conversationsAboutText(o.value(QLatin1StringView("id")));
    const QJsonValue createdAt = o.value(QLatin1StringView("createdAt"));
    if (!id || !createdAt.isString())
        return std::nullopt;
    const json::IsoTimestamp at = json::IsoTimestamp::parse(createdAt.toString());
    if (!at.isValid())
        return std::nullopt;
    return AboutConversation { *id, at.utc, o.value(QLatin1StringView("madeDocument")) == QJsonValue(true) };
}

std::optional<AboutActionGroup> AboutActionGroup::tryParse(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    const QJsonValue list = o.value(QLatin1StringView("conversations"));
    if (!list.isArray())
        return std::nullopt;
    AboutActionGroup group;
    for (const QJsonValue& entry : list.toArray()) {
        if (std::optional<AboutConversation> conversation = AboutConversation::tryParse(entry))
            group.conversations.append(std::move(*conversation));
    }
    if (group.conversations.isEmpty())
        return std::nullopt;
    group.verb = conversationsAboutText(o.value(QLatin1StringView("verb")));
    group.thing = conversationsAboutText(o.value(QLatin1StringView("thing")));
    const QJsonValue count = o.value(QLatin1StringView("count"));
    group.count = count.isDouble() ? static_cast<int>(std::round(count.toDouble())) : int(group.conversations.size());
    return group;
}

ConversationsAboutMap parseConversationsAbout(const QJsonValue& body)
{
    ConversationsAboutMap result;
    if (!body.isObject())
        return result;
    QJsonValue items = body.toObject().value(QLatin1StringView("items"));
    if (!items.isObject()) {
        const QJsonValue data = body.toObject().value(QLatin1StringView("data"));
        items = data.isObject() ? data.toObject().value(QLatin1StringView("items")) : QJsonValue();
    }
    if (!items.isObject())
        return result;
    const QJsonObject byItem = items.toObject();
    for (auto it = byItem.begin(); it != byItem.end(); ++it) {
        if (!it.value().isArray())
            continue;
        QList<AboutActionGroup> groups;
        for (const QJsonValue& entry : it.value().toArray()) {
            if (std::optional<AboutActionGroup> group = AboutActionGroup::tryParse(entry))
                groups.append(std::move(*group));
        }
        if (!groups.isEmpty())
            result.insert(it.key(), std::move(groups));
    }
    return result;
}

QStringList distinctItemIds(const QStringList& ids)
{
    QStringList out;
    QSet<QString> seen;
    for (const QString& id : ids) {
        if (id.isEmpty() || seen.contains(id))
            continue;
        seen.insert(id);
        out.append(id);
    }
    return out;
}

QStringList rowItemIds(const std::optional<ItemRef>& row, const QList<ActionRef>& actions)
{
    if (row && row->kind == kConversationsAboutEventKind && !row->id.isEmpty())
        return { row->id };
    QStringList ids;
    for (const ActionRef& action : actions) {
        if (action.item && action.item->kind == kConversationsAboutEventKind)
            ids.append(action.item->id);
    }
    return distinctItemIds(ids);
}

QList<ThingChats> ThingChats::gather(const ConversationsAboutMap& byItem, const QStringList& itemIds)
{
    QList<ThingChats> things;
    for (const QString& id : itemIds) {
        const auto groups = byItem.constFind(id);
        if (groups == byItem.cend())
            continue;
        for (const AboutActionGroup& group : *groups) {
            if (!group.verb || !group.thing || group.conversations.isEmpty())
                continue;
            auto place = std::find_if(things.begin(), things.end(), [&](const ThingChats& t) { return t.thing == *group.thing; });
            if (place == things.end()) {
                things.append(ThingChats { *group.thing, {} });
                place = things.end() - 1;
            }
            place->conversations.append(group.conversations);
        }
    }
    for (ThingChats& thing : things)
        std::stable_sort(thing.conversations.begin(), thing.conversations.end(), conversationsAboutNewer);
    std::stable_sort(things.begin(), things.end(),
                     [](const ThingChats& a, const ThingChats& b) { return conversationsAboutNewer(a.newest(), b.newest()); });
    return things;
}

namespace {

// Built outside the coroutine: string literals inside coroutine frames trip the compiler.
QCoro::Task<HttpResponse> conversationsAboutRequest(const QStringList& ids)
{
    HttpRequestOptions options;
    options.extras.suppressErrorToast = true;
    return ApiHttpClient::http().request(QByteArrayLiteral("POST"), QStringLiteral("/conversations/about"),
                                         QJsonObject { { QStringLiteral("itemIds"), QJsonArray::fromStringList(ids) } },
                                         std::move(options));
}

void conversationsAboutLogFailure(const HttpResponse& answer)
{
    qCDebug(lcChat).noquote() << "[ConversationService] Failed to look up chats about rows:" << answer.failureText();
}

} // namespace

QCoro::Task<ConversationsAboutMap> getConversationsAbout(QStringList itemIds)
{
    const QStringList ids = distinctItemIds(itemIds);
    if (ids.isEmpty())
        co_return ConversationsAboutMap {};
    const HttpResponse answer = co_await conversationsAboutRequest(ids);
    if (!answer.isSuccess()) {
        conversationsAboutLogFailure(answer);
        co_return ConversationsAboutMap {};
    }
    co_return parseConversationsAbout(answer.data());
}
