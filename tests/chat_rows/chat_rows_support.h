// Small fixtures of the transcript row tests: messages read from JSON text.
#pragma once

#include "models/chat/message.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace chat_rows_test {

inline Message message(const char* json)
{
    QString error;
    const auto read = Message::fromJson(QJsonDocument::fromJson(QByteArray(json)).object(), &error);
    Q_ASSERT_X(read.has_value(), "chat_rows_test::message", qPrintable(error));
    return *read;
}

// An interrupt message whose metadata is `metadata` (JSON text of an object) and whose text is `content`.
inline Message interrupt(const QString& content, const char* metadata)
{
    QJsonObject json {
        { QStringLiteral("id"), QStringLiteral("m1") },
        { QStringLiteral("content"), content },
        { QStringLiteral("createdAt"), QStringLiteral("2026-03-05T15:07:00Z") },
    };
    QJsonObject meta = QJsonDocument::fromJson(QByteArray(metadata)).object();
    meta.insert(QStringLiteral("type"), QStringLiteral("interrupt"));
    json.insert(QStringLiteral("metadata"), meta);
    return *Message::fromJson(json);
}

} // namespace chat_rows_test
