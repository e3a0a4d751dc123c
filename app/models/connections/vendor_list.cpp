#include "models/connections/vendor_list.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

QString vendorListText(const QJsonObject& json, const char* key)
{
    const QJsonValue value = json.value(QLatin1StringView(key));
    return value.isString() ? value.toString() : QString();
}

std::optional<QString> vendorListOptionalText(const QJsonObject& json, const char* key)
{
    const QJsonValue value = json.value(QLatin1StringView(key));
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

// Each element of the list under `key` as an object; nothing when one is not an object (`error` names it).
std::optional<QList<QJsonObject>> vendorListObjects(const QJsonObject& json, const char* key, const QString& where, QString* error)
{
    QList<QJsonObject> objects;
    const QJsonArray list = json.value(QLatin1StringView(key)).toArray();
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (!list.at(i).isObject()) {
            if (error)
                *error = QStringLiteral("%1.%2[%3] is not an object").arg(where, QLatin1StringView(key)).arg(i);
            return std::nullopt;
        }
        objects.append(list.at(i).toObject());
    }
    return objects;
}

} // namespace

VendorProductState vendorProductStateFromWire(const QString& wire)
{
    if (wire == QLatin1StringView("on"))
        return VendorProductState::on;
    if (wire == QLatin1StringView("needs_consent"))
        return VendorProductState::needsConsent;
    if (wire == QLatin1StringView("blocked_by_admin"))
        return VendorProductState::blockedByAdmin;
    if (wire == QLatin1StringView("not_available"))
        return VendorProductState::notAvailable;
    return VendorProductState::off;
}

std::optional<VendorCatalog> VendorList::vendor(const QString& key) const
{
    for (const VendorCatalog& catalog : vendors) {
        if (catalog.key == key)
            return catalog;
    }
    return std::nullopt;
}

std::optional<VendorList> VendorList::fromJson(const QJsonValue& json, QString* error)
{
    QJsonObject root;
    if (json.isArray())
        root.insert(QStringLiteral("vendors"), json);
    else if (json.isObject() && json.toObject().value(QStringLiteral("vendors")).isArray())
        root = json.toObject();
    else {
        if (error)
            *error = QStringLiteral("no list of vendors");
        return std::nullopt;
    }
    VendorList list;
    const auto vendors = vendorListObjects(root, "vendors", QStringLiteral("catalogue"), error);
    if (!vendors)
        return std::nullopt;
    for (const QJsonObject& vendorJson : *vendors) {
        VendorCatalog catalog;
        catalog.key = vendorListText(vendorJson, "key");
        const QString where = QStringLiteral("vendor ") + catalog.key;
        const auto cards = vendorListObjects(vendorJson, "productCards", where, error);
        const auto accounts = vendorListObjects(vendorJson, "accounts", where, error);
        if (!cards || !accounts)
            return std::nullopt;
        for (const QJsonObject& cardJson : *cards) {
            VendorProductCard card;
            card.key = vendorListText(cardJson, "key");
            const auto surfaces = vendorListObjects(cardJson, "surfaces", where + QStringLiteral(" card ") + card.key, error);
            const auto items = vendorListObjects(cardJson, "items", where + QStringLiteral(" card ") + card.key, error);
            if (!surfaces || !items)
                return std::nullopt;
            for (const QJsonObject& surface : *surfaces)
                card.surfaces.append({ vendorListOptionalText(surface, "product") });
            for (const QJsonObject& item : *items)
                card.items.append({ vendorListText(item, "id"), vendorListOptionalText(item, "loginConnectionId") });
            catalog.productCards.append(card);
        }
        for (const QJsonObject& accountJson : *accounts) {
            VendorAccount account;
            for (const QJsonValue& id : accountJson.value(QStringLiteral("connectionIds")).toArray()) {
                if (id.isString())
                    account.connectionIds.append(id.toString());
            }
            const auto products = vendorListObjects(accountJson, "products", where + QStringLiteral(" account"), error);
            if (!products)
                return std::nullopt;
            for (const QJsonObject& product : *products)
                account.products.append({ vendorListText(product, "key"), vendorProductStateFromWire(vendorListText(product, "state")) });
            catalog.accounts.append(account);
        }
        list.vendors.append(catalog);
    }
    return list;
}
