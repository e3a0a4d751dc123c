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
