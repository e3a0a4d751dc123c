// The signed-in user's profile document (GET /user/profile on the API host), read through the data cache
// under "profile" for two hours:
//
//     const auto profile = co_await UserService::fetchUserProfile();          // may answer from the cache
//     const auto fresh = co_await UserService::fetchUserProfile(true, true);  // waits; no error toast
//
// A cached answer younger than two hours is returned at once while the request still runs in the
// background and refreshes the entry; otherwise (or with forceRefresh) the caller waits for the request.
// A request the caller waits for passes its failure on as HttpFailure; a background one only logs it.
//
// The profile's own settings are saved here too, so the setter widgets (widgets/profile/) only pick and
// tell: the time zone (PUT /user/profile {"timezone"}) and the default currency
// (PUT /user/profile/default-currency {"currency"}, read back with GET on the same path). These requests
// show no error toast; the setters word the failure themselves.
//
// `UserService::fetchUserProfile(forceRefresh, quiet)`: GET `/user/profile` through `DataCache` ("profile", 7200
// s); the body when it is a JSON object; a request the caller waits for throws `HttpFailure`.
// `readProfileForZone()` reads afresh and quietly, unwrapping the success envelope.
#pragma once

#include "utils/operator_zone.h"

#include <QJsonObject>
#include <QString>

#include <QCoroTask>

#include <optional>

// What a read of the saved default currency gave. `ok` false: the read failed (offer a reload); `ok` true
// with no `code`: the profile has no default currency.
struct DefaultCurrencyRead {
    std::optional<QString> code;
    bool ok = false;
};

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

    // Saves `zone` (an IANA name) as the profile's time zone. Answers the server's note about ledger
    // entries filed again in the new zone (`ledgerRefileNote` of the body or of its `data`; nothing when
    // absent or blank). Throws HttpFailure when the save fails.
    static QCoro::Task<std::optional<QString>> saveTimezone(QString zone);

    // Saves `code` (ISO 4217) as the profile's default currency. Throws HttpFailure when the save fails.
    static QCoro::Task<void> saveDefaultCurrency(QString code);

    // Reads the saved default currency (`currency` of the body or of its `data`, trimmed); never throws
    // (a failure reads as `ok` false).
    static QCoro::Task<DefaultCurrencyRead> readDefaultCurrency();
};
