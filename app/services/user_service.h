// The signed-in user's profile document (GET /user/profile on the API host), read through the data cache
// under "profile" for two hours:
//
//     const auto profile = co_await UserService::fetchUserProfile();          // may answer from the cache
//     const auto fresh = co_await UserService::fetchUserProfile(true, true);  // waits; no error toast
//
// A cached answer younger than two hours is returned at once while the request still runs in the
// background and refreshes the entry; otherwise (or with forceRefresh) the caller waits for the request.
// A request the caller waits for passes its failure on as HttpFailure; a background one only logs it.
#pragma once

#include "utils/operator_zone.h"

#include <QJsonObject>

#include <QCoroTask>

#include <optional>

class UserService {
public:
    UserService() = delete;

    static constexpr const char* kProfileCacheKey = "profile";
    static constexpr qint64 kProfileMaxAgeSeconds = 7200;

    // The answer body when it is a JSON object, else nothing. `quiet`: the HTTP client shows no error
    // toast for this request. Throws HttpFailure when a request the caller waits for fails.
    static QCoro::Task<std::optional<QJsonObject>> fetchUserProfile(bool forceRefresh = false, bool quiet = false);

    // The operator zone's profile read: a fresh, quiet profile read. A failed request gives `failed`;
    // the profile is the body's `data` object when the body is the success envelope, else the body.
    static QCoro::Task<ProfileZoneReadResult> readProfileForZone();
};
