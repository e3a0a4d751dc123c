#include "models/json_text_form.h"

#include "utils/json_read.h"
#include "utils/json_writer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

std::optional<QString> jsonTextForm(const QJsonValue& value)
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
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return std::nullopt;
}

std::optional<QString> jsonTrimmedTextForm(const QJsonValue& value)
{
    const auto text = jsonTextForm(value);
    if (!text)
        return std::nullopt;
    const QString trimmed = text->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}
