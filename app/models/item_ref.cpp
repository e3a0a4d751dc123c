#include "models/item_ref.h"

#include <QJsonObject>
#include <QJsonValue>

std::optional<ItemRef> parseItemRef(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const QJsonValue kind = object.value(QLatin1StringView("kind"));
    const QJsonValue id = object.value(QLatin1StringView("id"));
    if (!kind.isString() || !id.isString())
        return std::nullopt;
    return ItemRef { id.toString(), kind.toString() };
}

OrderedJsonObject itemRefToJson(const ItemRef& ref)
{
    return OrderedJsonObject { { QStringLiteral("kind"), ref.kind }, { QStringLiteral("id"), ref.id } };
}
