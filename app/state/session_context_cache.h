// A five-minute cache of the session context for pages that do not need a fresh read every time. It is
// filled only by getSessionContext() and emptied at sign-out; other session reads do not touch it.
#pragma once

#include "models/session/session_context.h"

#include <QDateTime>

#include <QCoroTask>

#include <optional>

class AuthService;
class Clock;

class SessionContextCache {
public:
    SessionContextCache() = delete;

    static constexpr qint64 kMaxAgeSeconds = 300;

    // The cached session while it is younger than 300 s, else one read through `auth` (stored when it
    // succeeds). Never fails: nothing when the read gave nothing.
    static QCoro::Task<std::optional<SessionContext>> getSessionContext(AuthService& auth);
    // The cached session while it is valid, else nothing.
    static std::optional<SessionContext> getCached();
    static bool isValid();
    static void invalidate();

    static void setClock(Clock* clock);
};
