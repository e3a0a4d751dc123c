// A module cache for dashboard tests: nothing touches the local store, and each box is built once per name
// and kept for the cache's life.
//
//     auto cache = memoryBoxedWidgetCache(&fx.clock);
//     auto failing = memoryBoxedWidgetCache(&timers, [&](const QString& name) {
//         return std::make_shared<MyBox>(name, &failClears);
//     });
#pragma once

#include "models/home_widget.h"
#include "models/session/session_context.h"
#include "models/session/user.h"
#include "services/auth/auth_service.h"
#include "services/dashboard/widget_cache_service.h"
#include "services/dashboard/widget_orchestrator.h"

#include <QCoroTask>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// `makeBox` empty: plain memory boxes.
inline std::shared_ptr<WidgetCacheService> memoryBoxedWidgetCache(
    Clock* clock, std::function<std::shared_ptr<WidgetCacheBox>(const QString& name)> makeBox = {})
{
    auto cache = std::make_shared<WidgetCacheService>(clock);
    cache->setStoreSetUp([]() -> QCoro::Task<void> { co_return; });
    auto boxes = std::make_shared<QHash<QString, std::shared_ptr<WidgetCacheBox>>>();
    cache->setBoxOpener([boxes, makeBox](QString name) -> QCoro::Task<std::shared_ptr<WidgetCacheBox>> {
        if (!boxes->contains(name))
            boxes->insert(name, makeBox ? makeBox(name) : std::make_shared<WidgetCacheMemoryBox>(name));
        co_return boxes->value(name);
    });
    return cache;
}

// Makes `userId` (`email`), who has a workspace of their own, the current user with that session cached,
// and clears what the orchestrator kept in the process from earlier tests.
inline void signInOwnWorkspace(const QString& userId, const QString& email)
{
    User user;
    user.id = userId;
    user.email = email;
    AuthService::instance().setCurrentUser(user);
    SessionContext session;
    session.userId = user.id;
    session.hasOwnWorkspace = true;
    AuthService::instance().setCachedSessionContextForTesting(session);
    WidgetOrchestrator::resetProcessStateForTesting();
}

// The ids of `widgets`, in order.
inline QStringList widgetIds(const QList<HomeWidget>& widgets)
{
    QStringList out;
    for (const HomeWidget& widget : widgets)
        out << widget.id;
    return out;
}
