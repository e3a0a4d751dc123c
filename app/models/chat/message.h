// One message of a conversation with the assistant, and the records read from its metadata.
//
// Most of what a bubble shows is derived on demand from the free-form `metadata` map by the read-only
// getters below (interrupt state, reasoning rounds and steps, receipts, artifacts, suggested prompts).
#pragma once

#include "models/attachment.h"
#include "models/bound_artifact.h"
#include "models/chat/execution_receipt.h"
#include "models/wire_enums.h"
#include "utils/json_writer.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// MessageType, MessageDirection and Status: models/wire_enums.h.

// One step of a reasoning timeline.
struct ThinkingStep {
    QString type = QStringLiteral("thinking");
    QString message;
    std::optional<QString> toolName;
    std::optional<QString> icon;
    std::optional<QString> toolCallId;
    std::optional<QString> argsDigest;
    std::optional<QString> resultDigest;
    std::optional<qint64> durationMs;
    std::optional<QString> status;
    QList<QJsonObject> progressSources;

    // Missing keys take the defaults above; a present text key that is not text fails the read.
    static std::optional<ThinkingStep> fromJson(const QJsonObject& json, QString* error = nullptr);
};

// One round of the assistant's reasoning: its text (never blank when set) and its steps.
struct ThinkingRound {
    qint64 roundIndex = 0;
    std::optional<QString> reasoning;
    QList<ThinkingStep> steps;
};

struct Message {
    QString id;
    QString conversationId;
    QString content;
    MessageType type = MessageType::TEXT;
    MessageDirection direction = MessageDirection::OUTBOUND;
    std::optional<QJsonObject> metadata;
    Status status = Status::ACTIVE;
    QDateTime createdAt; // UTC when read with a zone, local time otherwise
    QDateTime updatedAt;
    std::optional<QString> messageType; // the raw "type" text ("interrupt", "progress", "TEXT"...)
    std::optional<QString> interruptId;
    std::optional<QString> reasoning;
    std::optional<QList<Attachment>> attachments;
    std::optional<QString> sentBy;
    std::optional<QString> senderName;
    std::optional<QString> recordRole; // the record's top-level "role" text, when it has one

    // Strict where a key is present: a mistyped "type", "direction", "status", text field, timestamp,
    // "attachments" or metadata "interruptId" fails the read (nothing returned, `error` names the field).
    // Missing keys take their defaults; missing times are the local clock's now.
    static std::optional<Message> fromJson(const QJsonObject& json, QString* error = nullptr);
    // id, conversationId, content, type, direction, metadata (null when absent), status, createdAt,
    // updatedAt, messageType, interruptId (both null when absent), then reasoning, attachments, sentBy,
    // senderName and the record's "role" when present.
    OrderedJsonObject toJson() const;

    struct Changes {
        std::optional<QString> content;
        std::optional<QString> conversationId;
        std::optional<QString> id;
        std::optional<QString> interruptId;
        std::optional<QString> messageType;
        std::optional<QJsonObject> metadata;
        std::optional<QString> reasoning;
        std::optional<Status> status;
        std::optional<QDateTime> updatedAt;
    };
    // A copy with each given value replaced; nothing given keeps the old value (no field can be cleared).
    Message copyWith(const Changes& changes) const;

    // Who wrote the message: metadata "role", else the record's top-level "role", else the direction
    // ("user" for OUTBOUND, "assistant" for INBOUND: the user's own messages go out).
    QString role() const;
    bool isInterrupt() const;
    bool isPendingInterrupt() const;
    bool isProgress() const;
    bool isMultiItemInterrupt() const;
    QList<QJsonObject> multiItemHitlItems() const;
    std::optional<QJsonObject> multiItemMandateContext() const;
    std::optional<QString> multiItemHeader() const;
    QStringList suggestedPrompts() const;
    QList<QJsonObject> toolProgressSources() const;
    std::optional<QList<ExecutionReceipt>> executionReceipts() const;
    QList<BoundArtifact> artifacts() const;
    std::optional<qint64> thinkingDuration() const;
    // "Thought for 42s", "Thought for 2m", "Thought for 2m 5s".
    std::optional<QString> thinkingDurationLabel() const;
    QList<QJsonObject> reasoningSteps() const;
    QList<ThinkingRound> thinkingRounds() const;

    // Metadata value or an undefined value.
    QJsonValue meta(const QString& key) const;

    // "search_news_feed" -> "Search news feed".
    static QString humanizeToolName(const QString& name);
    // The icon name of a tool by the first matching part of its name ("settings" when none).
    static QString iconForTool(const QString& name);
    // The reasoning of a record: non-blank segment texts joined with blank lines, else `topLevel`.
    static std::optional<QString> deriveReasoning(const std::optional<QJsonObject>& metadata,
                                                  const QJsonValue& topLevel);
};
