#include "state/entity_refresh_bus.h"

EntityRefreshBus& EntityRefreshBus::instance()
{
    static EntityRefreshBus* bus = new EntityRefreshBus();
    return *bus;
}

void EntityRefreshBus::notifyGoalsChanged()
{
    ++goals_;
    notifyListeners();
}

void EntityRefreshBus::notifySourceAdaptersChanged()
{
    ++sourceAdapters_;
    notifyListeners();
}

void EntityRefreshBus::notifySubjectsChanged()
{
    ++subjects_;
    notifyListeners();
}
