#include "services/chat/conversation_details_reader.h"

#include "models/bound_artifact.h"
#include "services/chat/conversation_service.h"
#include "services/http/api_http_client.h"
#include "toolkit/log_categories.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonObject>

std::optional<ConversationDetails> ConversationDetailsReader::fromBody(const QJsonValue& body)
{
    QJsonObject record = body.toObject();
    if (!record.contains(QLatin1StringView("id")) && record.value(QLatin1StringView("data")).isObject())
        record = record.value(QLatin1StringView("data")).toObject();
    if (!record.value(QLatin1StringView("id")).isString())
        return std::nullopt;
    ConversationDetails details;
    details.id = record.value(QLatin1StringView("id")).toString();
    details.title = record.value(QLatin1StringView("title")).toString();
    details.hasMessages = !record.value(QLatin1StringView("messages")).toArray().isEmpty();
    if (const QJsonValue source = record.value(QLatin1StringView("source")); source.isString())
        details.source = fromWire<ConversationSource>(source.toString());
    if (const QJsonValue created = record.value(QLatin1StringView("createdAt")); created.isString())
        details.createdAt = BoundArtifact::parseTime(created.toString());
    return details;
}

QCoro::Task<std::optional<ConversationDetails>> ConversationDetailsReader::load(QString conversationId)
{
    if (conversationId.isEmpty())
        co_return std::nullopt;
    HttpRequestOptions options;
    options.extras.suppressErrorToast = true;
    options.query.append({ QStringLiteral("page"), QStringLiteral("1") });
    options.query.append({ QStringLiteral("limit"), QStringLiteral("1") });
    const HttpResponse response = co_await ApiHttpClient::http().get(
        ApiHttpClient::url(ConversationService::conversationPath(conversationId)), options);
    if (!response.isSuccess()) {
        qCDebug(lcChat).noquote() << QStringLiteral("[ConversationDetailsReader] load failed: ") + response.failureText();
        co_return std::nullopt;
    }
    std::optional<ConversationDetails> details = fromBody(response.data());
    if (!details)
        qCDebug(lcChat).noquote() << QStringLiteral("[ConversationDetailsReader] load failed: the answer holds no conversation");
    co_return details;
}
