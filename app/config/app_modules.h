// Starts the home dashboard's data layer after the first frame: creates the orchestrator once per
// process, lets it open its disk cache, registers it with the service locator and registers the
// home-widget providers. Safe to call repeatedly: overlapping calls share one start, a finished start
// is skipped, and a failed start may be tried again.
#pragma once

#include "config/widget_orchestrator_port.h"

#include <QCoroTask>
#include <QList>

#include <functional>

class ServiceLocator;

class AppModules {
public:
    AppModules() = delete;

    // The single-flight start. Throws what the start threw (to every caller that shared it).
    static QCoro::Task<> initialize();
    static bool isInitialized();

    // The providers, in registration order.
    static const QList<HomeWidgetProviderEntry>& widgetProviders();

    // Creates the dashboard's orchestrator (the dashboard installs it). Without one, the start has nothing
    // to create and finishes at once; callers waiting for the orchestrator then time out.
    using OrchestratorFactory = std::function<WidgetOrchestratorPort*()>;
    static void setOrchestratorFactory(OrchestratorFactory factory);
    // The locator the orchestrator is registered with (default: the process-wide one).
    static void setServiceLocator(ServiceLocator* locator);
    // Back to not started; the factory and locator stay (tests).
    static void resetForTesting();

private:
    static QCoro::Task<> runInitialize();
    static void registerWidgetProviders();
};
