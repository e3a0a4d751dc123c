#include "state/dashboard_area_registry.h"

#include "toolkit/log_categories.h"

#include <QDebug>
#include <QFuture>
#include <QPromise>

#include <QCoroFuture>

#include <algorithm>
#include <memory>

namespace {

struct DashboardAreaRegistryState {
    QList<AreaDescriptor> areas = DashboardAreaRegistry::builtInAreas();
    bool loaded = false;
    std::shared_ptr<QPromise<void>> inFlight;
    DashboardAreaRegistry::AreasFetcher fetcher;
    std::function<void()> colorsChanged;
};

DashboardAreaRegistryState& dashboardAreaRegistryState()
{
    static DashboardAreaRegistryState state;
    return state;
}

void dashboardAreasFailed(const QString& error)
{
    qCWarning(lcService).noquote() << QStringLiteral("[DashboardAreaRegistry] /dashboard/areas fetch failed — keeping "
                                           "existing order/labels (will retry on next ensureLoaded call): ")
            + error;
}

void dashboardAreasApply(QList<AreaDescriptor> areas)
{
    std::stable_sort(areas.begin(), areas.end(),
                     [](const AreaDescriptor& a, const AreaDescriptor& b) { return a.order < b.order; });
    DashboardAreaRegistryState& state = dashboardAreaRegistryState();
    state.areas = std::move(areas);
    state.loaded = true;
    if (state.colorsChanged)
        state.colorsChanged();
}

// Starts a load; the returned promise is finished when it ends.
QCoro::Task<void> dashboardAreasLoad(std::shared_ptr<QPromise<void>> promise)
{
    DashboardAreaRegistry::AreasFetcher fetcher = dashboardAreaRegistryState().fetcher;
    if (!fetcher) {
        dashboardAreasFailed(QStringLiteral("no areas source is set"));
    } else {
        try {
            const QList<AreaDescriptor> areas = co_await fetcher();
            if (areas.isEmpty())
                dashboardAreasFailed(QStringLiteral("Dashboard areas response was empty or malformed"));
            else
                dashboardAreasApply(areas);
        } catch (const std::exception& e) {
            dashboardAreasFailed(QString::fromUtf8(e.what()));
        } catch (...) {
            dashboardAreasFailed(QStringLiteral("unknown error"));
        }
    }
    DashboardAreaRegistryState& state = dashboardAreaRegistryState();
    if (state.inFlight == promise)
        state.inFlight.reset();
    promise->finish();
}

std::optional<AreaDescriptor> dashboardAreaIn(const QList<AreaDescriptor>& areas, const QString& key, bool needColor)
{
    for (const AreaDescriptor& area : areas) {
        if (area.key == key && (!needColor || area.color))
            return area;
    }
    return std::nullopt;
}

} // namespace

QList<AreaDescriptor> DashboardAreaRegistry::builtInAreas()
{
    return {
        { QStringLiteral("money"), QStringLiteral("Money"), 0, QStringLiteral("#2E9E5B") },
        { QStringLiteral("sales"), QStringLiteral("Sales"), 1, QStringLiteral("#1795E0") },
        { QStringLiteral("customers"), QStringLiteral("Customers"), 2, QStringLiteral("#7E57C2") },
        { QStringLiteral("messaging"), QStringLiteral("Messages"), 3, QStringLiteral("#00A39B") },
        { QStringLiteral("reputation"), QStringLiteral("Reputation"), 4, QStringLiteral("#C2399E") },
        { QStringLiteral("marketing"), QStringLiteral("Marketing"), 5, QStringLiteral("#8AA62B") },
        { QStringLiteral("ops"), QStringLiteral("Operations"), 6, QStringLiteral("#5F7C8A") },
        { QStringLiteral("market"), QStringLiteral("Market"), 7, QStringLiteral("#4253B8") },
    };
}

QList<AreaDescriptor> DashboardAreaRegistry::currentAreas()
{
    return dashboardAreaRegistryState().areas;
}

bool DashboardAreaRegistry::isLoaded()
{
    return dashboardAreaRegistryState().loaded;
}

QCoro::Task<void> DashboardAreaRegistry::ensureLoaded()
{
    if (isLoaded())
        co_return;
    std::shared_ptr<QPromise<void>> promise = dashboardAreaRegistryState().inFlight;
    if (!promise) {
        promise = std::make_shared<QPromise<void>>();
        promise->start();
        dashboardAreaRegistryState().inFlight = promise;
        co_await dashboardAreasLoad(promise);
        co_return;
    }
    co_await promise->future();
}

QStringList DashboardAreaRegistry::order()
{
    QStringList keys;
    for (const AreaDescriptor& area : dashboardAreaRegistryState().areas)
        keys.append(area.key);
    return keys;
}

std::optional<QString> DashboardAreaRegistry::labelFor(const QString& key)
{
    if (auto area = dashboardAreaIn(dashboardAreaRegistryState().areas, key, false))
        return area->label;
    if (auto area = dashboardAreaIn(builtInAreas(), key, false))
        return area->label;
    return std::nullopt;
}

std::optional<QString> DashboardAreaRegistry::colorHexFor(const QString& key)
{
    if (auto area = dashboardAreaIn(dashboardAreaRegistryState().areas, key, true))
        return area->color;
    if (auto area = dashboardAreaIn(builtInAreas(), key, true))
        return area->color;
    return std::nullopt;
}

void DashboardAreaRegistry::setAreasFetcher(AreasFetcher fetcher)
{
    dashboardAreaRegistryState().fetcher = std::move(fetcher);
}

void DashboardAreaRegistry::setStandardColorsChangedHook(std::function<void()> hook)
{
    dashboardAreaRegistryState().colorsChanged = std::move(hook);
}

void DashboardAreaRegistry::resetForTests()
{
    DashboardAreaRegistryState& state = dashboardAreaRegistryState();
    state.areas = builtInAreas();
    state.loaded = false;
    state.inFlight.reset();
}
