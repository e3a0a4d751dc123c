#include "models/connection_account.h"

#include "models/model_json.h"

#include <QJsonArray>

namespace {

bool connectionTrueFlag(const QJsonObject& json, QLatin1StringView key)
{
    const QJsonValue v = json.value(key);
    return v.isBool() && v.toBool();
}

// Keys the client accepts but does not use: checked for their type only.
void connectionCheckTexts(const QJsonObject& json, std::initializer_list<QLatin1StringView> keys)
{
    for (QLatin1StringView key : keys)
        ModelJson::optString(json, key);
}

} // namespace

AccountOffer AccountOffer::fromJson(const QJsonObject& json)
{
    AccountOffer offer;
    offer.identity = ModelJson::string(json, QLatin1StringView("identity"));
    offer.label = ModelJson::string(json, QLatin1StringView("label"));
    offer.kindLabel = ModelJson::optString(json, QLatin1StringView("kindLabel"));
    offer.product = ModelJson::optString(json, QLatin1StringView("product"));
    offer.on = connectionTrueFlag(json, QLatin1StringView("on"));
    offer.isMailbox = connectionTrueFlag(json, QLatin1StringView("isMailbox"));
    connectionCheckTexts(json, { QLatin1StringView("node"), QLatin1StringView("area"), QLatin1StringView("status"),
                                 QLatin1StringView("streamId") });
    return offer;
}

ConnectionAccount ConnectionAccount::fromJson(const QJsonObject& json)
{
    ConnectionAccount account;
    account.id = ModelJson::string(json, QLatin1StringView("id"));
    account.provider = ModelJson::string(json, QLatin1StringView("provider"));
    account.label = ModelJson::string(json, QLatin1StringView("label"));
    account.isActive = connectionTrueFlag(json, QLatin1StringView("isActive"));
    account.recordStatus = ModelJson::string(json, QLatin1StringView("recordStatus"));
    account.isCalendar = connectionTrueFlag(json, QLatin1StringView("isCalendar"));
    const QJsonValue offers = json.value(QLatin1StringView("offers"));
    if (offers.isArray()) {
        for (const QJsonValue& offer : offers.toArray()) {
            if (offer.isObject())
                account.offers.append(AccountOffer::fromJson(offer.toObject()));
        }
    }

    connectionCheckTexts(json, { QLatin1StringView("providerAccountId"), QLatin1StringView("accountKey"),
                                 QLatin1StringView("product") });
    const QJsonValue serves = json.value(QLatin1StringView("serves"));
    if (serves.isArray()) {
        for (const QJsonValue& entry : serves.toArray()) {
            if (entry.isObject())
                connectionCheckTexts(entry.toObject(), { QLatin1StringView("node"), QLatin1StringView("area"),
                                                         QLatin1StringView("label") });
        }
    }
    const QJsonValue look = json.value(QLatin1StringView("needsALook"));
    if (look.isObject())
        connectionCheckTexts(look.toObject(), { QLatin1StringView("reason"), QLatin1StringView("detail") });
    return account;
}

ProductConnectionAccount ProductConnectionAccount::fromJson(const QJsonObject& json)
{
    ProductConnectionAccount account;
    account.id = ModelJson::string(json, QLatin1StringView("id"));
    connectionCheckTexts(json, { QLatin1StringView("providerAccountId"), QLatin1StringView("accountLabel") });
    return account;
}
