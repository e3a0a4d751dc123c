// The order in which the keys of each object stand in a JSON text. QJsonObject sorts its keys; readers
// that show a server's maps in the server's order look the order up here by the object's JSON Pointer
// ("" for the root, "/data/sections/0/rows/2/variables"; "~" and "/" in keys written "~0" and "~1").
//
// The scan is lenient: on malformed text it keeps what it read so far, and it stops descending past 256
// levels. A key given twice keeps its first place.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

using JsonKeyOrders = QHash<QString, QStringList>;

JsonKeyOrders jsonKeyOrders(const QByteArray& json);

// `keys` of an object in the order `orders` gives for `pointer`; keys it does not list follow in their
// own (sorted) order. Without an entry, `keys` as they are.
QStringList orderedJsonKeys(const QStringList& keys, const JsonKeyOrders* orders, const QString& pointer);
