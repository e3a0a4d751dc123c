// Process-wide switches of the shell's chrome: whether the in-app console is shown and how high it is
// docked, and whether the shell's middle column is collapsed. Held in memory for the life of the
// process: neither a sign-out nor a rebuild of the view tree resets them.
//
// Chrome state: `consoleVisible`, `consoleHeight`, `middleColumnCollapsed` (process-wide `ValueNotifier`s),
// `toggleConsole()`, `toggleMiddleColumn()`.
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
    // Initially false. Written by the top bar's toggle and by the artifact panel (opening an artifact
    // collapses the column, closing the panel brings it back).
    static ValueNotifier<bool>& middleColumnCollapsed();
    // Shows the console when hidden and hides it when shown.
    static void toggleConsole();
    // Collapses the middle column when shown and shows it when collapsed.
    static void toggleMiddleColumn();
};
