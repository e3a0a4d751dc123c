#include "state/app_restart.h"

namespace {

bool& appRestartReady()
{
    static bool ready = false;
    return ready;
}

} // namespace

ValueNotifier<int>& AppRestart::notifier()
{
    static ValueNotifier<int>* counter = new ValueNotifier<int>(0);
    return *counter;
}

bool AppRestart::restart()
{
    if (!appRestartReady())
        return false;
    notifier().setValue(notifier().value() + 1);
    return true;
}

void AppRestart::setReady(bool ready)
{
    appRestartReady() = ready;
}

bool AppRestart::isReady()
{
    return appRestartReady();
}
