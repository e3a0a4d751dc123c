// A module cache for dashboard tests: nothing touches the local store, and each box is built once per name
// and kept for the cache's life.
//
//     auto cache = memoryBoxedWidgetCache(&fx.clock);
//     auto failing = memoryBoxedWidgetCache(&timers, [&](const QString& name) {
//         return std::make_shared<MyBox>(name, &failClears);
//     });
#pragma once

#include "services/dashboard/widget_cache_service.h"

#include <QCoroTask>
#include <QHash>
#include <QString>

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
