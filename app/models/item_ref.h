// A reference to one underlying item of the service (a task, an invoice, a message...): its kind and id.
#pragma once

#include "utils/json_writer.h"

#include <QString>

#include <optional>

class QJsonValue;

struct ItemRef {
    QString id;
    QString kind;

    friend bool operator==(const ItemRef&, const ItemRef&) = default;
};

// A map whose "kind" and "id" are both strings; anything else gives none.
std::optional<ItemRef> parseItemRef(const QJsonValue& value);
// {"kind", "id"}
OrderedJsonObject itemRefToJson(const ItemRef& ref);
