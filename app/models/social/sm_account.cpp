#include "models/social/sm_account.h"

#include "utils/json_read.h"

namespace {

// The first of `keys` whose value is present and not null; a value that is not text fails the reader.
std::optional<QString> smAccountText(StrictJsonReader& reader, std::initializer_list<QStringView> keys)
{
    for (QStringView key : keys) {
        const QJsonValue value = reader.source().value(key);
        if (value.isUndefined() || value.isNull())
            continue;
        return reader.optString(key);
    }
    return std::nullopt;
}

} // namespace

std::optional<SMAccount> SMAccount::fromJson(const QJsonObject& json, QString* error)
{
    StrictJsonReader reader(json, QStringLiteral("account"));
    SMAccount account;
    account.id = smAccountText(reader, { u"id" }).value_or(QString());
    account.userId = smAccountText(reader, { u"userId", u"user_id" }).value_or(QString());
    account.platform = smAccountText(reader, { u"platform" }).value_or(QString());
    account.platformUserId = smAccountText(reader, { u"platformUserId", u"platform_user_id" });
    account.username = smAccountText(reader, { u"username" });
    account.displayName = smAccountText(reader, { u"displayName", u"display_name" });
    account.profileUrl = smAccountText(reader, { u"profileUrl", u"profile_url" });
    account.accountStatus = smAccountText(reader, { u"accountStatus", u"account_status" });
    const QJsonValue metadata = json.value(QStringLiteral("metadata"));
    if (metadata.isObject())
        account.metadata = metadata.toObject();
    if (!reader.ok()) {
        if (error)
            *error = reader.error();
        return std::nullopt;
    }
    return account;
}
