#include "models/team_member.h"

#include "models/model_field_rules.h"
#include "utils/json_read.h"
#include "utils/json_writer.h"

#include <QJsonValue>

namespace {

std::optional<QDateTime> teamMemberOptTime(const QJsonObject& object, QLatin1StringView key)
{
    const auto text = ModelFieldRules::optString(object, key);
    if (!text)
        return std::nullopt;
    const json::IsoTimestamp time = json::IsoTimestamp::parse(*text);
    if (!time.isValid())
        ModelFieldRules::fail(key, "an ISO-8601 time");
    return time.utc;
}

template <typename T>
std::optional<T> teamMemberOptOf(const QJsonObject& object, QLatin1StringView key, bool (QJsonValue::*is)() const,
                                 T (QJsonValue::*as)() const, const char* expected)
{
    const QJsonValue value = object.value(key);
    if (ModelFieldRules::isAbsent(value))
        return std::nullopt;
    if (!(value.*is)())
        ModelFieldRules::fail(key, expected);
    return (value.*as)();
}

OrderedJsonValue teamMemberTimeText(const QDateTime& time)
{
    return time.toUTC().toString(Qt::ISODateWithMs);
}

template <typename T>
OrderedJsonValue teamMemberOptional(const std::optional<T>& value)
{
    return value ? OrderedJsonValue(*value) : OrderedJsonValue();
}

} // namespace

namespace {

TeamMember teamMemberReadFields(const QJsonObject& object)
{
    const QDateTime now = QDateTime::currentDateTime();
    TeamMember member;
    member.id = ModelFieldRules::string(object, QLatin1StringView("id"));
    member.userId = ModelFieldRules::string(object, QLatin1StringView("userId"));
    member.name = ModelFieldRules::string(object, QLatin1StringView("name"));
    member.email = ModelFieldRules::string(object, QLatin1StringView("email"));
    member.phone = ModelFieldRules::optString(object, QLatin1StringView("phone"));
    member.avatar = ModelFieldRules::optString(object, QLatin1StringView("avatar"));
    member.introduction = ModelFieldRules::optString(object, QLatin1StringView("introduction"));
    member.responsibilities = ModelFieldRules::optString(object, QLatin1StringView("responsibilities"));
    member.smLinks = teamMemberOptOf(object, QLatin1StringView("smLinks"), &QJsonValue::isObject,
                                     &QJsonValue::toObject, "an object");
    member.languages = teamMemberOptOf(object, QLatin1StringView("languages"), &QJsonValue::isArray,
                                       &QJsonValue::toArray, "a list");
    member.onboardingStatus = ModelFieldRules::string(object, QLatin1StringView("onboardingStatus"), QStringLiteral("PENDING"));
    member.twitterId = ModelFieldRules::optString(object, QLatin1StringView("twitterId"));
    member.role = ModelFieldRules::string(object, QLatin1StringView("role"), QStringLiteral("MEMBER"));
    member.isPrimary = ModelFieldRules::optBool(object, QLatin1StringView("isPrimary")).value_or(false);
    member.joinedAt = teamMemberOptTime(object, QLatin1StringView("joinedAt"));
    member.status = ModelFieldRules::string(object, QLatin1StringView("status"), QStringLiteral("ACTIVE"));
    member.createdAt = teamMemberOptTime(object, QLatin1StringView("createdAt")).value_or(now);
    member.updatedAt = teamMemberOptTime(object, QLatin1StringView("updatedAt")).value_or(now);
    return member;
}

TeamMemberAccess teamMemberAccessReadFields(const QJsonObject& object)
{
    TeamMemberAccess access;
    access.userId = ModelFieldRules::string(object, QLatin1StringView("userId"));
    access.name = ModelFieldRules::optString(object, QLatin1StringView("name"));
    access.email = ModelFieldRules::optString(object, QLatin1StringView("email"));
    const QJsonValue permissions = object.value(QLatin1StringView("permissions"));
    if (permissions.isObject())
        access.permissions = permissions.toObject();
    return access;
}

} // namespace

std::optional<TeamMember> TeamMember::fromJson(const QJsonObject& object, QString* error)
{
    return modelFieldsRead([&object] { return teamMemberReadFields(object); }, error);
}

OrderedJsonObject TeamMember::toJson() const
{
    OrderedJsonObject object;
    object.insert(QStringLiteral("id"), id);
    object.insert(QStringLiteral("userId"), userId);
    object.insert(QStringLiteral("name"), name);
    object.insert(QStringLiteral("email"), email);
    object.insert(QStringLiteral("phone"), teamMemberOptional(phone));
    object.insert(QStringLiteral("avatar"), teamMemberOptional(avatar));
    object.insert(QStringLiteral("introduction"), teamMemberOptional(introduction));
    object.insert(QStringLiteral("responsibilities"), teamMemberOptional(responsibilities));
    object.insert(QStringLiteral("smLinks"), teamMemberOptional(smLinks));
    object.insert(QStringLiteral("languages"), teamMemberOptional(languages));
    object.insert(QStringLiteral("onboardingStatus"), onboardingStatus);
    object.insert(QStringLiteral("twitterId"), teamMemberOptional(twitterId));
    object.insert(QStringLiteral("role"), role);
    object.insert(QStringLiteral("isPrimary"), isPrimary);
    object.insert(QStringLiteral("joinedAt"), joinedAt ? teamMemberTimeText(*joinedAt) : OrderedJsonValue());
    object.insert(QStringLiteral("status"), status);
    object.insert(QStringLiteral("createdAt"), teamMemberTimeText(createdAt));
    object.insert(QStringLiteral("updatedAt"), teamMemberTimeText(updatedAt));
    return object;
}

std::optional<TeamMemberAccess> TeamMemberAccess::fromJson(const QJsonObject& object, QString* error)
{
    return modelFieldsRead([&object] { return teamMemberAccessReadFields(object); }, error);
}

QString TeamMemberAccess::displayName() const
{
    const QString trimmedName = name.value_or(QString()).trimmed();
    if (!trimmedName.isEmpty())
        return trimmedName;
    const QString trimmedEmail = email.value_or(QString()).trimmed();
    if (!trimmedEmail.isEmpty())
        return trimmedEmail;
    return QStringLiteral("Unnamed teammate");
}

bool TeamMemberAccess::hasPermission(const QString& key) const
{
    if (!permissions)
        return false;
    const QJsonValue value = permissions->value(key);
    return value.isBool() && value.toBool();
}
