// Reading helpers of the media proposal payloads. A strict key must hold the named JSON type or be absent
// or null; any other type marks the whole read as malformed (`bad`), wherever the key stands, so that the
// payload reader gives nothing rather than a partly read payload. A tolerant key treats another type as
// absent.
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <cmath>
#include <optional>

namespace proposal_json {

// A string, or none for absent or null; another type sets `bad`.
inline std::optional<QString> strictString(const QJsonObject& object, const QString& key, bool& bad)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isString()) {
        bad = true;
        return std::nullopt;
    }
    return value.toString();
}

inline std::optional<bool> strictBool(const QJsonObject& object, const QString& key, bool& bad)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isBool()) {
        bad = true;
        return std::nullopt;
    }
    return value.toBool();
}

// The string members of a list, in order; empty when the value is not a list.
inline QStringList stringMembers(const QJsonValue& value)
{
    QStringList out;
    for (const QJsonValue& member : value.toArray())
        if (member.isString())
            out.append(member.toString());
    return out;
}

// Any JSON number rounded to the nearest whole number; none otherwise.
inline std::optional<int> roundedInt(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    return int(std::lround(value.toDouble()));
}

// The items read from each map member of a list, in order; members that are not maps and items the
// reader rejects are skipped. Empty when the value is not a list.
template <typename T, typename Reader>
QList<T> objectList(const QJsonValue& value, Reader read, bool& bad)
{
    QList<T> out;
    if (!value.isArray())
        return out;
    for (const QJsonValue& member : value.toArray()) {
        if (!member.isObject())
            continue;
        if (std::optional<T> item = read(member.toObject(), bad))
            out.append(*item);
    }
    return out;
}

template <typename T>
QJsonArray toJsonList(const QList<T>& items)
{
    QJsonArray out;
    for (const T& item : items)
        out.append(item.toJson());
    return out;
}

inline QJsonValue stringOrNull(const std::optional<QString>& text)
{
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

} // namespace proposal_json
