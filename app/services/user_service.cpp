#include "services/user_service.h"

#include "services/data_cache.h"
#include "services/http/api_http_client.h"
#include "services/http/api_result.h"
#include "services/http/http_failure.h"
#include "toolkit/log_categories.h"
#include "utils/exception_text.h"

#include <QDebug>

#include <exception>

namespace {

QCoro::Task<CacheFetch> userServiceFetchProfile(bool quiet)
{
    HttpRequestOptions options;
    options.extras.suppressErrorToast = quiet;
    const HttpResponse answer =
        co_await ApiHttpClient::http().get(ApiHttpClient::url(QStringLiteral("/user/profile")), options);
    HttpFailure::throwIfFailed(answer);
    const QJsonValue body = answer.data();
    // Only a map is a profile; anything else is remembered as "no profile".
    co_return CacheFetch::success(body.isObject() ? body : QJsonValue(QJsonValue::Null));
}

// The fetch the data cache runs (a plain function, so the coroutine frame holds no lambda).
DataCache::Fetch userServiceProfileFetch(bool quiet)
{
    return [quiet] { return userServiceFetchProfile(quiet); };
}

// The profile fields inside the envelope {"status": "success", "data": {...}}, or the body itself.
QJsonObject userServiceProfileOf(const QJsonObject& body)
{
    const std::optional<QJsonValue> data = ApiEnvelope::successData(body);
    if (data && data->isObject())
        return data->toObject();
    return body;
}

// The save answer's note about ledger entries filed again in the new zone: read from the body, or from
// its `data` when the body is the usual envelope.
std::optional<QString> userServiceZoneNote(const QJsonValue& body)
{
    if (!body.isObject())
        return std::nullopt;
    QJsonValue note = body.toObject().value(QStringLiteral("ledgerRefileNote"));
    if (note.isUndefined()) {
        const QJsonValue data = body.toObject().value(QStringLiteral("data"));
        if (data.isObject())
            note = data.toObject().value(QStringLiteral("ledgerRefileNote"));
    }
    if (!note.isString() || note.toString().trimmed().isEmpty())
        return std::nullopt;
    return note.toString().trimmed();
}

HttpRequestOptions userServiceQuiet()
{
    HttpRequestOptions options;
    options.extras.suppressErrorToast = true; // the caller words the failure itself
    return options;
}

} // namespace

QCoro::Task<std::optional<QJsonObject>> UserService::fetchUserProfile(bool forceRefresh, bool quiet)
{
    const CacheFetch fetched = co_await DataCache::getOrFetch(
        kProfileMaxAgeSeconds, userServiceProfileFetch(quiet), QString::fromLatin1(kProfileCacheKey), forceRefresh);
    if (!fetched.ok)
        throw std::runtime_error(fetched.error.toStdString());
    if (!fetched.value.isObject())
        co_return std::nullopt;
    co_return fetched.value.toObject();
}

QCoro::Task<ProfileZoneReadResult> UserService::readProfileForZone()
{
    ProfileZoneReadResult result;
    try {
        const std::optional<QJsonObject> body = co_await fetchUserProfile(true, true);
        if (body)
            result.profile = userServiceProfileOf(*body);
    } catch (...) {
        qCDebug(lcService).noquote() << QStringLiteral("[UserService] Profile read for the operator zone failed: ")
                + exceptionText(std::current_exception());
        result.failed = true;
    }
    co_return result;
}

QCoro::Task<std::optional<QString>> UserService::saveTimezone(QString zone)
{
    QJsonObject body;
    body.insert(QStringLiteral("timezone"), zone);
    const HttpResponse answer = co_await ApiHttpClient::http().put(
        ApiHttpClient::url(QStringLiteral("/user/profile")), body, userServiceQuiet());
    HttpFailure::throwIfFailed(answer);
    co_return userServiceZoneNote(answer.data());
}

QCoro::Task<void> UserService::saveDefaultCurrency(QString code)
{
    QJsonObject body;
    body.insert(QStringLiteral("currency"), code);
    const HttpResponse answer = co_await ApiHttpClient::http().put(
        ApiHttpClient::url(QStringLiteral("/user/profile/default-currency")), body, userServiceQuiet());
    HttpFailure::throwIfFailed(answer);
}

QCoro::Task<DefaultCurrencyRead> UserService::readDefaultCurrency()
{
    const HttpResponse answer = co_await ApiHttpClient::http().get(
        ApiHttpClient::url(QStringLiteral("/user/profile/default-currency")), userServiceQuiet());
    DefaultCurrencyRead read;
    if (!answer.isSuccess())
        co_return read;
    const QJsonValue body = answer.data();
    const QJsonValue data = body.isObject() ? body.toObject().value(QStringLiteral("data")) : QJsonValue();
    const QJsonObject source = data.isObject() ? data.toObject() : body.toObject();
    const QJsonValue currency = source.value(QStringLiteral("currency"));
    if (currency.isString() && !currency.toString().trimmed().isEmpty())
        read.code = currency.toString().trimmed();
    read.ok = true;
    co_return read;
}
