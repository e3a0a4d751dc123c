// Hands out the process-wide services that outlive every restart of the view tree, and the home
// dashboard's orchestrator once the service modules have registered it.
//
//     WidgetOrchestratorPort* orchestrator = co_await ServiceLocator::instance().widgetOrchestratorAsync();
//
// `ServiceLocator::instance()`: `connectivityService()`, `widgetOrchestratorAsync()` (waits up to 30 s for the
// dashboard orchestrator, then throws `WidgetOrchestratorUnavailable`), `setWidgetOrchestrator`. The orchestrator
// is seen through `WidgetOrchestratorPort` (`config/widget_orchestrator_port.h`); the dashboard installs its maker
// with `AppModules::setOrchestratorFactory`. `AppModules::initialize()` is single-flight and reuses an orchestrator
// registered by an earlier failed start.
#pragma once

#include "config/widget_orchestrator_port.h"
#include "toolkit/clock.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class ConnectivityService;

class ServiceLocator : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kOrchestratorWaitMs = 30000;

    static ServiceLocator& instance();

    ConnectivityService& connectivityService();
    // Makes sure the notification service exists (its loader is installed by the notification service;
    // without one this does nothing). May throw what the loader throws.
    void ensureNotificationService();
    void setNotificationServiceLoader(std::function<void()> loader) { notificationLoader_ = std::move(loader); }

    // The registered orchestrator, or null.
    WidgetOrchestratorPort* widgetOrchestrator() const { return orchestrator_; }
    // The registered orchestrator: at once when there is one, else when it is registered. Throws
    // WidgetOrchestratorUnavailable when it was not registered within 30 s.
    QCoro::Task<WidgetOrchestratorPort*> widgetOrchestratorAsync();
    // Stores `orchestrator` (a later call replaces it; the locator does not own it) and releases every
    // waiter.
    void setWidgetOrchestrator(WidgetOrchestratorPort* orchestrator);
    // Prints that a team switch happened; nothing else is reset.
    void resetForTeamSwitch();

    void setClock(Clock* clock) { clock_ = clock ? clock : &Clock::system(); }

    // A fresh locator (tests).
    ServiceLocator();
    ~ServiceLocator() override;

private:
    struct Waiter;

    QPointer<WidgetOrchestratorPort> orchestrator_;
    std::vector<std::shared_ptr<Waiter>> waiters_;
    std::function<void()> notificationLoader_;
    bool notificationLoaded_ = false;
    Clock* clock_ = &Clock::system();
};
