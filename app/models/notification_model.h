// One row of the notifications list and of the alert notices. Rows about the same story can be folded
// into one row that carries the others.
#pragma once

#include "utils/json_writer.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

class Clock;

struct NotificationModel {
    std::optional<QString> id; // absent when the server sent none
    QString title;
    QString body;
    QDateTime timestamp; // UTC
    bool read = false;
    std::optional<QString> type;
    std::optional<QJsonObject> data;
    std::optional<QString> target;
    std::optional<QString> group;
    QList<NotificationModel> folded;
    int foldedCount = 0;

    // Reads one row. `timestamp` else `createdAt` (the clock's now when neither is there); `read` else
    // `isRead` else whether `readAt` is present; `type` else data.notificationType else data.type.
    // A timestamp that is not a valid ISO text, a title or body that is not a text, a read flag that is
    // not a boolean or a `data` that is not an object fails the read.
    static std::optional<NotificationModel> fromJson(const QJsonObject& json, const Clock& clock, QString* error = nullptr);
    static std::optional<NotificationModel> fromJson(const QJsonObject& json, QString* error = nullptr);
    // id (when known), title, body, timestamp, read, and type when set.
    OrderedJsonObject toJson() const;

    struct Changes {
        std::optional<bool> read;
        std::optional<QList<NotificationModel>> folded;
        std::optional<int> foldedCount;
    };
    NotificationModel copyWith(const Changes& changes) const;

    // Every entry of `data`, then notificationType and target set from this row when it has them.
    QJsonObject routingData() const;
    bool suppressed() const;
    bool quiet() const;
    // data.canonicalEventId when a non-empty text, else data.documentRootId when one, else nothing.
    std::optional<QString> storyId() const;
};
