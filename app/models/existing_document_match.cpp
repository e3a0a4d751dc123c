#include "models/existing_document_match.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

namespace {

// The text form of any JSON value: strings as they are, numbers in their shortest form, booleans as
// "true"/"false", objects and arrays as compact JSON; nothing for absent or null.
std::optional<QString> existingMatchText(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Undefined:
    case QJsonValue::Null:
        return std::nullopt;
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        const QVariant variant = value.toVariant();
        if (variant.typeId() == QMetaType::LongLong)
            return QString::number(variant.toLongLong());
        return QString::number(value.toDouble(), 'g', 17);
    }
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    }
    return std::nullopt;
}

} // namespace

ExistingDocumentMatch ExistingDocumentMatch::fromJson(const QJsonObject& json)
{
    ExistingDocumentMatch match;
    match.id = existingMatchText(json.value(QLatin1String("id"))).value_or(QString());
    match.fileName = existingMatchText(json.value(QLatin1String("fileName"))).value_or(QString());
    match.fetchUrl = existingMatchText(json.value(QLatin1String("fetchUrl"))).value_or(QString());
    match.processingStatus = existingMatchText(json.value(QLatin1String("processingStatus")));
    return match;
}
