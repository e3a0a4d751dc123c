// Placed above the home dashboard's content so that home widgets and their filters read the
// ownership flag, the team memberships, the current team, its permissions and the scoped subject
// without reaching for the root models. Dependents connect to dependentsChanged().
#pragma once

#include "models/subject.h"
#include "models/team_membership_view.h"

#include <QList>
#include <QWidget>

#include <memory>
#include <optional>

struct HomeContextData {
    bool hasOwnWorkspace = false;
    bool hasTeamMemberships = false;
    CurrentTeam currentTeam;
    std::optional<QList<TeamMembershipView>> teamMemberships;
    std::shared_ptr<const PermissionFlagSet> permissions; // the current team's flags
    std::optional<Subject> currentSubject;                // set by the desktop dashboard only

    // While a team is current its flags decide, whatever the user's own workspace; in the own
    // workspace the owner may do everything.
    bool hasPermission(const QString& key) const;

    // Whether dependents must refresh when `next` replaces `previous`: a change of the ownership flag,
    // of whether there are memberships, of the current team's leader, of the permissions object or of
    // the subject's id. The membership list alone does not count.
    static bool shouldNotify(const HomeContextData& previous, const HomeContextData& next);
};

class HomeContextBridge : public QWidget {
    Q_OBJECT
public:
    explicit HomeContextBridge(HomeContextData data, QWidget* parent = nullptr);

    // The nearest bridge above `context` (or `context` itself); throws std::logic_error when none.
    static HomeContextBridge& of(const QWidget* context);
    static HomeContextBridge* maybeOf(const QWidget* context);

    const HomeContextData& data() const { return data_; }
    // Replaces the data; emits dependentsChanged() when shouldNotify says so.
    void setData(HomeContextData data);
    bool hasPermission(const QString& key) const { return data_.hasPermission(key); }

    // The single child shown inside the bridge; the bridge takes ownership.
    void setChild(QWidget* child);
    QWidget* child() const { return child_; }

signals:
    void dependentsChanged();

private:
    HomeContextData data_;
    QWidget* child_ = nullptr;
};
