#include "services/chat/conversation_reference_api.h"

#include "services/http/api_http_client.h"
#include "toolkit/log_categories.h"
#include "utils/url_helpers.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonObject>

namespace {

HttpRequestOptions referenceApiQuietOptions()
{
    HttpRequestOptions options;
    options.extras.suppressErrorToast = true;
    return options;
}

QList<ConversationReference> referenceApiListFailed(const QString& error)
{
    qCDebug(lcChat).noquote() << QStringLiteral("[ConversationReferenceApi] list failed: ") + error;
    return {};
}

void referenceApiBindFailed(const QString& error)
{
    qCDebug(lcChat).noquote() << QStringLiteral("[ConversationReferenceApi] bind failed: ") + error;
}

} // namespace

QString ConversationReferenceApi::path(const QString& conversationId)
{
    return QStringLiteral("/conversations/") + url::pathSegment(conversationId) + QStringLiteral("/references");
}

OrderedJsonObject ConversationReferenceApi::bindBody(const ConversationReference& reference)
{
    ConversationReference opened = reference;
    opened.role = ConversationReference::kOpenedFromRole;
    OrderedJsonObject body = opened.toJson();
    body.insert(QStringLiteral("provenance"), kProvenance);
    return body;
}

QCoro::Task<QList<ConversationReference>> ConversationReferenceApi::list(QString conversationId)
{
    if (conversationId.isEmpty())
        co_return referenceApiListFailed(QStringLiteral("no conversation id"));
    const HttpResponse response
        = co_await ApiHttpClient::http().get(ApiHttpClient::url(path(conversationId)), referenceApiQuietOptions());
    if (!response.isSuccess())
        co_return referenceApiListFailed(response.failureText());
    const QJsonValue body = response.data();
    QJsonArray elements;
    if (body.isArray())
        elements = body.toArray();
    else if (body.toObject().value(QLatin1StringView("data")).isArray())
        elements = body.toObject().value(QLatin1StringView("data")).toArray();
    else
        co_return referenceApiListFailed(QStringLiteral("the answer holds no list"));
    QString error;
    std::optional<QList<ConversationReference>> references = ConversationReference::listFromJson(elements, &error);
    if (!references)
        co_return referenceApiListFailed(error);
    co_return *references;
}

QCoro::Task<> ConversationReferenceApi::bind(QString conversationId, ConversationReference reference)
{
    if (conversationId.isEmpty()) {
        referenceApiBindFailed(QStringLiteral("no conversation id"));
        co_return;
    }
    const HttpResponse response = co_await ApiHttpClient::http().post(
        ApiHttpClient::url(path(conversationId)), bindBody(reference), referenceApiQuietOptions());
    if (!response.isSuccess())
        referenceApiBindFailed(response.failureText());
}
