#include "models/session/user.h"

#include "utils/json_read.h"
#include "utils/json_writer.h"

namespace {

template <typename T>
OrderedJsonValue userOptional(const std::optional<T>& value)
{
    return value ? OrderedJsonValue(*value) : OrderedJsonValue();
}

OrderedJsonValue userOptionalTime(const std::optional<QDateTime>& value)
{
    return value ? OrderedJsonValue(value->toUTC().toString(Qt::ISODateWithMs)) : OrderedJsonValue();
}

} // namespace

std::optional<User> User::fromJson(const QJsonObject& object, QString* error)
{
    StrictJsonReader reader(object, QStringLiteral("user"));
    User user;
    user.id = reader.string(u"id");
    user.email = reader.string(u"email");
    user.name = reader.optString(u"name");
    user.phone = reader.optString(u"phone");
    user.avatar = reader.optString(u"avatar");
    user.role = reader.optString(u"role");
    user.status = reader.optString(u"status");
    user.emailVerified = reader.optBool(u"emailVerified");
    user.phoneVerified = reader.optBool(u"phoneVerified");
    user.onboardingStatus = reader.optString(u"onboardingStatus");
    if (const auto created = reader.optTimestamp(u"createdAt"))
        user.createdAt = created->utc;
    if (const auto updated = reader.optTimestamp(u"updatedAt"))
        user.updatedAt = updated->utc;
    if (!reader.ok()) {
        if (error)
            *error = reader.error();
        return std::nullopt;
    }
    return user;
}

OrderedJsonObject User::toJson() const
{
    OrderedJsonObject object;
    object.insert(QStringLiteral("id"), id);
    object.insert(QStringLiteral("email"), email);
    object.insert(QStringLiteral("name"), userOptional(name));
    object.insert(QStringLiteral("phone"), userOptional(phone));
    object.insert(QStringLiteral("avatar"), userOptional(avatar));
    object.insert(QStringLiteral("role"), userOptional(role));
    object.insert(QStringLiteral("status"), userOptional(status));
    object.insert(QStringLiteral("emailVerified"), userOptional(emailVerified));
    object.insert(QStringLiteral("phoneVerified"), userOptional(phoneVerified));
    object.insert(QStringLiteral("onboardingStatus"), userOptional(onboardingStatus));
    object.insert(QStringLiteral("createdAt"), userOptionalTime(createdAt));
    object.insert(QStringLiteral("updatedAt"), userOptionalTime(updatedAt));
    return object;
}
