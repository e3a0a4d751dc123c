#include "services/chat/conversation_service.h"

#include "services/http/api_http_client.h"
#include "toolkit/log_categories.h"
#include "utils/url_helpers.h"

#include <QDebug>
#include <QJsonArray>

namespace {

QString conversationServiceBodyKind(const QJsonValue& body)
{
    switch (body.type()) {
    case QJsonValue::Object:
        return QStringLiteral("map");
    case QJsonValue::Array:
        return QStringLiteral("list");
    case QJsonValue::String:
        return QStringLiteral("string");
    case QJsonValue::Double:
        return QStringLiteral("number");
    case QJsonValue::Bool:
        return QStringLiteral("bool");
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("null");
}

QString conversationServiceFailureText(const HttpResponse& response)
{
    QString text = toWire(response.error);
    if (response.hasStatus())
        text += QStringLiteral(" (status %1)").arg(response.status);
    if (!response.errorText.isEmpty())
        text += QStringLiteral(": ") + response.errorText;
    return text;
}

} // namespace

ConversationNotFoundException::ConversationNotFoundException(const QString& id)
    : std::runtime_error(("ConversationNotFoundException(" + id + ")").toStdString())
    , conversationId(id)
{
}

TruncateFailedException::TruncateFailedException(const QString& text)
    : std::runtime_error(("TruncateFailedException(" + text + ")").toStdString())
    , message(text)
{
}

QString ConversationService::conversationPath(const QString& conversationId)
{
    return QStringLiteral("/conversations/") + url::pathSegment(conversationId);
}

QCoro::Task<PaginatedResponse<Conversation>> ConversationService::getConversations(PaginationParams params,
                                                                                  std::optional<QString> source,
                                                                                  std::optional<QString> search)
{
    qCDebug(lcChat).noquote() << QStringLiteral("[ConversationService] Getting conversations: page=%1, limit=%2, search=%3")
                               .arg(params.page)
                               .arg(params.limit)
                               .arg(search ? *search : QStringLiteral("-"));
    HttpRequestOptions options;
    options.query = { { QStringLiteral("page"), QString::number(params.page) }, { QStringLiteral("limit"), QString::number(params.limit) } };
    if (source)
        options.query.append({ QStringLiteral("source"), *source });
    if (search && !search->trimmed().isEmpty())
        options.query.append({ QStringLiteral("search"), search->trimmed() });

    const HttpResponse response = co_await ApiHttpClient::http().get(ApiHttpClient::url(QStringLiteral("/conversations")), options);
    if (!response.isSuccess()) {
        const QString failure = conversationServiceFailureText(response);
        qCDebug(lcChat).noquote() << QStringLiteral("[ConversationService] Failed to fetch conversations: ") + failure;
        throw ConversationListException(failure.toStdString());
    }
    const QJsonValue body = response.data();
    qCDebug(lcChat).noquote() << QStringLiteral("[ConversationService] Response type: ") + conversationServiceBodyKind(body);

    PaginatedResponse<Conversation> page;
    page.pagination.page = params.page;
    page.pagination.limit = params.limit;
    if (body.isObject() && body.toObject().contains(QStringLiteral("data"))
        && !body.toObject().value(QStringLiteral("data")).isNull()) {
        qCDebug(lcChat).noquote() << QStringLiteral("[ConversationService] Processing paginated response");
        QString error;
        const auto parsed = PaginatedResponse<Conversation>::fromJson(
            body.toObject().value(QStringLiteral("data")).toObject(),
            [](const QJsonValue& json) { return json.isObject() ? Conversation::fromJson(json.toObject()) : std::nullopt; }, &error);
        if (!parsed) {
            qCDebug(lcChat).noquote() << QStringLiteral("[ConversationService] Error parsing conversations: ") + error;
            qCDebug(lcChat).noquote() << QStringLiteral("[ConversationService] Failed to fetch conversations: ") + error;
            throw ConversationListException(error.toStdString());
        }
        co_return *parsed;
    }
    if (body.isArray()) {
        qCDebug(lcChat).noquote() << QStringLiteral("[ConversationService] Processing legacy list response");
        const QJsonArray list = body.toArray();
        for (qsizetype i = 0; i < list.size(); ++i) {
            QString error;
            const auto conversation = Conversation::fromJson(list.at(i).toObject(), &error);
            if (!conversation) {
                qCDebug(lcChat).noquote() << QStringLiteral("[ConversationService] Error parsing conversations: ") + error;
                throw ConversationListException(error.toStdString());
            }
            page.items.append(*conversation);
        }
        page.pagination.total = static_cast<int>(page.items.size());
        page.pagination.totalPages = 1;
        co_return page;
    }
    qCDebug(lcChat).noquote() << QStringLiteral("[ConversationService] No valid conversation data found");
    page.pagination.total = 0;
    page.pagination.totalPages = 0;
    co_return page;
}

QCoro::Task<std::optional<Conversation>> ConversationService::getConversationById(QString conversationId, LoadOptions options)
{
    qCDebug(lcChat).noquote() << QStringLiteral("[ConversationService] Getting conversation by ID: %1 (page=%2, limit=%3)")
                               .arg(conversationId,
                                    options.page ? QString::number(*options.page) : QStringLiteral("null"),
                                    options.limit ? QString::number(*options.limit) : QStringLiteral("null"));
    HttpRequestOptions request;
    if (options.page)
        request.query.append({ QStringLiteral("page"), QString::number(*options.page) });
    if (options.limit)
        request.query.append({ QStringLiteral("limit"), QString::number(*options.limit) });
    if (options.includeArtifacts)
        request.query.append({ QStringLiteral("includeArtifacts"), QStringLiteral("1") });
    request.extras.suppressErrorToast = options.suppressErrorToast;

    const HttpResponse response
        = co_await ApiHttpClient::http().get(ApiHttpClient::url(conversationPath(conversationId)), request);
    if (!response.isSuccess()) {
        if (response.status == 404)
            throw ConversationNotFoundException(conversationId);
        qCDebug(lcChat).noquote() << QStringLiteral("[ConversationService] Failed to fetch conversation: ") + conversationServiceFailureText(response);
        co_return std::nullopt;
    }
    const QJsonValue body = response.data();
    qCDebug(lcChat).noquote() << QStringLiteral("[ConversationService] Response type: ") + conversationServiceBodyKind(body);
    const QJsonObject map = body.toObject();
    std::optional<QJsonObject> record;
    if (body.isObject() && map.contains(QStringLiteral("id"))) {
        qCDebug(lcChat).noquote() << QStringLiteral("[ConversationService] Processing direct conversation response");
        record = map;
    } else if (body.isObject() && map.contains(QStringLiteral("data")) && !map.value(QStringLiteral("data")).isNull()) {
        qCDebug(lcChat).noquote() << QStringLiteral("[ConversationService] Processing wrapped conversation response");
        record = map.value(QStringLiteral("data")).toObject();
    } else {
        qCDebug(lcChat).noquote() << QStringLiteral("[ConversationService] No valid conversation data found");
        co_return std::nullopt;
    }
    QString error;
    std::optional<Conversation> conversation = Conversation::fromJson(*record, &error);
    if (!conversation)
        qCDebug(lcChat).noquote() << QStringLiteral("[ConversationService] Error parsing conversation: ") + error;
    co_return conversation;
}

QCoro::Task<bool> ConversationService::deleteConversation(QString conversationId)
{
    const HttpResponse response = co_await ApiHttpClient::http().del(ApiHttpClient::url(conversationPath(conversationId)));
    if (!response.isSuccess()) {
        qCDebug(lcChat).noquote() << QStringLiteral("[ConversationService] Failed to delete conversation: ") + conversationServiceFailureText(response);
        co_return false;
    }
    // Every 2xx answer is a success (a 204 has no body).
    co_return true;
}

QCoro::Task<TruncateResult> ConversationService::truncateMessages(QString conversationId, QString messageId)
{
    const QString path = conversationPath(conversationId) + QStringLiteral("/messages/") + url::pathSegment(messageId)
        + QStringLiteral("/truncate");
    const HttpResponse response = co_await ApiHttpClient::http().post(ApiHttpClient::url(path));
    const QString fallback = QStringLiteral("Failed to edit this message. Please try again.");
    if (!response.isSuccess()) {
        qCDebug(lcChat).noquote() << QStringLiteral("[ConversationService] Failed to truncate messages: ") + conversationServiceFailureText(response);
        const QJsonObject errorBody = response.object();
        if (errorBody.value(QStringLiteral("error")).isString())
            throw TruncateFailedException(errorBody.value(QStringLiteral("error")).toString());
        if (errorBody.value(QStringLiteral("message")).isString())
            throw TruncateFailedException(errorBody.value(QStringLiteral("message")).toString());
        throw TruncateFailedException(fallback);
    }
    const QJsonValue body = response.data();
    std::optional<QJsonObject> result;
    if (body.isObject() && body.toObject().value(QStringLiteral("data")).isObject())
        result = body.toObject().value(QStringLiteral("data")).toObject();
    else if (body.isObject())
        result = body.toObject();
    const QString shapeError = QStringLiteral("Unexpected response shape from truncate endpoint");
    if (!result || !result->value(QStringLiteral("truncatedCount")).isDouble()
        || !result->value(QStringLiteral("boundaryCreatedAt")).isString())
        throw TruncateFailedException(shapeError);
    const auto boundary = BoundArtifact::parseTime(result->value(QStringLiteral("boundaryCreatedAt")).toString());
    if (!boundary)
        throw TruncateFailedException(shapeError);
    co_return TruncateResult { *boundary };
}
