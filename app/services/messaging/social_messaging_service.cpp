#include "services/messaging/social_messaging_service.h"

#include "services/http/api_http_client.h"
#include "services/http/http_failure.h"
#include "services/messaging/whatsapp_messaging_service.h"
#include "services/service_state_error.h"
#include "toolkit/clock.h"
#include "toolkit/log_categories.h"
#include "utils/exception_text.h"
#include "utils/json_writer.h"
#include "utils/url_helpers.h"

#include <QDebug>

namespace {

HttpRequestOptions socialMessagingOptions(QueryItems query, bool suppressErrorToast)
{
    HttpRequestOptions options;
    options.query = std::move(query);
    options.extras.suppressErrorToast = suppressErrorToast;
    return options;
}

QueryItems socialMessagingQuery(const std::optional<QString>& igAccountId, const QString& pageId, const QString& platform)
{
    QueryItems query { { QStringLiteral("platform"), platform }, { QStringLiteral("pageId"), pageId } };
    if (igAccountId)
        query.append({ QStringLiteral("igAccountId"), *igAccountId });
    query.append({ QStringLiteral("limit"), QString::number(SocialMessagingService::kPageSize) });
    return query;
}

QString socialMessagingThreadPath(const QString& base, const QString& id, const char* tail)
{
    return base + url::pathSegment(id) + QLatin1String(tail);
}

void socialMessagingLogFailure(const char* service, const char* operation)
{
    qCDebug(lcMessaging).noquote() << QStringLiteral("[%1] %2 error: %3")
                                          .arg(QLatin1String(service), QLatin1String(operation), exceptionText(std::current_exception()));
}

QCoro::Task<SocialConversationsResponse> socialMessagingReadConversations(QString path, HttpRequestOptions options, QString pageId,
                                                                          QString platform, std::optional<QString> igAccountId)
{
    const HttpResponse response = co_await ApiHttpClient::http().get(ApiHttpClient::url(path), std::move(options));
    HttpFailure::throwIfFailed(response);
    const std::optional<QJsonObject> list = SocialMessagingService::listObjectOf(response.data());
    if (!list)
        co_return SocialConversationsResponse {};
    QString why;
    std::optional<SocialConversationsResponse> read = SocialConversationsResponse::fromJson(*list, pageId, platform, igAccountId, &why);
    if (!read)
        throw ServiceStateError(QStringLiteral("Malformed conversations answer: ") + why);
    co_return std::move(*read);
}

QCoro::Task<SocialMessagesResponse> socialMessagingReadMessages(QString path, HttpRequestOptions options)
{
    const HttpResponse response = co_await ApiHttpClient::http().get(ApiHttpClient::url(path), std::move(options));
    HttpFailure::throwIfFailed(response);
    const std::optional<QJsonObject> list = SocialMessagingService::listObjectOf(response.data());
    if (!list)
        co_return SocialMessagesResponse {};
    QString why;
    std::optional<SocialMessagesResponse> read = SocialMessagesResponse::fromJson(*list, ApiHttpClient::instance().clock().now(), &why);
    if (!read)
        throw ServiceStateError(QStringLiteral("Malformed messages answer: ") + why);
    co_return std::move(*read);
}

} // namespace

std::optional<QJsonObject> SocialMessagingService::listObjectOf(const QJsonValue& body)
{
    if (body.isArray() || body.isString())
        throw ServiceStateError(QStringLiteral("Unexpected answer: not an object"));
    QJsonValue taken = body;
    if (body.isObject()) {
        const QJsonValue data = body.toObject().value(QStringLiteral("data"));
        if (!data.isNull() && !data.isUndefined())
            taken = data;
    }
    if (taken.isObject())
        return taken.toObject();
    if (taken.isUndefined())
        return QJsonObject(); // an empty body: nothing listed
    return std::nullopt;
}

QCoro::Task<SocialConversationsResponse> SocialMessagingService::getConversations(std::optional<QString> igAccountId, QString pageId,
                                                                                  QString platform, bool suppressErrorToast)
{
    try {
        HttpRequestOptions options = socialMessagingOptions(socialMessagingQuery(igAccountId, pageId, platform), suppressErrorToast);
        SocialConversationsResponse answer = co_await socialMessagingReadConversations(
            QStringLiteral("/social-messaging/conversations"), std::move(options), pageId, platform, igAccountId);
        co_return answer;
    } catch (...) {
        socialMessagingLogFailure("SocialMessagingService", "getConversations");
        throw;
    }
}

QCoro::Task<SocialMessagesResponse> SocialMessagingService::getMessages(QString conversationId, std::optional<QString> igAccountId,
                                                                        QString pageId, QString platform, bool suppressErrorToast)
{
    try {
        HttpRequestOptions options = socialMessagingOptions(socialMessagingQuery(igAccountId, pageId, platform), suppressErrorToast);
        SocialMessagesResponse answer = co_await socialMessagingReadMessages(
            socialMessagingThreadPath(QStringLiteral("/social-messaging/conversations/"), conversationId, "/messages"), std::move(options));
        co_return answer;
    } catch (...) {
        socialMessagingLogFailure("SocialMessagingService", "getMessages");
        throw;
    }
}

QCoro::Task<> SocialMessagingService::sendReply(QString conversationId, QString message, QString pageId, QString platform,
                                                QString recipientId, std::optional<QString> igAccountId)
{
    try {
        OrderedJsonObject body;
        body.insert(QStringLiteral("platform"), platform);
        body.insert(QStringLiteral("pageId"), pageId);
        if (igAccountId)
            body.insert(QStringLiteral("igAccountId"), *igAccountId);
        body.insert(QStringLiteral("recipientId"), recipientId);
        body.insert(QStringLiteral("message"), message);
        const QString path = socialMessagingThreadPath(QStringLiteral("/social-messaging/conversations/"), conversationId, "/reply");
        const HttpResponse response = co_await ApiHttpClient::http().post(ApiHttpClient::url(path), body);
        HttpFailure::throwIfFailed(response);
    } catch (...) {
        socialMessagingLogFailure("SocialMessagingService", "sendReply");
        throw;
    }
}

QCoro::Task<SocialConversationsResponse> WhatsAppMessagingService::getConversations(bool suppressErrorToast)
{
    try {
        HttpRequestOptions options = socialMessagingOptions(
            { { QStringLiteral("limit"), QString::number(kConversationPageSize) } }, suppressErrorToast);
        SocialConversationsResponse answer = co_await socialMessagingReadConversations(
            QStringLiteral("/whatsapp/messaging/conversations"), std::move(options), QLatin1String(kPageId),
            QStringLiteral("whatsapp"), std::nullopt);
        co_return answer;
    } catch (...) {
        socialMessagingLogFailure("WhatsAppMessagingService", "getConversations");
        throw;
    }
}

QCoro::Task<SocialMessagesResponse> WhatsAppMessagingService::getMessages(QString contactPhone, bool suppressErrorToast)
{
    try {
        HttpRequestOptions options = socialMessagingOptions({ { QStringLiteral("limit"), QString::number(kMessagePageSize) } },
                                                            suppressErrorToast);
        SocialMessagesResponse answer = co_await socialMessagingReadMessages(
            socialMessagingThreadPath(QStringLiteral("/whatsapp/messaging/conversations/"), contactPhone, "/messages"), std::move(options));
        co_return answer;
    } catch (...) {
        socialMessagingLogFailure("WhatsAppMessagingService", "getMessages");
        throw;
    }
}

QCoro::Task<> WhatsAppMessagingService::sendReply(QString contactPhone, QString message, std::optional<QString> platformAccountId)
{
    try {
        OrderedJsonObject body;
        body.insert(QStringLiteral("message"), message);
        if (platformAccountId)
            body.insert(QStringLiteral("platformAccountId"), *platformAccountId);
        const QString path = socialMessagingThreadPath(QStringLiteral("/whatsapp/messaging/conversations/"), contactPhone, "/reply");
        const HttpResponse response = co_await ApiHttpClient::http().post(ApiHttpClient::url(path), body);
        HttpFailure::throwIfFailed(response);
    } catch (...) {
        socialMessagingLogFailure("WhatsAppMessagingService", "sendReply");
        throw;
    }
}
