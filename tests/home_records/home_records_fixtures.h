// JSON fixtures written with single quotes, which keeps them readable in C++ strings.
#pragma once

#include "utils/json_writer.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

inline QJsonValue recValue(const QByteArray& text)
{
    const QByteArray wrapped = "[" + QByteArray(text).replace('\'', '"') + "]";
    return QJsonDocument::fromJson(wrapped).array().at(0);
}

inline QJsonObject recJson(const QByteArray& text)
{
    return recValue(text).toObject();
}

// The expected bytes of a writer, written with single quotes.
inline QByteArray recBytes(const char* text)
{
    return QByteArray(text).replace('\'', '"');
}
