// The permission flags of one team membership, keyed by their snake_case permission keys. Flags keep the
// difference between unset and false when written back; a set made without JSON grants nothing.
#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

class OrderedJsonObject;

class TeamMemberPermissions {
public:
    TeamMemberPermissions() = default;

    // Every key of the object whose value is a boolean or null, in the order received.
    static TeamMemberPermissions fromJson(const QJsonObject& object);
    OrderedJsonObject toJson() const;

    // True only when the flag of `key` is the boolean true; an unknown key gives false.
    bool hasPermission(const QString& key) const;
    std::optional<bool> flag(const QString& key) const;

    bool operator==(const TeamMemberPermissions&) const = default;

private:
    QList<std::pair<QString, std::optional<bool>>> flags_;
};
