// Process-wide state of the shell's chrome: whether the in-app console is shown and how high it is docked.
#pragma once

#include "toolkit/value_notifier.h"

class ShellChromeState {
public:
    ShellChromeState() = delete;

    static constexpr double kDefaultConsoleHeight = 240;

    // Initially false.
    static ValueNotifier<bool>& consoleVisible();
    // Initially 240 logical pixels; written by the docked console's resize handle.
    static ValueNotifier<double>& consoleHeight();
    // Shows the console when hidden and hides it when shown.
    static void toggleConsole();
};
