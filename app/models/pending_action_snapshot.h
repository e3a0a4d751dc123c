// One pending action row as the per-thread services keep it (a reply drafted for a messaging thread).
#pragma once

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
    // Only a FAILED row can be tried again.
    bool canRetry() const { return retryable && status == QLatin1String("FAILED"); }

    // Lenient: "id" and "status" in string form, "createdAt" ISO-8601 (now when absent or unreadable),
    // "payload" when a map, "rejectionReason" when a string, "retryable" when true. Never fails.
    static PendingActionSnapshot fromJson(const QJsonObject& json);
};

// The outcome block of a pending action ("outcome" in its payload); only the operator-facing line is read.
struct PendingActionOutcome {
    std::optional<QString> line; // the trimmed "line"; none when absent or blank

    // None when `value` is not an object.
    static std::optional<PendingActionOutcome> tryParse(const QJsonValue& value);
};
