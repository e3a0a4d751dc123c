#include "state/session_context_cache.h"

#include "services/auth/auth_service.h"
#include "toolkit/clock.h"
#include "toolkit/log_categories.h"

#include <QDebug>

namespace {

struct SessionCacheState {
    std::optional<SessionContext> session;
    QDateTime storedAt;
    Clock* clock = nullptr;
};

SessionCacheState& sessionCacheState()
{
    static SessionCacheState state;
    return state;
}

QDateTime sessionCacheNow()
{
    Clock* clock = sessionCacheState().clock ? sessionCacheState().clock : &Clock::system();
    return clock->now();
}

} // namespace

void SessionContextCache::setClock(Clock* clock)
{
    sessionCacheState().clock = clock;
}

bool SessionContextCache::isValid()
{
    const auto& state = sessionCacheState();
    return state.session && state.storedAt.isValid()
        && state.storedAt.secsTo(sessionCacheNow()) < kMaxAgeSeconds;
}

std::optional<SessionContext> SessionContextCache::getCached()
{
    return isValid() ? sessionCacheState().session : std::nullopt;
}

void SessionContextCache::invalidate()
{
    qCDebug(lcService).noquote() << QStringLiteral("[SessionCache] Cache invalidated");
    sessionCacheState().session.reset();
    sessionCacheState().storedAt = {};
}

QCoro::Task<std::optional<SessionContext>> SessionContextCache::getSessionContext(AuthService& auth)
{
    if (sessionCacheState().session && sessionCacheState().storedAt.isValid()) {
        const qint64 age = sessionCacheState().storedAt.secsTo(sessionCacheNow());
        if (age < kMaxAgeSeconds) {
            qCDebug(lcService).noquote() << QStringLiteral("[SessionCache] Using cached context (age: ") + QString::number(age)
                    + QStringLiteral("s)");
            co_return sessionCacheState().session;
        }
        qCDebug(lcService).noquote() << QStringLiteral("[SessionCache] Cache expired (age: ") + QString::number(age)
                + QStringLiteral("s)");
    }
    qCDebug(lcService).noquote() << QStringLiteral("[SessionCache] Fetching fresh session context");
    auto session = co_await auth.fetchSessionContext();
    if (!session) {
        qCDebug(lcService).noquote() << QStringLiteral("[SessionCache] Failed to fetch context");
        co_return std::nullopt;
    }
    sessionCacheState().session = session;
    sessionCacheState().storedAt = sessionCacheNow();
    qCDebug(lcService).noquote() << QStringLiteral("[SessionCache] Context cached successfully");
    co_return session;
}
