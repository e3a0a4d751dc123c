// Small lenient reading steps shared by the home card records: a value of another type than asked for
// reads as absent. Internal to models/home.
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <cmath>
#include <limits>
#include <optional>

namespace widget_json {

inline std::optional<QString> text(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

inline std::optional<QString> text(const QJsonObject& object, QLatin1StringView key)
{
    return text(object.value(key));
}

// A string with something left after trimming, trimmed.
inline std::optional<QString> trimmedText(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    const QString trimmed = value.toString().trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

// A non-empty string, as sent.
inline std::optional<QString> nonEmptyText(const QJsonValue& value)
{
    if (!value.isString() || value.toString().isEmpty())
        return std::nullopt;
    return value.toString();
}

// A finite number truncated toward zero and held within int; none for anything else.
inline std::optional<int> truncatedInt(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double truncated = std::trunc(value.toDouble());
    if (!std::isfinite(truncated))
        return std::nullopt;
    return int(qBound(double(std::numeric_limits<int>::min()), truncated, double(std::numeric_limits<int>::max())));
}

inline std::optional<double> number(const QJsonValue& value)
{
    if (!value.isDouble() || !std::isfinite(value.toDouble()))
        return std::nullopt;
    return value.toDouble();
}

} // namespace widget_json
