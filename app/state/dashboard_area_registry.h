// The process-wide list of dashboard areas: a built-in list of eight, replaced once by the server's
// list when it first loads. Nothing resets it for the life of the process.
//
// Dashboard: `state/dashboard_area_registry.h` (built-in areas, `ensureLoaded` through `setAreasFetcher`),
// `utils/home_widget_ordering.h` (over `HomeWidget` and a `DashboardConfigView`; `setModuleShapeIdLookup`),
// `utils/dashboard_summary_line.h` (over `HomeWidget`).
#pragma once

#include "models/area_descriptor.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <functional>
#include <optional>

class DashboardAreaRegistry {
public:
    DashboardAreaRegistry() = delete;

    // Fetches the server's areas (one GET of "/dashboard/areas"); throws on any failure.
    using AreasFetcher = std::function<QCoro::Task<QList<AreaDescriptor>>()>;

    static QList<AreaDescriptor> builtInAreas();
    static QList<AreaDescriptor> currentAreas();
    static bool isLoaded();

    // Completes when the registry is loaded or the attempt has ended; never throws. Concurrent calls
    // share one request; after a failure the next call tries again; after a success none does.
    static QCoro::Task<void> ensureLoaded();

    static QStringList order();
    static std::optional<QString> labelFor(const QString& key);
    static std::optional<QString> colorHexFor(const QString& key);

    // Where the areas come from (the dashboard areas service over the shared HTTP client).
    static void setAreasFetcher(AreasFetcher fetcher);
    // Called after a load replaced the list, so that coloured sections repaint.
    static void setStandardColorsChangedHook(std::function<void()> hook);
    // Back to the built-in list, not loaded, nothing in flight (tests only).
    static void resetForTests();
};
