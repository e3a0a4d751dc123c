// The session side of AuthService: the restore at start-up, the session read from `/auth/me` with
// retries, what follows a successful read (device zone, saved leader choice, operator zone), and the
// profile auto-login. It works on the facade's session state (current user, cached session, flags), which
// callers read through AuthService.
#pragma once

#include "models/session/session_context.h"
#include "models/session/user.h"
#include "services/http/http_client.h"

#include <QString>

#include <QCoroTask>

#include <optional>

class AuthService;

// What the profile read gave: a user, no user (the answer was not a 200 with a profile), or a failure of
// the request itself.
struct UserProfileFetch {
    std::optional<User> user;
    std::optional<HttpResponse> failure;
};

class SessionRestore {
public:
    explicit SessionRestore(AuthService& auth) : auth_(auth) {}

    QCoro::Task<> initialize();
    QCoro::Task<std::optional<SessionContext>> fetchSessionContextWithRetry(int maxRetries);
    QCoro::Task<bool> tryAutoLogin();
    QCoro::Task<UserProfileFetch> fetchUserProfile();
    // Saves `user` (user_data, user_id).
    QCoro::Task<> saveToStorage(const User& user);

private:
    QCoro::Task<bool> restoreStoredUser();
    void dropStoredSession();
    void stampDeviceTimezoneOnce();
    QCoro::Task<> sendDeviceTimezone(QString zone);
    void confirmSavedDelegation();
    void applySessionZone(const SessionContext& session);
    QCoro::Task<> defaultSignOutSweep();

    AuthService& auth_;
};
