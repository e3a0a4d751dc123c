#include "startup/startup_services.h"

StartupServices& StartupServices::current()
{
    static StartupServices services = standard();
    return services;
}

StartupServices StartupServices::standard()
{
    StartupServices services;
    // Services install themselves here as they become part of the application.
    return services;
}
