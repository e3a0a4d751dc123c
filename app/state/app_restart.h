// The whole-tree restart: every new value of the counter makes the root view build a new router and
// every root model and screen afresh. Process-wide services live on.
#pragma once

#include "toolkit/value_notifier.h"

class AppRestart {
public:
    AppRestart() = delete;

    // Adds 1 to the counter and answers true; answers false and does nothing while no root view is mounted.
    static bool restart();
    static ValueNotifier<int>& notifier();

    // Set by the root view while it is mounted.
    static void setReady(bool ready);
    static bool isReady();
};
