#include "services/dashboard/widget_orchestrator.h"

#include "models/home/dashboard_need.h"
#include "models/home/widget_provider.h"
#include "services/auth/auth_service.h"
#include "services/dashboard/dashboard_service.h"
#include "services/dashboard/dashboard_sse_client.h"
#include "services/dashboard/widget_cache_service.h"
#include "services/http/api_http_client.h"
#include "state/app_lifecycle.h"
#include "toolkit/clock.h"
#include "toolkit/frame_scheduler.h"
#include "toolkit/log_categories.h"
#include "toolkit/preferences.h"
#include "toolkit/value_notifier.h"
#include "utils/dashboard_area_colors.h"
#include "utils/dashboard_need_apply.h"
#include "utils/exception_text.h"

#include <QDebug>
#include <QPointer>

#include <algorithm>

namespace {

struct OrchestratorListener {
    QPointer<QObject> context;
    bool hasContext = false;
    std::function<void()> callback;
};

// The need judgment is held for the whole process.
struct OrchestratorNeedState {
    std::optional<DashboardNeedJudgment> need;
    bool restoreTried = false;
    bool taken = false;
};

OrchestratorNeedState& orchestratorNeed()
{
    static OrchestratorNeedState state;
    return state;
}

QString orchestratorScopeText(const std::optional<QString>& scope) { return scope ? *scope : QStringLiteral("null"); }

void orchestratorLog(const QString& line) { qCDebug(lcService).noquote() << QStringLiteral("[WidgetOrchestrator] ") + line; }

void orchestratorPersistNeed(const std::optional<DashboardNeedJudgment>& need)
{
    try {
        if (need)
            Preferences::instance().setString(QString::fromLatin1(WidgetOrchestrator::kNeedKey), need->encode());
        else
            Preferences::instance().remove(QString::fromLatin1(WidgetOrchestrator::kNeedKey));
    } catch (...) {
        orchestratorLog(QStringLiteral("need persist failed: ") + exceptionText(std::current_exception()));
    }
}

void orchestratorRestoreNeed()
{
    OrchestratorNeedState& state = orchestratorNeed();
    if (state.restoreTried)
        return;
    state.restoreTried = true;
    if (state.taken || state.need)
        return;
    try {
        state.need = DashboardNeedJudgment::decode(Preferences::instance().string(QString::fromLatin1(WidgetOrchestrator::kNeedKey)));
    } catch (...) {
        orchestratorLog(QStringLiteral("need restore failed: ") + exceptionText(std::current_exception()));
    }
}

void orchestratorDropNeed()
{
    OrchestratorNeedState& state = orchestratorNeed();
    state.need.reset();
    state.restoreTried = true;
    state.taken = false;
    orchestratorPersistNeed(std::nullopt);
}

} // namespace

struct WidgetOrchestrator::Private {
    HttpClient* http = nullptr;
    Clock* clock = &Clock::system();
    AppLifecycle* lifecycle = nullptr;
    ProviderMaker maker;
    QList<std::shared_ptr<WidgetProvider>> providers;
    std::unique_ptr<DashboardSseClient> sse;
    std::unique_ptr<DashboardService> service;
    std::shared_ptr<WidgetCacheService> cache;
    bool initialized = false;
    int generation = 0;
    QHash<QString, QJsonObject> moduleData;
    QStringList moduleOrder; // the held modules in the order they arrived
    QHash<QString, QString> shapeIds;
    QSet<QString> freshThisSession;
    QList<OrchestratorListener> listeners;
    bool notifyScheduled = false;
    ClockTimer watchTimer;
    ClockTimer afterLoadTimer;
    QMetaObject::Connection lifecycleConnection;
    QMetaObject::Connection colorsConnection;
    bool beaconInFlight = false;
    bool haveBaseline = false;
    QMap<QString, qint64> beaconStamps;
    bool suspended = false;
    bool fetchInFlight = false;
    std::shared_ptr<DashboardStreamCancel> streamCancel;

    HttpClient& client() const { return http ? *http : ApiHttpClient::http(); }
};

QStringList modulesNoLongerServed(const QStringList& held, const QStringList& served)
{
    QStringList out;
    for (const QString& id : held)
        if (!served.contains(id))
            out << id;
    return out;
}

QStringList computeDirtyModules(const QMap<QString, qint64>& previous, const QMap<QString, qint64>& current)
{
    const QString all = QStringLiteral("*");
    if (current.contains(all) && (!previous.contains(all) || previous.value(all) < current.value(all)))
        return { all };
    QStringList dirty;
    for (auto it = current.constBegin(); it != current.constEnd(); ++it) {
        if (it.key() == all)
            continue;
        const auto before = previous.constFind(it.key());
        if (before == previous.constEnd() || *before < it.value())
            dirty << it.key();
    }
    return dirty;
}

WidgetOrchestrator::WidgetOrchestrator(HttpClient* http, std::shared_ptr<WidgetCacheService> cache, QObject* parent)
    : WidgetOrchestratorPort(parent)
    , d(std::make_unique<Private>())
{
    d->http = http;
    d->sse = std::make_unique<DashboardSseClient>(d->client());
    d->service = std::make_unique<DashboardService>(d->client());
    d->cache = cache ? std::move(cache) : std::make_shared<WidgetCacheService>();
}

WidgetOrchestrator::~WidgetOrchestrator()
{
    if (d->streamCancel)
        d->streamCancel->cancel();
}

// ---- set-up ----

namespace {

std::optional<QString> orchestratorSignedInUser()
{
    const std::optional<User>& user = AuthService::instance().currentUser();
    return user ? std::optional<QString>(user->id) : std::nullopt;
}

} // namespace

QCoro::Task<> WidgetOrchestrator::followDismissalOwner()
{
    // Dismissals belong to the signed-in user: when another user signed in since they were read, that
    // user's own are read instead.
    const std::optional<QString> user = orchestratorSignedInUser();
    if (d->cache->dismissalOwner() == user)
        co_return;
    QPointer<WidgetOrchestrator> self = this;
    const std::shared_ptr<WidgetCacheService> cache = d->cache;
    cache->setDismissalOwner(user);
    dismissed_.clear();
    const QHash<QString, QString> dismissed = co_await cache->getDismissedWidgetsWithHashes();
    if (!self || cache->dismissalOwner() != user)
        co_return;
    dismissed_ = dismissed;
}

QCoro::Task<> WidgetOrchestrator::initialize()
{
    if (d->initialized)
        co_return;
    QPointer<WidgetOrchestrator> self = this;
    // Dismissals belong to the signed-in user: another user never sees them.
    d->cache->setDismissalOwner(orchestratorSignedInUser());
    co_await d->cache->initialize();
    const QHash<QString, QString> dismissed = co_await d->cache->getDismissedWidgetsWithHashes();
    if (!self)
        co_return;
    for (auto it = dismissed.constBegin(); it != dismissed.constEnd(); ++it)
        dismissed_.insert(it.key(), it.value());
    // Cards are recoloured whenever the section colours change; subscribed exactly once.
    disconnect(d->colorsConnection);
    d->colorsConnection = connect(&DashboardSectionColors::revision(), &ChangeNotifier::changed, this, [this] { notify(); });
    d->initialized = true;
}

void WidgetOrchestrator::registerProvider(const HomeWidgetProviderEntry& entry)
{
    if (!d->maker) {
        orchestratorLog(QStringLiteral("No provider maker; skipped ") + entry.moduleId);
        return;
    }
    registerProvider(d->maker(entry));
}

void WidgetOrchestrator::registerProvider(std::shared_ptr<WidgetProvider> provider)
{
    if (!provider)
        return;
    const QString id = provider->moduleId();
    for (const auto& existing : d->providers)
        if (existing->moduleId() == id)
            return;
    d->providers.append(std::move(provider));
    std::stable_sort(d->providers.begin(), d->providers.end(),
                     [](const auto& a, const auto& b) { return a->priority() > b->priority(); });
}

int WidgetOrchestrator::providerCount() const { return static_cast<int>(d->providers.size()); }

void WidgetOrchestrator::setProviderMaker(ProviderMaker maker) { d->maker = std::move(maker); }

QSet<QString> WidgetOrchestrator::registeredProviderModuleIds() const
{
    QSet<QString> ids;
    for (const auto& p : d->providers)
        ids.insert(p->moduleId());
    return ids;
}

// ---- reading ----

QCoro::Task<QList<HomeWidget>> WidgetOrchestrator::getAllWidgets(WidgetReadOptions options)
{
    const bool full = options.forceRefresh || options.fullRefresh;
    QPointer<WidgetOrchestrator> self = this;
    if (!d->initialized)
        co_await initialize();
    if (!self)
        co_return QList<HomeWidget> {};
    co_await followDismissalOwner();
    if (!self)
        co_return QList<HomeWidget> {};
    if (!options.skipBackgroundFetch)
        d->suspended = false;
    if (d->moduleData.isEmpty() && cacheScopeMarkerFits(scope_)) {
        const int generation = d->generation;
        const QHash<QString, QJsonObject> cached = co_await d->cache->getAllValidModules();
        if (!self)
            co_return QList<HomeWidget> {};
        // Nothing arrived meanwhile and nothing made the cache stale.
        if (!cached.isEmpty() && d->moduleData.isEmpty() && generation == d->generation) {
            d->moduleData = cached;
            d->moduleOrder = cached.keys();
            d->moduleOrder.sort();
        }
    }
    QList<HomeWidget> widgets = co_await collectWidgets();
    if (!self)
        co_return widgets;
    if (!options.skipBackgroundFetch)
        startFetch(full);
    co_return widgets;
}

QCoro::Task<QList<HomeWidget>> WidgetOrchestrator::collectWidgets()
{
    QPointer<WidgetOrchestrator> self = this;
    orchestratorRestoreNeed();
    QList<HomeWidget> out;
    const QList<std::shared_ptr<WidgetProvider>> providers = d->providers;
    const std::shared_ptr<WidgetCacheService> cache = d->cache;
    for (const std::shared_ptr<WidgetProvider>& provider : providers) {
        const QString module = provider->moduleId();
        try {
            if (!co_await provider->hasWidgets())
                continue;
            const QList<HomeWidget> widgets = co_await provider->getWidgets();
            if (!self)
                co_return out;
            const bool fresh = d->freshThisSession.contains(module);
            const std::optional<QString> hash = co_await cache->getModuleHash(module);
            if (!self)
                co_return out;
            for (const HomeWidget& widget : widgets) {
                const auto dismissed = dismissed_.constFind(widget.id);
                if (dismissed == dismissed_.constEnd()) {
                    out.append(widget.copyWith({ .isFresh = fresh }));
                } else if (hash && !hash->isEmpty() && *hash != *dismissed) {
                    // The content changed since the dismissal: the widget comes back.
                    out.append(widget.copyWith({ .isFresh = fresh }));
                    dismissed_.remove(widget.id);
                    co_await cache->removeDismissedWidget(widget.id);
                    if (!self)
                        co_return out;
                }
            }
        } catch (...) {
            orchestratorLog(module + QStringLiteral(" error: ") + exceptionText(std::current_exception()));
        }
    }
    QStringList ids;
    for (const HomeWidget& widget : out)
        ids << widget.id;
    orchestratorLog(QStringLiteral("Collected %1 widgets: %2").arg(out.size()).arg(ids.join(QStringLiteral(", "))));
    // Under a scope pick no card carries the whole business's need stamp.
    const std::optional<DashboardNeedJudgment> need = scope_ ? std::nullopt : orchestratorNeed().need;
    co_return applyDashboardNeed(applyAreaColors(out), need);
}

std::optional<QJsonObject> WidgetOrchestrator::getModuleData(const QString& moduleId) const
{
    const auto it = d->moduleData.constFind(moduleId);
    if (it == d->moduleData.constEnd())
        return std::nullopt;
    return *it;
}

std::optional<QString> WidgetOrchestrator::getShapeIdForModule(const QString& moduleId) const
{
    if (const auto it = d->shapeIds.constFind(moduleId); it != d->shapeIds.constEnd())
        return *it;
    const QJsonValue shapeId = d->moduleData.value(moduleId).value(QStringLiteral("shapeId"));
    if (shapeId.isString())
        return shapeId.toString();
    return std::nullopt;
}

// ---- background fetch ----

void WidgetOrchestrator::startFetch(bool fullRefresh) { fetchInBackground(fullRefresh); }

void WidgetOrchestrator::storeUpdate(const QString& module, const std::optional<QString>& shapeId, const QJsonObject& data)
{
    if (!d->moduleData.contains(module))
        d->moduleOrder.append(module);
    d->moduleData.insert(module, data);
    if (shapeId)
        d->shapeIds.insert(module, *shapeId);
}

QCoro::Task<> WidgetOrchestrator::fetchInBackground(bool fullRefresh)
{
    if (d->suspended)
        co_return;
    if (d->fetchInFlight) {
        orchestratorLog(QStringLiteral("fetch already in flight \u2014 skipping"));
        co_return;
    }
    QPointer<WidgetOrchestrator> self = this;
    d->fetchInFlight = true;
    const int generation = d->generation;
    dashboardFetched().setValue(dashboardFetched().value() + 1);
    if (!self)
        co_return;
    streaming_ = true;
    notify();
    const std::optional<QString> fetchScope = scope_;
    try {
        co_await writeCacheScopeMarker(fetchScope);
        if (self && d->generation == generation && !d->suspended) {
            auto served = std::make_shared<std::optional<QStringList>>();
            auto cancel = std::make_shared<DashboardStreamCancel>();
            d->streamCancel = cancel;
            DashboardStreamOptions streamOptions;
            streamOptions.fullRefresh = fullRefresh;
            streamOptions.onServed = [served](const QStringList& list) { *served = list; };
            streamOptions.cancel = cancel;
            const std::shared_ptr<WidgetCacheService> cache = d->cache;
            auto stream = d->sse->streamAllModules(fetchScope, streamOptions);
            auto it = co_await stream.begin();
            while (it != stream.end()) {
                if (!self)
                    co_return;
                if (d->generation != generation) {
                    orchestratorLog(QStringLiteral("SSE stream abandoned (team switch)"));
                    cancel->cancel();
                    break;
                }
                const DashboardModuleUpdate update = *it;
                storeUpdate(update.module, update.shapeId, update.data);
                co_await cache->saveModuleData(update.module, update.data, update.computedAtText, update.hash);
                if (!self)
                    co_return;
                d->freshThisSession.insert(update.module);
                notify();
                co_await ++it;
            }
            if (!self)
                co_return;
            if (d->streamCancel == cancel)
                d->streamCancel.reset();
            if (d->generation == generation && *served)
                co_await dropModules(modulesNoLongerServed(d->moduleOrder, **served));
            if (self && d->generation == generation) {
                streaming_ = false;
                lastFetchError_ = nullptr;
                orchestratorLog(QStringLiteral("SSE complete: %1 modules").arg(d->freshThisSession.size()));
                notify();
                scheduleAfterLoadCheck();
            }
        }
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        orchestratorLog(QStringLiteral("Background fetch failed: ") + exceptionText(error));
        if (self && d->generation == generation) {
            bool refused = false;
            try {
                std::rethrow_exception(error);
            } catch (const DashboardStreamError& streamError) {
                refused = fetchScope.has_value() && streamError.isScopeRefused();
            } catch (...) {
            }
            streaming_ = false;
            if (refused) {
                // Not a failure of the dashboard: the pick is dropped by whoever made it.
                notify();
                if (scope_ && scopeRefusalHandler())
                    scopeRefusalHandler()(*scope_);
            } else {
                lastFetchError_ = error;
                notify();
            }
        }
    }
    if (!self)
        co_return;
    d->fetchInFlight = false;
    if (d->generation != generation && !d->suspended) {
        streaming_ = false;
        startFetch(true);
    }
}

QCoro::Task<> WidgetOrchestrator::dropModules(QStringList ids)
{
    QPointer<WidgetOrchestrator> self = this;
    const int generation = d->generation;
    bool removed = false;
    for (const QString& id : ids) {
        if (d->moduleData.remove(id) > 0)
            removed = true;
        d->moduleOrder.removeAll(id);
        d->shapeIds.remove(id);
        d->freshThisSession.remove(id);
    }
    const std::shared_ptr<WidgetCacheService> cache = d->cache;
    for (const QString& id : ids) {
        if (!self || d->generation != generation)
            co_return;
        co_await cache->removeModule(id);
    }
    if (self && removed && d->generation == generation) {
        orchestratorLog(QStringLiteral("Dropped cards no longer served: [%1]").arg(ids.join(QStringLiteral(", "))));
        notify();
    }
}

QCoro::Task<> WidgetOrchestrator::refreshModule(const QString& moduleId)
{
    QPointer<WidgetOrchestrator> self = this;
    const int generation = d->generation;
    const std::optional<QString> refreshScope = scope_;
    const QString module = moduleId;
    try {
        auto notServed = std::make_shared<bool>(false);
        std::function<void(const QStringList&)> onServed = [notServed, module](const QStringList& served) {
            *notServed = !served.contains(module);
        };
        QCoro::Task<std::optional<DashboardModuleUpdate>> refresh = d->sse->refreshModule(module, onServed, refreshScope);
        const std::optional<DashboardModuleUpdate> update = co_await refresh;
        if (!self || d->generation != generation || scope_ != refreshScope)
            co_return;
        if (*notServed) {
            QStringList one;
            one.append(module);
            co_await dropModules(one);
        } else if (update) {
            storeUpdate(update->module, update->shapeId, update->data);
            const std::shared_ptr<WidgetCacheService> cache = d->cache;
            co_await cache->saveModuleData(update->module, update->data, update->computedAtText, update->hash);
            if (self)
                notify();
        }
    } catch (...) {
        const QString reason = exceptionText(std::current_exception());
        orchestratorLog(QStringLiteral("refreshModule(") + module + QStringLiteral(") failed: ") + reason);
    }
}

// ---- scope ----

QCoro::Task<> WidgetOrchestrator::setScope(std::optional<QString> token)
{
    if (token == scope_)
        co_return;
    orchestratorLog(QStringLiteral("Scope change: %1 \u2192 %2").arg(orchestratorScopeText(scope_), orchestratorScopeText(token)));
    QPointer<WidgetOrchestrator> self = this;
    d->suspended = false;
    scope_ = token;
    ++d->generation;
    d->freshThisSession.clear();
    const bool fits = cacheScopeMarkerFits(token);
    if (scope_ != token)
        co_return;
    if (!fits) {
        d->moduleData.clear();
        d->moduleOrder.clear();
        d->shapeIds.clear();
        const std::shared_ptr<WidgetCacheService> cache = d->cache;
        co_await cache->clearAll();
        if (!self || scope_ != token)
            co_return;
    }
    notify();
    startFetch(true);
}

QCoro::Task<> WidgetOrchestrator::refetchUnderPick()
{
    d->suspended = false;
    ++d->generation;
    co_await fetchInBackground(true);
}

QString WidgetOrchestrator::cacheScopeMarker(const std::optional<QString>& forScope) const
{
    // The signed-in user is part of the owner: another account on this machine never matches.
    const std::optional<User>& user = AuthService::instance().currentUser();
    const std::optional<QString> leader = AuthService::instance().confirmedLeaderId();
    const QString owner = (user ? user->id : QString()) + QLatin1Char('/') + leader.value_or(QStringLiteral("self"));
    return owner + QLatin1Char('|') + forScope.value_or(QString());
}

bool WidgetOrchestrator::cacheScopeMarkerFits(const std::optional<QString>& forScope) const
{
    const std::optional<QString> stored = Preferences::instance().string(QString::fromLatin1(kCacheScopeKey));
    return stored && *stored == cacheScopeMarker(forScope);
}

QCoro::Task<> WidgetOrchestrator::writeCacheScopeMarker(std::optional<QString> forScope)
{
    const QString marker = cacheScopeMarker(forScope);
    const std::optional<QString> stored = Preferences::instance().string(QString::fromLatin1(kCacheScopeKey));
    if (stored && *stored == marker)
        co_return;
    d->moduleData.clear();
    d->moduleOrder.clear();
    d->shapeIds.clear();
    const std::shared_ptr<WidgetCacheService> cache = d->cache;
    co_await cache->clearAll();
    Preferences::instance().setString(QString::fromLatin1(kCacheScopeKey), marker);
}

// ---- dismiss and tap ----

std::shared_ptr<WidgetProvider> WidgetOrchestrator::providerFor(const QString& widgetId) const
{
    for (const auto& provider : d->providers)
        if (widgetId.startsWith(provider->moduleId()))
            return provider;
    return nullptr;
}

QCoro::Task<> WidgetOrchestrator::dismissWidget(const QString& widgetId)
{
    const QString id = widgetId;
    QPointer<WidgetOrchestrator> self = this;
    co_await followDismissalOwner();
    if (!self)
        co_return;
    const std::shared_ptr<WidgetProvider> provider = providerFor(id);
    const std::shared_ptr<WidgetCacheService> cache = d->cache;
    std::optional<QString> hash;
    if (provider)
        hash = co_await cache->getModuleHash(provider->moduleId());
    if (!self)
        co_return;
    dismissed_.insert(id, hash.value_or(QString()));
    co_await cache->addDismissedWidget(id, hash);
    if (provider)
        co_await provider->onWidgetDismissed(id);
    orchestratorLog(QStringLiteral("Dismissed: ") + id);
}

QCoro::Task<> WidgetOrchestrator::handleWidgetTap(const QString& widgetId)
{
    const QString id = widgetId;
    if (const std::shared_ptr<WidgetProvider> provider = providerFor(id))
        co_await provider->onWidgetTapped(id);
}

void WidgetOrchestrator::clearModuleDataInMemory()
{
    d->moduleData.clear();
    d->moduleOrder.clear();
    d->shapeIds.clear();
    d->freshThisSession.clear();
}

// ---- listeners ----

void WidgetOrchestrator::addUpdateListener(QObject* context, std::function<void()> listener)
{
    if (!listener)
        return;
    if (context) {
        for (OrchestratorListener& existing : d->listeners) {
            if (existing.hasContext && existing.context == context) {
                existing.callback = std::move(listener);
                return;
            }
        }
    }
    d->listeners.append({ QPointer<QObject>(context), context != nullptr, std::move(listener) });
}

void WidgetOrchestrator::removeUpdateListener(QObject* context)
{
    d->listeners.erase(std::remove_if(d->listeners.begin(), d->listeners.end(),
                                      [context](const OrchestratorListener& l) { return l.hasContext && l.context == context; }),
                       d->listeners.end());
}

void WidgetOrchestrator::notify()
{
    if (d->notifyScheduled)
        return;
    d->notifyScheduled = true;
    FrameScheduler::afterFrame(this, [this] { deliverNotification(); });
}

void WidgetOrchestrator::deliverNotification()
{
    d->notifyScheduled = false;
    // Listeners whose context went away leave; the others run in registration order.
    d->listeners.erase(std::remove_if(d->listeners.begin(), d->listeners.end(),
                                      [](const OrchestratorListener& l) { return l.hasContext && !l.context; }),
                       d->listeners.end());
    const QList<OrchestratorListener> listeners = d->listeners;
    QPointer<WidgetOrchestrator> self = this;
    for (const OrchestratorListener& listener : listeners) {
        if (listener.hasContext && !listener.context)
            continue;
        try {
            listener.callback();
        } catch (...) {
            orchestratorLog(QStringLiteral("Listener error: ") + exceptionText(std::current_exception()));
        }
        if (!self)
            return;
    }
}

// ---- freshness watch ----

void WidgetOrchestrator::startFreshnessWatch()
{
    ++watchCount_;
    if (watchCount_ > 1)
        return;
    orchestratorLog(QStringLiteral("Freshness watch started"));
    AppLifecycle* lifecycle = d->lifecycle ? d->lifecycle : &AppLifecycle::instance();
    d->lifecycleConnection = connect(lifecycle, &AppLifecycle::stateChanged, this,
                                     [this](AppLifecycleState state) { onLifecycle(int(state)); });
    checkFreshness();
    d->watchTimer = d->clock->periodic(kWatchIntervalMs, this, [this] { checkFreshness(); });
}

void WidgetOrchestrator::stopFreshnessWatch()
{
    if (watchCount_ <= 0)
        return;
    --watchCount_;
    if (watchCount_ > 0)
        return;
    orchestratorLog(QStringLiteral("Freshness watch stopped"));
    d->watchTimer.stop();
    d->afterLoadTimer.stop();
    disconnect(d->lifecycleConnection);
}

void WidgetOrchestrator::onLifecycle(int state)
{
    if (AppLifecycleState(state) == AppLifecycleState::resumed && watchCount_ > 0)
        checkFreshness();
}

void WidgetOrchestrator::scheduleAfterLoadCheck()
{
    if (watchCount_ <= 0)
        return;
    d->afterLoadTimer = d->clock->singleShot(kAfterLoadDelayMs, this, [this] {
        d->afterLoadTimer = ClockTimer();
        if (watchCount_ > 0)
            checkFreshness();
    });
}

QCoro::Task<> WidgetOrchestrator::checkFreshness()
{
    if (d->suspended || d->beaconInFlight)
        co_return;
    QPointer<WidgetOrchestrator> self = this;
    d->beaconInFlight = true;
    const int generation = d->generation;
    try {
        const std::optional<FreshnessBeacon> beacon = co_await d->service->getFreshnessBeacon();
        if (!self)
            co_return;
        if (beacon && d->generation == generation) {
            // The server's judgment of what needs the user now.
            OrchestratorNeedState& need = orchestratorNeed();
            need.restoreTried = true;
            need.taken = true;
            const std::optional<QString> before = need.need ? std::optional<QString>(need.need->judgedAt) : std::nullopt;
            const std::optional<QString> after = beacon->need ? std::optional<QString>(beacon->need->judgedAt) : std::nullopt;
            if (before != after) {
                need.need = beacon->need;
                orchestratorPersistNeed(need.need);
                notify();
            }
            if (lastFetchError_) {
                orchestratorLog(QStringLiteral("Beacon healthy after a failure \u2014 retrying fetch"));
                startFetch(false);
            } else if (!d->haveBaseline) {
                // The first beacon only sets the baseline.
                d->haveBaseline = true;
                d->beaconStamps = beacon->changedAt;
            } else {
                const QStringList dirty = computeDirtyModules(d->beaconStamps, beacon->changedAt);
                d->beaconStamps = beacon->changedAt;
                if (!dirty.isEmpty()) {
                    orchestratorLog(QStringLiteral("Freshness beacon: dirty=[%1]").arg(dirty.join(QStringLiteral(", "))));
                    if (dirty.contains(QStringLiteral("*")) || dirty.size() > kMostSingleRefreshes) {
                        WidgetReadOptions notFull;
                        notFull.fullRefresh = false;
                        co_await getAllWidgets(notFull);
                    } else {
                        // Two at a time, in order.
                        for (qsizetype i = 0; i < dirty.size(); i += 2) {
                            if (!self)
                                co_return;
                            if (i + 1 < dirty.size()) {
                                QCoro::Task<> first = refreshModule(dirty.at(i));
                                QCoro::Task<> second = refreshModule(dirty.at(i + 1));
                                co_await first;
                                co_await second;
                            } else {
                                co_await refreshModule(dirty.at(i));
                            }
                        }
                    }
                }
            }
        }
    } catch (...) {
        orchestratorLog(QStringLiteral("Freshness check failed: ") + exceptionText(std::current_exception()));
    }
    if (self)
        d->beaconInFlight = false;
}

// ---- resets ----

QCoro::Task<> WidgetOrchestrator::resetForTeamSwitch()
{
    QPointer<WidgetOrchestrator> self = this;
    lastFetchError_ = nullptr;
    ++d->generation;
    d->initialized = false;
    streaming_ = false;
    clearModuleDataInMemory();
    d->beaconStamps.clear();
    d->haveBaseline = false;
    if (d->streamCancel)
        d->streamCancel->cancel();
    orchestratorDropNeed();
    Preferences::instance().remove(QString::fromLatin1(kCacheScopeKey));
    dismissed_.clear();
    const std::shared_ptr<WidgetCacheService> cache = d->cache;
    co_await cache->clearAll();
    if (self)
        orchestratorLog(QStringLiteral("Reset for team switch"));
}

QCoro::Task<> WidgetOrchestrator::resetForSignOut()
{
    QPointer<WidgetOrchestrator> self = this;
    d->suspended = true;
    scope_.reset();
    ++d->generation;
    streaming_ = false;
    lastFetchError_ = nullptr;
    clearModuleDataInMemory();
    dismissed_.clear();
    d->beaconStamps.clear();
    d->haveBaseline = false;
    d->initialized = false;
    if (d->streamCancel)
        d->streamCancel->cancel();
    // The marker goes first: should a clear below fail, the next account still finds no marker that fits
    // and is never served this account's cards.
    Preferences::instance().remove(QString::fromLatin1(kCacheScopeKey));
    const std::shared_ptr<WidgetCacheService> cache = d->cache;
    try {
        co_await cache->clearAll();
    } catch (...) {
        orchestratorLog(QStringLiteral("Cache clear failed at sign-out: ") + exceptionText(std::current_exception()));
    }
    try {
        co_await cache->clearDismissedWidgets();
    } catch (...) {
        orchestratorLog(QStringLiteral("Dismissal clear failed at sign-out: ") + exceptionText(std::current_exception()));
    }
    if (self)
        notify();
}

QCoro::Task<> WidgetOrchestrator::clearNeedForSignOut()
{
    signedOut().setValue(signedOut().value() + 1);
    orchestratorDropNeed();
    co_return;
}

ValueNotifier<int>& WidgetOrchestrator::signedOut()
{
    static ValueNotifier<int> counter(0);
    return counter;
}

ValueNotifier<int>& WidgetOrchestrator::dashboardFetched()
{
    static ValueNotifier<int> counter(0);
    return counter;
}

void WidgetOrchestrator::setClock(Clock* clock) { d->clock = clock ? clock : &Clock::system(); }

void WidgetOrchestrator::setLifecycle(AppLifecycle* lifecycle) { d->lifecycle = lifecycle; }

void WidgetOrchestrator::resetProcessStateForTesting() { orchestratorNeed() = OrchestratorNeedState(); }
