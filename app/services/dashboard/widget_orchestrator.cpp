#include "services/dashboard/widget_orchestrator.h"

#include "models/home/widget_provider.h"
#include "toolkit/clock.h"
#include "toolkit/value_notifier.h"

#include <algorithm>

struct WidgetOrchestrator::Private {
    HttpClient* http = nullptr;
    Clock* clock = &Clock::system();
    ProviderMaker maker;
    QList<std::shared_ptr<WidgetProvider>> providers;
    QHash<QString, QJsonObject> moduleData;
    QHash<QString, QString> shapeIds;
};

QStringList modulesNoLongerServed(const QStringList& held, const QStringList& served)
{
    QStringList out;
    for (const QString& id : held)
        if (!served.contains(id))
            out << id;
    return out;
}

QStringList computeDirtyModules(const QList<QPair<QString, qint64>>& previous,
                                const QList<QPair<QString, qint64>>& current)
{
    Q_UNUSED(previous);
    Q_UNUSED(current);
    return {};
}

WidgetOrchestrator::WidgetOrchestrator(HttpClient* http, QObject* parent)
    : WidgetOrchestratorPort(parent)
    , d(std::make_unique<Private>())
{
    d->http = http;
}

WidgetOrchestrator::~WidgetOrchestrator() = default;

QCoro::Task<> WidgetOrchestrator::initialize() { co_return; }

void WidgetOrchestrator::registerProvider(const HomeWidgetProviderEntry& entry)
{
    if (d->maker)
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

QCoro::Task<QList<HomeWidget>> WidgetOrchestrator::getAllWidgets(WidgetReadOptions options)
{
    Q_UNUSED(options);
    co_return QList<HomeWidget> {};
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
    return std::nullopt;
}

QCoro::Task<> WidgetOrchestrator::refreshModule(const QString& moduleId)
{
    Q_UNUSED(moduleId);
    co_return;
}

QCoro::Task<> WidgetOrchestrator::setScope(std::optional<QString> token)
{
    scope_ = token;
    co_return;
}

QCoro::Task<> WidgetOrchestrator::refetchUnderPick() { co_return; }

QCoro::Task<> WidgetOrchestrator::dismissWidget(const QString& widgetId)
{
    Q_UNUSED(widgetId);
    co_return;
}

QCoro::Task<> WidgetOrchestrator::handleWidgetTap(const QString& widgetId)
{
    Q_UNUSED(widgetId);
    co_return;
}

void WidgetOrchestrator::clearModuleDataInMemory()
{
    d->moduleData.clear();
    d->shapeIds.clear();
}

void WidgetOrchestrator::addUpdateListener(QObject* context, std::function<void()> listener)
{
    Q_UNUSED(context);
    Q_UNUSED(listener);
}

void WidgetOrchestrator::removeUpdateListener(QObject* context) { Q_UNUSED(context); }

void WidgetOrchestrator::startFreshnessWatch() { ++watchCount_; }

void WidgetOrchestrator::stopFreshnessWatch()
{
    if (watchCount_ > 0)
        --watchCount_;
}

QCoro::Task<> WidgetOrchestrator::resetForTeamSwitch() { co_return; }

QCoro::Task<> WidgetOrchestrator::resetForSignOut() { co_return; }

QCoro::Task<> WidgetOrchestrator::clearNeedForSignOut()
{
    signedOut().setValue(signedOut().value() + 1);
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

void WidgetOrchestrator::resetProcessStateForTesting() {}
