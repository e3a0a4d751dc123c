#include "utils/wire_text.h"

#include "utils/json_read.h"
#include "utils/json_writer.h"

#include <QJsonArray>
#include <QJsonObject>

std::optional<QString> wireTextOf(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double:
        if (const auto whole = json::wholeNumber(value))
            return QString::number(*whole);
        return QString::fromLatin1(json::formatNumber(value.toDouble()));
    case QJsonValue::Object:
        return QString::fromUtf8(json::serialize(value.toObject()));
    case QJsonValue::Array:
        return QString::fromUtf8(json::serialize(value.toArray()));
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return std::nullopt;
}
