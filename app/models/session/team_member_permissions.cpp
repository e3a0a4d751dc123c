#include "models/session/team_member_permissions.h"

#include "utils/json_writer.h"

#include <QJsonValue>

TeamMemberPermissions TeamMemberPermissions::fromJson(const QJsonObject& object)
{
    TeamMemberPermissions permissions;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.value().isBool())
            permissions.flags_.append({it.key(), it.value().toBool()});
        else if (it.value().isNull())
            permissions.flags_.append({it.key(), std::nullopt});
    }
    return permissions;
}

OrderedJsonObject TeamMemberPermissions::toJson() const
{
    OrderedJsonObject object;
    for (const auto& [key, value] : flags_)
        object.insert(key, value ? OrderedJsonValue(*value) : OrderedJsonValue());
    return object;
}

std::optional<bool> TeamMemberPermissions::flag(const QString& key) const
{
    for (const auto& [name, value] : flags_) {
        if (name == key)
            return value;
    }
    return std::nullopt;
}

bool TeamMemberPermissions::hasPermission(const QString& key) const
{
    return flag(key).value_or(false);
}
