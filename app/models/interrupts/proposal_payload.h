// Reading the "payload" of an interrupt message into the items a proposal card shows.
//
// A payload is one map or a list of maps. The kinds that show several proposals read every map of a
// list (`payloadMaps`); the kinds that show one read only the first element of a list, or the map
// itself (`firstPayloadMap`); the prerequisite kinds accept only a map (`onlyPayloadMap`). Elements that
// are not maps are skipped, never an error. `readPayloadItems` runs a kind's reader over every map and
// keeps the items it yields, in payload order.
//
// Every answer to an interrupt names it by `proposalIdOf`: the interrupt id, else the message id.
#pragma once

#include "models/chat/message.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace proposal_payload {

QString proposalIdOf(const Message& message);
// The metadata's "payload"; undefined when the message has no metadata.
QJsonValue payloadOf(const Message& message);
// Every map of a list in order, or the value itself when it is one map; nothing else.
QList<QJsonObject> payloadMaps(const QJsonValue& payload);
// The first element of a non-empty list when it is a map, else the value when it is a map.
std::optional<QJsonObject> firstPayloadMap(const QJsonValue& payload);
// The value when it is a map; a list, even of maps, gives nothing.
std::optional<QJsonObject> onlyPayloadMap(const QJsonValue& payload);
// The text of a key when it is text; nothing for any other type.
std::optional<QString> textOf(const QJsonObject& map, const QString& key);
// A value as text: strings as they are, numbers and booleans written out, null as "null", maps and
// lists as compact JSON.
QString textFormOf(const QJsonValue& value);

template <typename Item, typename Reader>
QList<Item> readPayloadItems(const QJsonValue& payload, Reader read)
{
    QList<Item> items;
    for (const QJsonObject& map : payloadMaps(payload)) {
        if (std::optional<Item> item = read(map))
            items.append(std::move(*item));
    }
    return items;
}

} // namespace proposal_payload
