// The text form of a JSON value, for fields that are read "as text" whatever type the server sent.
#pragma once

#include <QJsonValue>
#include <QString>

#include <optional>

// A string as it stands, a whole number in exact decimal ("12"), a real in its shortest form ("0.5"),
// true/false as "true"/"false", an object or array as compact JSON; nothing for a missing or null value.
std::optional<QString> wireTextOf(const QJsonValue& value);
