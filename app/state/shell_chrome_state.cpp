#include "state/shell_chrome_state.h"

ValueNotifier<bool>& ShellChromeState::consoleVisible()
{
    static auto* visible = new ValueNotifier<bool>(false);
    return *visible;
}

ValueNotifier<double>& ShellChromeState::consoleHeight()
{
    static auto* height = new ValueNotifier<double>(kDefaultConsoleHeight);
    return *height;
}

ValueNotifier<bool>& ShellChromeState::middleColumnCollapsed()
{
    static auto* collapsed = new ValueNotifier<bool>(false);
    return *collapsed;
}

void ShellChromeState::toggleConsole()
{
    consoleVisible().setValue(!consoleVisible().value());
}

void ShellChromeState::toggleMiddleColumn()
{
    middleColumnCollapsed().setValue(!middleColumnCollapsed().value());
}
