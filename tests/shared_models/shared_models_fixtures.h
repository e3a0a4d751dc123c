// JSON fixtures written with single quotes, which keeps them readable in C++ strings.
#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

inline QJsonValue smJsonValue(const QByteArray& text)
{
    const QByteArray wrapped = "[" + QByteArray(text).replace('\'', '"') + "]";
    return QJsonDocument::fromJson(wrapped).array().at(0);
}

inline QJsonObject smJson(const QByteArray& text)
{
    return smJsonValue(text).toObject();
}

inline QByteArray smBytes(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}
