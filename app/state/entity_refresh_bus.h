// Counts changes of goals, watched sources and subjects that the assistant reports, so that open list
// pages and the menu counts reload. Each counter only grows; a listener remembers the value it last saw
// and reloads when its counter differs.
#pragma once

#include "toolkit/change_notifier.h"

class EntityRefreshBus : public ChangeNotifier {
    Q_OBJECT
public:
    static EntityRefreshBus& instance();

    int goals() const { return goals_; }
    int sourceAdapters() const { return sourceAdapters_; }
    int subjects() const { return subjects_; }

    void notifyGoalsChanged();
    void notifySourceAdaptersChanged();
    void notifySubjectsChanged();

private:
    EntityRefreshBus() = default;
    int goals_ = 0;
    int sourceAdapters_ = 0;
    int subjects_ = 0;
};
