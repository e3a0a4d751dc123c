// The text form of a JSON value, as models read ids and labels that may arrive as numbers.
#pragma once

#include <QJsonValue>
#include <QString>

#include <optional>

// A string as it stands, a whole number in exact decimal, a real in its shortest form ("0.5"),
// true/false as "true"/"false", an object or array as compact JSON; nothing for a missing or null value.
std::optional<QString> jsonTextForm(const QJsonValue& value);

// jsonTextForm trimmed; nothing when the result is blank.
std::optional<QString> jsonTrimmedTextForm(const QJsonValue& value);
