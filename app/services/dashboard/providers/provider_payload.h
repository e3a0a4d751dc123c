// Typed reads of a dashboard module's payload for the widget providers.
//
// A read with a fixed type (`list`, `number`, `integer`, `string`, `object`, `boolean`, `real`) accepts that
// JSON type, or an absent or null value (which reads as absent); any other value throws
// `WidgetPayloadError`, which fails the one provider's card build and nothing else. The `...When` reads are
// lenient: a value of another type counts as absent and never throws.
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>
#include <stdexcept>

// A payload value of the wrong JSON type under a key a provider reads with a fixed type.
class WidgetPayloadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace payloadRead {

// The list at key; absent or null gives an empty list.
QJsonArray list(const QJsonObject& object, QStringView key);
// Any number at key, truncated toward zero (clamped to the qint64 range).
std::optional<qint64> number(const QJsonObject& object, QStringView key);
// A number written as a whole number; a number with a fraction is a type error too.
std::optional<qint64> integer(const QJsonObject& object, QStringView key);
// Any number at key, as it is.
std::optional<double> real(const QJsonObject& object, QStringView key);
std::optional<QString> string(const QJsonObject& object, QStringView key);
std::optional<QJsonObject> object(const QJsonObject& object, QStringView key);
std::optional<bool> boolean(const QJsonObject& object, QStringView key);

// An element of a list that must be an object; `where` names the list in the error.
QJsonObject element(const QJsonValue& value, QStringView where);

// Lenient: the object at key, or nothing for any other value.
std::optional<QJsonObject> objectWhen(const QJsonObject& object, QStringView key);
// Lenient: the list at key, or nothing for any other value.
std::optional<QJsonArray> listWhen(const QJsonObject& object, QStringView key);
// Lenient: the number at key truncated toward zero, or nothing for any other value.
std::optional<qint64> numberWhen(const QJsonObject& object, QStringView key);

// A value's text form: a string as it is, a number in its shortest form (whole numbers without a
// fraction), true/false, compact JSON for lists and objects; absent or null gives the empty text.
QString textForm(const QJsonValue& value);

} // namespace payloadRead
