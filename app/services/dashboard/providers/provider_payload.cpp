#include "services/dashboard/providers/provider_payload.h"

#include "utils/json_read.h"

#include <QJsonDocument>
#include <QLocale>

#include <cmath>
#include <limits>

namespace {

QString payloadTypeName(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return QStringLiteral("boolean");
    case QJsonValue::Double:
        return QStringLiteral("number");
    case QJsonValue::String:
        return QStringLiteral("string");
    case QJsonValue::Array:
        return QStringLiteral("list");
    case QJsonValue::Object:
        return QStringLiteral("object");
    default:
        return QStringLiteral("null");
    }
}

[[noreturn]] void payloadTypeError(QStringView key, const char* expected, const QJsonValue& value)
{
    throw WidgetPayloadError(QStringLiteral("\"%1\" should be %2, got %3")
                                     .arg(key.toString(), QLatin1String(expected), payloadTypeName(value))
                                     .toStdString());
}

bool payloadAbsent(const QJsonValue& value)
{
    return value.isUndefined() || value.isNull();
}

qint64 payloadTruncate(double value)
{
    if (std::isnan(value))
        return 0;
    const double truncated = std::trunc(value);
    // 2^63 is exactly representable; anything at or beyond it is clamped.
    constexpr double limit = 9223372036854775808.0;
    if (truncated >= limit)
        return std::numeric_limits<qint64>::max();
    if (truncated < -limit)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(truncated);
}

qint64 payloadNumberValue(const QJsonValue& value)
{
    if (const std::optional<qint64> whole = json::wholeNumber(value))
        return *whole;
    return payloadTruncate(value.toDouble());
}

} // namespace

namespace payloadRead {

QJsonArray list(const QJsonObject& object, QStringView key)
{
    const QJsonValue value = object.value(key);
    if (payloadAbsent(value))
        return {};
    if (!value.isArray())
        payloadTypeError(key, "a list", value);
    return value.toArray();
}

std::optional<qint64> number(const QJsonObject& object, QStringView key)
{
    const QJsonValue value = object.value(key);
    if (payloadAbsent(value))
        return std::nullopt;
    if (!value.isDouble())
        payloadTypeError(key, "a number", value);
    return payloadNumberValue(value);
}

std::optional<qint64> integer(const QJsonObject& object, QStringView key)
{
    const QJsonValue value = object.value(key);
    if (payloadAbsent(value))
        return std::nullopt;
    const std::optional<qint64> whole = json::wholeNumber(value);
    if (!whole)
        payloadTypeError(key, "a whole number", value);
    return whole;
}

std::optional<double> real(const QJsonObject& object, QStringView key)
{
    const QJsonValue value = object.value(key);
    if (payloadAbsent(value))
        return std::nullopt;
    if (!value.isDouble())
        payloadTypeError(key, "a number", value);
    return value.toDouble();
}

std::optional<QString> string(const QJsonObject& object, QStringView key)
{
    const QJsonValue value = object.value(key);
    if (payloadAbsent(value))
        return std::nullopt;
    if (!value.isString())
        payloadTypeError(key, "a string", value);
    return value.toString();
}

std::optional<QJsonObject> object(const QJsonObject& object, QStringView key)
{
    const QJsonValue value = object.value(key);
    if (payloadAbsent(value))
        return std::nullopt;
    if (!value.isObject())
        payloadTypeError(key, "an object", value);
    return value.toObject();
}

std::optional<bool> boolean(const QJsonObject& object, QStringView key)
{
    const QJsonValue value = object.value(key);
    if (payloadAbsent(value))
        return std::nullopt;
    if (!value.isBool())
        payloadTypeError(key, "a boolean", value);
    return value.toBool();
}

QJsonObject element(const QJsonValue& value, QStringView where)
{
    if (!value.isObject())
        payloadTypeError(where, "a list of objects", value);
    return value.toObject();
}

std::optional<QJsonObject> objectWhen(const QJsonObject& object, QStringView key)
{
    const QJsonValue value = object.value(key);
    if (!value.isObject())
        return std::nullopt;
    return value.toObject();
}

std::optional<QJsonArray> listWhen(const QJsonObject& object, QStringView key)
{
    const QJsonValue value = object.value(key);
    if (!value.isArray())
        return std::nullopt;
    return value.toArray();
}

std::optional<qint64> numberWhen(const QJsonObject& object, QStringView key)
{
    const QJsonValue value = object.value(key);
    if (!value.isDouble())
        return std::nullopt;
    return payloadNumberValue(value);
}

QString textForm(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double:
        if (const std::optional<qint64> whole = json::wholeNumber(value))
            return QString::number(*whole);
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    default:
        return {};
    }
}

} // namespace payloadRead
