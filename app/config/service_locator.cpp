#include "config/service_locator.h"

#include "services/connectivity_service.h"
#include "toolkit/completer.h"
#include "toolkit/log_categories.h"

#include <QDebug>

struct ServiceLocator::Waiter {
    Completer<WidgetOrchestratorPort*> done;
    ClockTimer timeout;
};

ServiceLocator::ServiceLocator() = default;

ServiceLocator::~ServiceLocator()
{
    for (const auto& waiter : waiters_)
        waiter->done.complete(nullptr);
}

ServiceLocator& ServiceLocator::instance()
{
    static ServiceLocator* locator = new ServiceLocator;
    return *locator;
}

ConnectivityService& ServiceLocator::connectivityService()
{
    return ConnectivityService::instance();
}

void ServiceLocator::ensureNotificationService()
{
    if (notificationLoaded_ || !notificationLoader_)
        return;
    notificationLoader_();
    notificationLoaded_ = true;
}

QCoro::Task<WidgetOrchestratorPort*> ServiceLocator::widgetOrchestratorAsync()
{
    if (orchestrator_)
        co_return orchestrator_.data();
    auto waiter = std::make_shared<Waiter>();
    std::weak_ptr<Waiter> weak = waiter;
    waiter->timeout = clock_->singleShot(kOrchestratorWaitMs, this, [this, weak] {
        if (auto expired = weak.lock()) {
            std::erase(waiters_, expired);
            expired->done.complete(nullptr);
        }
    });
    waiters_.push_back(waiter);
    WidgetOrchestratorPort* orchestrator = co_await waiter->done.wait();
    if (!orchestrator)
        throw WidgetOrchestratorUnavailable(
            "WidgetOrchestrator was not registered within 30s \u2014 AppModules.initialize() failed or never ran.");
    co_return orchestrator;
}

void ServiceLocator::setWidgetOrchestrator(WidgetOrchestratorPort* orchestrator)
{
    orchestrator_ = orchestrator;
    if (!orchestrator)
        return;
    for (const auto& waiter : std::exchange(waiters_, {})) {
        waiter->timeout.stop();
        waiter->done.complete(orchestrator);
    }
}

void ServiceLocator::resetForTeamSwitch()
{
    qCDebug(lcConfig).noquote() << "[ServiceLocator] Reset for team switch";
}
