#include "state/outline_collapsed.h"

ValueNotifier<bool>& outlineCollapsed()
{
    static auto* flag = new ValueNotifier<bool>(false);
    return *flag;
}

void toggleOutlineCollapsed()
{
    outlineCollapsed().setValue(!outlineCollapsed().value());
}

const ValueNotifier<bool>& neverCollapsed()
{
    static auto* flag = new ValueNotifier<bool>(false);
    return *flag;
}
