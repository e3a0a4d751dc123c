#include "models/connection_account.h"

#include "models/model_field_rules.h"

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
        ModelFieldRules::optString(json, key);
}

} // namespace

namespace {

AccountOffer accountOfferReadFields(const QJsonObject& json)
{
    AccountOffer offer;
    offer.identity = ModelFieldRules::string(json, QLatin1StringView("identity"));
    offer.label = ModelFieldRules::string(json, QLatin1StringView("label"));
    offer.kindLabel = ModelFieldRules::optString(json, QLatin1StringView("kindLabel"));
    offer.product = ModelFieldRules::optString(json, QLatin1StringView("product"));
    offer.on = connectionTrueFlag(json, QLatin1StringView("on"));
    offer.isMailbox = connectionTrueFlag(json, QLatin1StringView("isMailbox"));
    connectionCheckTexts(json, { QLatin1StringView("node"), QLatin1StringView("area"), QLatin1StringView("status"),
                                 QLatin1StringView("streamId") });
    return offer;
}

} // namespace

std::optional<AccountOffer> AccountOffer::fromJson(const QJsonObject& json, QString* error)
{
    return modelFieldsRead([&] { return accountOfferReadFields(json); }, error);
}

namespace {

ConnectionAccount connectionAccountReadFields(const QJsonObject& json)
{
    ConnectionAccount account;
    account.id = ModelFieldRules::string(json, QLatin1StringView("id"));
    account.provider = ModelFieldRules::string(json, QLatin1StringView("provider"));
    account.label = ModelFieldRules::string(json, QLatin1StringView("label"));
    account.isActive = connectionTrueFlag(json, QLatin1StringView("isActive"));
    account.recordStatus = ModelFieldRules::string(json, QLatin1StringView("recordStatus"));
    account.isCalendar = connectionTrueFlag(json, QLatin1StringView("isCalendar"));
    const QJsonValue offers = json.value(QLatin1StringView("offers"));
    if (offers.isArray()) {
        for (const QJsonValue& offer : offers.toArray()) {
            if (offer.isObject())
                account.offers.append(accountOfferReadFields(offer.toObject()));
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

} // namespace

std::optional<ConnectionAccount> ConnectionAccount::fromJson(const QJsonObject& json, QString* error)
{
    return modelFieldsRead([&] { return connectionAccountReadFields(json); }, error);
}

namespace {

ProductConnectionAccount productConnectionAccountReadFields(const QJsonObject& json)
{
    ProductConnectionAccount account;
    account.id = ModelFieldRules::string(json, QLatin1StringView("id"));
    connectionCheckTexts(json, { QLatin1StringView("providerAccountId"), QLatin1StringView("accountLabel") });
    return account;
}

} // namespace

std::optional<ProductConnectionAccount> ProductConnectionAccount::fromJson(const QJsonObject& json, QString* error)
{
    return modelFieldsRead([&] { return productConnectionAccountReadFields(json); }, error);
}
