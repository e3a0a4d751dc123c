#include "startup/dashboard_data_layer.h"

#include "config/app_modules.h"
#include "config/service_locator.h"
#include "services/auth/sign_out_sweep.h"
#include "services/dashboard/dashboard_areas_service.h"
#include "services/dashboard/widget_orchestrator.h"
#include "shell/team_switching.h"
#include "toolkit/error_hooks.h"
#include "utils/dashboard_area_colors.h"
#include "utils/home_widget_ordering.h"
#include "view_models/home/dashboard_config_view_model.h"

void installDashboardDataLayer()
{
    DashboardAreasService::install();
    // The shared ordering rules read a card's shape id from the orchestrator when its metadata has none.
    setModuleShapeIdLookup([](const QString& module) -> std::optional<QString> {
        WidgetOrchestratorPort* orchestrator = ServiceLocator::instance().widgetOrchestrator();
        return orchestrator ? orchestrator->getShapeIdForModule(module) : std::nullopt;
    });
    AppModules::setOrchestratorFactory([]() -> WidgetOrchestratorPort* {
        // Lives as long as the process: the service locator hands it out until the end.
        return new WidgetOrchestrator();
    });
    // The sweep resets the orchestrator itself through the port after this hook.
    SignOutSweep::hooks().clearDashboardNeedJudgment = [] {
        ErrorHooks::guardDetached(WidgetOrchestrator::clearNeedForSignOut());
    };
    SignOutSweep::hooks().clearDashboardSectionColours = [] { DashboardSectionColors::setOwn({}); };
    TeamSwitch::resetDashboardConfig() = [] {
        if (DashboardConfigViewModel* config = DashboardConfigViewModel::live())
            config->reset();
    };
}
