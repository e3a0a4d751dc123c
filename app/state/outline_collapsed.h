// The one process-wide switch that collapses every contents rail: false at start, kept only in memory, so
// hiding the contents in one document hides them in every document until the application restarts.
//
//     connect(&outlineCollapsed(), &ChangeNotifier::changed, view, ...);
//     toggleOutlineCollapsed();
//
// `neverCollapsed()` is a flag that always holds false, for document frames given no rail of their own.
#pragma once

#include "toolkit/value_notifier.h"

ValueNotifier<bool>& outlineCollapsed();
void toggleOutlineCollapsed();
const ValueNotifier<bool>& neverCollapsed();
