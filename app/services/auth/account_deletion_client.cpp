#include "services/auth/account_deletion_client.h"

#include "services/http/api_http_client.h"
#include "services/http/http_failure.h"
#include "utils/json_writer.h"

#include <QJsonObject>

namespace {

QString deletionUrl(const QString& path)
{
    return ApiHttpClient::url(path, MicroserviceHost::Auth);
}

HttpRequestOptions deletionOptions()
{
    HttpRequestOptions options;
    options.extras.suppressErrorToast = true;
    options.headers.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")});
    return options;
}

std::optional<AccountDeletion> deletionOf(const HttpResponse& answer)
{
    HttpFailure::throwIfFailed(answer);
    const QJsonValue data = answer.object().value(QLatin1String("data"));
    if (!data.isObject())
        return std::nullopt;
    return AccountDeletion::fromJson(data.toObject());
}

} // namespace

QCoro::Task<std::optional<AccountDeletion>> AccountDeletionClient::status()
{
    const HttpResponse answer =
        co_await ApiHttpClient::http().get(deletionUrl(QStringLiteral("/auth/delete-account/status")), deletionOptions());
    co_return deletionOf(answer);
}

QCoro::Task<> AccountDeletionClient::request()
{
    const HttpResponse answer = co_await ApiHttpClient::http().post(
        deletionUrl(QStringLiteral("/auth/delete-account/request")), HttpBody(), deletionOptions());
    HttpFailure::throwIfFailed(answer);
}

QCoro::Task<std::optional<AccountDeletion>> AccountDeletionClient::confirm(QString token, bool skipExport)
{
    OrderedJsonObject payload;
    payload.insert(QStringLiteral("token"), token);
    payload.insert(QStringLiteral("skipExport"), skipExport);
    const HttpResponse answer = co_await ApiHttpClient::http().post(
        deletionUrl(QStringLiteral("/auth/delete-account/confirm")), payload, deletionOptions());
    co_return deletionOf(answer);
}

QCoro::Task<std::optional<AccountDeletion>> AccountDeletionClient::deleteNow()
{
    const HttpResponse answer = co_await ApiHttpClient::http().post(
        deletionUrl(QStringLiteral("/auth/delete-account/delete-now")), HttpBody(), deletionOptions());
    co_return deletionOf(answer);
}

QCoro::Task<std::optional<AccountDeletion>> AccountDeletionClient::cancel()
{
    const HttpResponse answer = co_await ApiHttpClient::http().post(
        deletionUrl(QStringLiteral("/auth/delete-account/cancel")), HttpBody(), deletionOptions());
    co_return deletionOf(answer);
}

QCoro::Task<std::optional<QString>> AccountDeletionClient::downloadUrl()
{
    const HttpResponse answer = co_await ApiHttpClient::http().get(
        deletionUrl(QStringLiteral("/auth/delete-account/download")), deletionOptions());
    HttpFailure::throwIfFailed(answer);
    const QJsonValue data = answer.object().value(QLatin1String("data"));
    const QJsonValue address = data.toObject().value(QLatin1String("url"));
    if (!address.isString() || address.toString().isEmpty())
        co_return std::nullopt;
    co_return address.toString();
}
