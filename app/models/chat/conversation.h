// A conversation with the assistant, optionally with one page of its messages, and the records read
// from its metadata.
#pragma once

#include "models/bound_artifact.h"
#include "models/chat/message.h"
#include "models/screen_snapshot.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// ConversationSource: models/wire_enums.h.

// What a setup session is about.
struct SetupSessionContext {
    QString kind = QStringLiteral("plan");
    std::optional<QString> originHint;
    std::optional<QString> goalName;

    static SetupSessionContext fromMetadata(const QJsonObject& metadata);

    // "Setup" for an empty kind, else the kind with its first character upper-cased ("plan": "Plan").
    QString kindLabel() const;
    // "New", "Edit", "From dashboard" for "new", "edit", "dashboard-typed" (exact text); else "Setup".
    QString originLabel() const;
};

struct Conversation {
    QString id;
    QString userId;
    QString title;
    ConversationSource source = ConversationSource::OTHERS;
    std::optional<QString> sourceUrl;
    std::optional<QString> sourceId;
    Status status = Status::ACTIVE;
    QDateTime createdAt;
    QDateTime updatedAt;
    std::optional<QList<Message>> messages; // none when the answer had no page (not the same as empty)
    std::optional<qint64> totalMessages;
    std::optional<qint64> page;
    std::optional<qint64> limit;
    QList<BoundArtifact> openArtifacts;
    std::optional<QJsonObject> metadata;
    std::optional<QString> draftEntityType;
    std::optional<QString> draftEntityId;

    // Strict where a key is present (see Message::fromJson); a mistyped "messages", "totalMessages",
    // "page" or "limit" fails the read.
    static std::optional<Conversation> fromJson(const QJsonObject& json, QString* error = nullptr);
    OrderedJsonObject toJson() const;

    QString sourceAsString() const { return toWire(source); }
    // The snapshot stored with the first turn (metadata "screenSnapshot"), when it reads.
    std::optional<ScreenSnapshot> screenSnapshot() const;
    // Only for setup sessions whose metadata names a kind.
    std::optional<SetupSessionContext> setupSessionContext() const;
};

// The neutral row of the shared transcript list.
struct ConversationMessage {
    QString id;
    QDateTime createdAt;
    QString content;
    QJsonObject metadata; // empty for a message without metadata
    std::optional<Message> source;

    static ConversationMessage fromMessage(const Message& message)
    {
        return { message.id, message.createdAt, message.content, message.metadata.value_or(QJsonObject()), message };
    }
};
