// What permission checks read of a team membership and its permission flags. The session's team
// membership and its permission record provide these; tests build them directly.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// A set of permission flags keyed by snake_case permission keys ("task_view").
class PermissionFlagSet {
public:
    virtual ~PermissionFlagSet() = default;
    // True only when the flag of that key is true; an unknown key gives false.
    virtual bool hasPermission(const QString& key) const = 0;
    // The keys whose flag is true, for log lines.
    virtual QStringList grantedKeys() const = 0;
};

struct TeamMembershipView {
    QString leaderId;
    QString leaderName;
    std::shared_ptr<const PermissionFlagSet> permissions; // null when the membership carries no flags
};

// The current team of the team context; none while the user works in their own workspace.
using CurrentTeam = std::optional<TeamMembershipView>;
