#include "startup/startup_services.h"

#include "services/update/update_service.h"
#include "startup/error_hooks.h"

StartupServices& StartupServices::current()
{
    static StartupServices services = standard();
    return services;
}

StartupServices StartupServices::standard()
{
    StartupServices services;
    // Services install themselves here as they become part of the application.
    services.checkForUpdate = [] { ErrorHooks::guardDetached(UpdateService::instance().checkForUpdate()); };
    return services;
}
