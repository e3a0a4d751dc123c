// One pending action row as the per-thread services keep it (a reply drafted for a messaging thread).
#pragma once

#include "utils/pending_action_status.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

struct PendingActionSnapshot {
    QString id;
    QString status = QStringLiteral("PENDING");
    QDateTime createdAt;
    QJsonObject payload;
    std::optional<QString> rejectionReason;
    bool retryable = false; // a FAILED row that may be tried again
    bool changedLocally = false; // a decision shown before the server confirmed it

    // A copy with another status, marked as changed locally.
    PendingActionSnapshot copyWith(const QString& newStatus) const
    {
        PendingActionSnapshot copy = *this;
        copy.status = newStatus;
        copy.changedLocally = true;
        return copy;
    }

    // Reply-draft payload readers. `recipientDisplay`: "contactDisplay", else "contactPhone" (neither
    // blank), else "this contact". `channelDisplay`: "channel" when not blank, else by the lower-cased
    // "platform" ("whatsapp", "instagram", "facebook" or "messenger"), else "this channel".
    QString draftText() const;
    QString recipientDisplay() const;
    QString channelDisplay() const;
    // Payload "contactPhone", "contactDisplay" and "channel" when strings (a channel also non-empty; else
    // the lower-cased non-empty "platform"); none otherwise.
    std::optional<QString> contactPhone() const;
    std::optional<QString> contactDisplay() const;
    std::optional<QString> channel() const;
    // Only a FAILED row (any case) can be tried again.
    bool canRetry() const { return retryable && status.toUpper() == QLatin1String("FAILED"); }

    // Lenient: "id" and "status" in string form, "createdAt" ISO-8601 (now when absent or unreadable),
    // "payload" when a map, "rejectionReason" when a string. Retryable: "retryable" true (the
    // services' own stored copies), or canRetryOf(json) for a FAILED row. Never fails.
    static PendingActionSnapshot fromJson(const QJsonObject& json);
};
