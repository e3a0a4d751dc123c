// The one owner of the home dashboard's module payloads. It serves the last known payloads from memory
// or the disk cache at once, streams fresh ones in the background, refreshes the modules the freshness
// beacon marks as changed and turns the payloads into home widgets through the registered providers.
//
//     auto* orchestrator = new WidgetOrchestrator(&ApiHttpClient::http());
//     co_await orchestrator->initialize();
//     orchestrator->registerProvider(provider);         // one per module id, highest priority first
//     orchestrator->addUpdateListener(page, [page] { page->reload(); });
//     const QList<HomeWidget> widgets = co_await orchestrator->getAllWidgets();   // never waits for the network
//     orchestrator->startFreshnessWatch();               // while a page shows the dashboard
//
// Listeners are called after a frame, at most once per frame however many changes came in it; a listener
// re-reads with `getAllWidgets({ .skipBackgroundFetch = true })`. A failed background fetch keeps what is
// held and leaves its error in `lastFetchError()`; a pick the server refuses goes to the port's refusal
// handler instead. `signedOut()` and `dashboardFetched()` are process-wide counters bumped at sign-out and
// at the start of every background fetch. `registerProvider(entry)` builds the provider with the maker
// installed by `setProviderMaker` (entries without a maker are skipped).
#pragma once

#include "config/widget_orchestrator_port.h"
#include "models/home_widget.h"

#include <QHash>
#include <QMap>
#include <QList>
#include <QSet>
#include <QStringList>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

class AppLifecycle;
class Clock;
class HttpClient;
class WidgetCacheService;
template <typename T>
class ValueNotifier;

// The ids of `held` that are not in `served`, in the order of `held`.
QStringList modulesNoLongerServed(const QStringList& held, const QStringList& served);
// The modules whose change stamp is new or went up between two beacons, in the key order of `current`; the
// one-element list "*" when the "*" stamp is new or went up.
QStringList computeDirtyModules(const QMap<QString, qint64>& previous, const QMap<QString, qint64>& current);

// How `getAllWidgets` reads: `forceRefresh` and `fullRefresh` (the same) ask the background fetch for a full
// recomputation; `skipBackgroundFetch` re-reads what is held without any network.
struct WidgetReadOptions {
    bool forceRefresh = false;
    bool fullRefresh = false;
    bool skipBackgroundFetch = false;
};

class WidgetOrchestrator : public WidgetOrchestratorPort {
    Q_OBJECT
public:
    using ProviderMaker = std::function<std::shared_ptr<WidgetProvider>(const HomeWidgetProviderEntry&)>;

    // Performs no I/O. `http` null: the shared client; `cache` null: the module cache on the local store.
    explicit WidgetOrchestrator(HttpClient* http = nullptr, std::shared_ptr<WidgetCacheService> cache = {},
                                QObject* parent = nullptr);
    ~WidgetOrchestrator() override;

    // Set-up.
    QCoro::Task<> initialize() override;
    void registerProvider(const HomeWidgetProviderEntry& provider) override;
    void registerProvider(std::shared_ptr<WidgetProvider> provider) override;
    int providerCount() const override;
    void setProviderMaker(ProviderMaker maker);
    QSet<QString> registeredProviderModuleIds() const;

    // Reading.
    QCoro::Task<QList<HomeWidget>> getAllWidgets(WidgetReadOptions options = {});
    std::optional<QJsonObject> getModuleData(const QString& moduleId) const override;
    std::optional<QString> getShapeIdForModule(const QString& moduleId) const override;
    std::optional<QString> scope() const { return scope_; }
    std::optional<QString> currentScopeToken() const override { return scope_; }
    bool isStreaming() const { return streaming_; }
    // The error of the last failed background fetch; null after a fetch completes, a team switch or sign-out.
    std::exception_ptr lastFetchError() const { return lastFetchError_; }
    // Widget id -> module content hash at the time of dismissal ("" when none was known).
    const QHash<QString, QString>& dismissedWidgets() const { return dismissed_; }
    int dismissedCount() const { return static_cast<int>(dismissed_.size()); }

    // Changes.
    QCoro::Task<> refreshModule(const QString& moduleId) override;
    QCoro::Task<> setScope(std::optional<QString> token) override;
    QCoro::Task<> refetchUnderPick() override;
    QCoro::Task<> dismissWidget(const QString& widgetId);
    QCoro::Task<> handleWidgetTap(const QString& widgetId);
    // Forgets the payloads in memory; the disk cache and the dismissals stay.
    void clearModuleDataInMemory();

    // Listeners: called after a frame while `context` lives (no duplicates per context).
    void addUpdateListener(QObject* context, std::function<void()> listener);
    void removeUpdateListener(QObject* context);

    // Reference-counted: the beacon is checked at once, every 75 s, 8 s after each completed stream and when
    // the application returns to the foreground, while at least one watch runs.
    void startFreshnessWatch();
    void stopFreshnessWatch();
    int freshnessWatchCount() const { return watchCount_; }

    QCoro::Task<> resetForTeamSwitch() override;
    QCoro::Task<> resetForSignOut() override;
    // Bumps `signedOut()` and drops the need judgment held for the process (and its stored copy).
    static QCoro::Task<> clearNeedForSignOut();

    // Process-wide counters.
    static ValueNotifier<int>& signedOut();
    static ValueNotifier<int>& dashboardFetched();

    // Tests.
    void setClock(Clock* clock);
    void setLifecycle(AppLifecycle* lifecycle);
    static void resetProcessStateForTesting();

    static constexpr qint64 kWatchIntervalMs = 75000;
    static constexpr qint64 kAfterLoadDelayMs = 8000;
    static constexpr int kMostSingleRefreshes = 6;
    static constexpr const char* kCacheScopeKey = "dashboard.cacheScope";
    static constexpr const char* kNeedKey = "dashboard.need.judgment";

private:
    struct Private;
    QCoro::Task<> fetchInBackground(bool fullRefresh);
    QCoro::Task<> followDismissalOwner();
    QCoro::Task<QList<HomeWidget>> collectWidgets();
    QCoro::Task<> dropModules(QStringList ids);
    QCoro::Task<> checkFreshness();
    QCoro::Task<> writeCacheScopeMarker(std::optional<QString> forScope);
    bool cacheScopeMarkerFits(const std::optional<QString>& forScope) const;
    QString cacheScopeMarker(const std::optional<QString>& forScope) const;
    void storeUpdate(const QString& module, const std::optional<QString>& shapeId, const QJsonObject& data);
    void notify();
    void deliverNotification();
    void scheduleAfterLoadCheck();
    void startFetch(bool fullRefresh);
    std::shared_ptr<WidgetProvider> providerFor(const QString& widgetId) const;
    void onLifecycle(int state);

    std::unique_ptr<Private> d;

    std::optional<QString> scope_;
    bool streaming_ = false;
    std::exception_ptr lastFetchError_;
    QHash<QString, QString> dismissed_;
    int watchCount_ = 0;
};
