#include "models/interrupts/proposal_payload.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace proposal_payload {

QString proposalIdOf(const Message& message)
{
    return message.interruptId.value_or(message.id);
}

QJsonValue payloadOf(const Message& message)
{
    if (!message.metadata)
        return QJsonValue(QJsonValue::Undefined);
    return message.metadata->value(QStringLiteral("payload"));
}

QList<QJsonObject> payloadMaps(const QJsonValue& payload)
{
    QList<QJsonObject> maps;
    if (payload.isArray()) {
        for (const QJsonValue& element : payload.toArray()) {
            if (element.isObject())
                maps.append(element.toObject());
        }
    } else if (payload.isObject()) {
        maps.append(payload.toObject());
    }
    return maps;
}

std::optional<QJsonObject> firstPayloadMap(const QJsonValue& payload)
{
    if (payload.isArray()) {
        const QJsonArray list = payload.toArray();
        if (!list.isEmpty() && list.first().isObject())
            return list.first().toObject();
        return std::nullopt;
    }
    return onlyPayloadMap(payload);
}

std::optional<QJsonObject> onlyPayloadMap(const QJsonValue& payload)
{
    if (payload.isObject())
        return payload.toObject();
    return std::nullopt;
}

std::optional<QString> textOf(const QJsonObject& map, const QString& key)
{
    const QJsonValue value = map.value(key);
    if (value.isString())
        return value.toString();
    return std::nullopt;
}

QString textFormOf(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double:
        if (value.toDouble() == double(value.toInteger()))
            return QString::number(value.toInteger());
        return QString::number(value.toDouble(), 'g', 17);
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("null");
}

} // namespace proposal_payload
