#include "services/connections/oauth_connection_service.h"

#include "services/http/api_http_client.h"
#include "services/http/http_failure.h"
#include "services/service_state_error.h"
#include "toolkit/log_categories.h"
#include "utils/exception_text.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

namespace {

// The list of an answer: a bare list, else the list under one of `keys` (the first key present).
std::optional<QJsonArray> oauthServiceList(const QJsonValue& body, const QStringList& keys)
{
    if (body.isArray())
        return body.toArray();
    if (!body.isObject())
        return std::nullopt;
    const QJsonObject object = body.toObject();
    for (const QString& key : keys) {
        const QJsonValue value = object.value(key);
        if (value.isArray())
            return value.toArray();
        if (!value.isUndefined() && !value.isNull())
            return std::nullopt;
    }
    return std::nullopt;
}

QCoro::Task<QJsonArray> oauthServiceFetch(QString path, QStringList keys)
{
    HttpRequestOptions options;
    options.extras.suppressErrorToast = true;
    const HttpResponse response = co_await ApiHttpClient::http().get(ApiHttpClient::url(path, MicroserviceHost::Auth),
                                                                     std::move(options));
    HttpFailure::throwIfFailed(response);
    const std::optional<QJsonArray> list = oauthServiceList(response.data(), keys);
    if (!list)
        throw ServiceStateError(QStringLiteral("Unexpected response from ") + path);
    co_return *list;
}

QStringList oauthServiceKeys(const char* keys) { return QString::fromLatin1(keys).split(QLatin1Char(',')); }

} // namespace

QCoro::Task<QList<OAuthConnection>> OAuthConnectionService::fetchConnections()
{
    try {
        const QJsonArray list = co_await oauthServiceFetch(QStringLiteral("/oauth/connections"), oauthServiceKeys("data,connections"));
        co_return oauthConnectionsFromList(list);
    } catch (...) {
        qCDebug(lcService).noquote() << QStringLiteral("[OAuthConnectionService] fetchConnections error: ")
                + exceptionText(std::current_exception());
        throw;
    }
}

QCoro::Task<QList<ProductConnection>> OAuthConnectionService::fetchProductConnections()
{
    try {
        const QJsonArray list = co_await oauthServiceFetch(QStringLiteral("/oauth/product-connections"), oauthServiceKeys("data"));
        co_return productConnectionsFromList(list);
    } catch (...) {
        qCDebug(lcService).noquote() << QStringLiteral("[OAuthConnectionService] fetchProductConnections error: ")
                + exceptionText(std::current_exception());
        throw;
    }
}
