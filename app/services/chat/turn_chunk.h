// One chunk of a turn's answer stream, decoded into the kind it is and the values that kind uses.
//
//     QString error;
//     if (auto chunk = decodeTurnChunk(json, &error))
//         std::visit(applier, *chunk);
//     else
//         log("Error parsing JSON: " + error);
//
// The kind comes from the chunk's "type" ("meta", "interrupt_created", "entity_changed", "stopped",
// "message", "interrupt") or its metadata's "type" (the rest), checked in a fixed order, so that a
// chunk that names two kinds is always read the same way. Values that are absent or of another type
// take the defaults the answer's timeline has always used; only a value that cannot be read in any
// useful way (a "meta" id that is not text) fails the chunk.
#pragma once

#include "models/artifact_pre_open_signal.h"
#include "models/bound_artifact.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

// "meta": the conversation the turn belongs to and the server's id of the user's message.
struct TurnMetaChunk {
    std::optional<QString> conversationId;
    std::optional<QString> userMessageId; // never empty
    friend bool operator==(const TurnMetaChunk&, const TurnMetaChunk&) = default;
};

// "interrupt_created": a question for the user was stored; the values are shown on the console only.
struct TurnInterruptCreatedChunk {
    QString interruptId;
    QString payloadKind;
    friend bool operator==(const TurnInterruptCreatedChunk&, const TurnInterruptCreatedChunk&) = default;
};

// "entity_changed": records of a kind changed on the server.
struct TurnEntityChangedChunk {
    QString entityKind;
    QStringList entityIds; // the ids that are text
    friend bool operator==(const TurnEntityChangedChunk&, const TurnEntityChangedChunk&) = default;
};

// An "entity_changed" without a text kind or a list of ids; kept whole for the console.
struct TurnMalformedEntityChangedChunk {
    QString chunkText;
    friend bool operator==(const TurnMalformedEntityChangedChunk&, const TurnMalformedEntityChangedChunk&) = default;
};

// "stopped": the user stopped the turn.
struct TurnStoppedChunk {
    friend bool operator==(const TurnStoppedChunk&, const TurnStoppedChunk&) = default;
};

// Artifacts and execution receipts that a chunk delivers.
struct TurnArtifacts {
    QJsonArray executionReceipts;  // empty when absent
    QList<BoundArtifact> artifacts; // the readable ones, in order
    QList<QJsonObject> artifactJson; // each artifact as it is written back
    friend bool operator==(const TurnArtifacts&, const TurnArtifacts&) = default;
};

// The turn's final message ("type": "message", or metadata "type": "message").
struct TurnFinalMessageChunk {
    QString text;
    std::optional<QString> toolCallBreakdown;        // for the console
    std::optional<QStringList> metadataArtifactNames; // metadata "artifacts" is a list
    std::optional<QString> metadataArtifactsOtherShape; // metadata "artifacts" is something else
    std::optional<qsizetype> topLevelArtifactCount;  // top-level "artifacts" is a list
    TurnArtifacts delivered;
    friend bool operator==(const TurnFinalMessageChunk&, const TurnFinalMessageChunk&) = default;
};

// metadata "artifacts".
struct TurnArtifactsChunk {
    TurnArtifacts delivered;
    friend bool operator==(const TurnArtifactsChunk&, const TurnArtifactsChunk&) = default;
};

// metadata "suggestedPrompts".
struct TurnSuggestedPromptsChunk {
    QStringList prompts;
    friend bool operator==(const TurnSuggestedPromptsChunk&, const TurnSuggestedPromptsChunk&) = default;
};

// A question for the user ("type" or metadata "type": "interrupt"); it replaces the placeholder.
struct TurnInterruptChunk {
    QString text;
    QJsonObject metadata; // the chunk's metadata with the known fields of its "data" filled in
    std::optional<QString> interruptId;
    bool editRefused = false;
    friend bool operator==(const TurnInterruptChunk&, const TurnInterruptChunk&) = default;
};

// metadata "status" or "node_transition".
struct TurnStatusChunk {
    std::optional<QString> message; // a step of the timeline and the workflow status when set
    QString icon;
    std::optional<int> roundIndex;
    std::optional<qint64> thinkingDurationSeconds;
    friend bool operator==(const TurnStatusChunk&, const TurnStatusChunk&) = default;
};

// metadata "progress": a note of its own in the transcript.
struct TurnProgressChunk {
    QString message;
    QJsonObject metadata;
    friend bool operator==(const TurnProgressChunk&, const TurnProgressChunk&) = default;
};

// metadata "complete": the turn is done; results may follow by polling.
struct TurnCompleteChunk {
    std::optional<QJsonObject> poll;
    friend bool operator==(const TurnCompleteChunk&, const TurnCompleteChunk&) = default;
};

// metadata "thinking".
struct TurnThinkingChunk {
    QString message;
    QString icon;
    std::optional<int> roundIndex;
    friend bool operator==(const TurnThinkingChunk&, const TurnThinkingChunk&) = default;
};

// metadata "tool_execution": a tool started.
struct TurnToolExecutionChunk {
    QString toolName;
    QString message;
    QString icon;
    QString toolCallId; // may be empty
    QString argsDigest; // may be empty
    std::optional<int> roundIndex;
    // A document or image being created: the artifact panel may open early.
    std::optional<ArtifactPreOpenSignal> preOpen;
    friend bool operator==(const TurnToolExecutionChunk&, const TurnToolExecutionChunk&) = default;
};

// metadata "tool_progress": a source a tool is reading.
struct TurnToolProgressChunk {
    std::optional<QJsonObject> source; // none when the chunk names no stage or no source
    std::optional<QString> toolCallId;
    friend bool operator==(const TurnToolProgressChunk&, const TurnToolProgressChunk&) = default;
};

// metadata "tool_result": a tool finished.
struct TurnToolResultChunk {
    std::optional<QString> toolCallId; // none: the chunk is dropped (chunkText names it on the console)
    QString status;
    std::optional<qint64> durationMs;
    std::optional<QString> resultDigest;
    QString chunkText;
    friend bool operator==(const TurnToolResultChunk&, const TurnToolResultChunk&) = default;
};

// metadata "llm_token" with text: answer text when synthesis, else reasoning.
struct TurnLlmTokenChunk {
    QString text;
    bool synthesis = false;
    bool segmentBoundary = false;
    QString sourceNode; // for the console
    std::optional<int> roundIndex;
    friend bool operator==(const TurnLlmTokenChunk&, const TurnLlmTokenChunk&) = default;
};

// metadata "reasoning_token" with text.
struct TurnReasoningTokenChunk {
    QString text;
    std::optional<int> roundIndex;
    friend bool operator==(const TurnReasoningTokenChunk&, const TurnReasoningTokenChunk&) = default;
};

// metadata "content_reset": the answer text starts again.
struct TurnContentResetChunk {
    friend bool operator==(const TurnContentResetChunk&, const TurnContentResetChunk&) = default;
};

// metadata "error": the turn failed; the message is trimmed and never empty.
struct TurnFailedChunk {
    QString message;
    friend bool operator==(const TurnFailedChunk&, const TurnFailedChunk&) = default;
};

// Anything else: plain answer text (a chunk without metadata) and a stream error frame.
struct TurnPlainChunk {
    std::optional<QString> text;
    std::optional<QString> error;
    friend bool operator==(const TurnPlainChunk&, const TurnPlainChunk&) = default;
};

using TurnChunk = std::variant<TurnMetaChunk, TurnInterruptCreatedChunk, TurnEntityChangedChunk,
                               TurnMalformedEntityChangedChunk, TurnStoppedChunk, TurnFinalMessageChunk,
                               TurnArtifactsChunk, TurnSuggestedPromptsChunk, TurnInterruptChunk, TurnStatusChunk,
                               TurnProgressChunk, TurnCompleteChunk, TurnThinkingChunk, TurnToolExecutionChunk,
                               TurnToolProgressChunk, TurnToolResultChunk, TurnLlmTokenChunk, TurnReasoningTokenChunk,
                               TurnContentResetChunk, TurnFailedChunk, TurnPlainChunk>;

// The chunk's kind and values; nothing (with `error` saying why) when a value has a type it cannot have.
std::optional<TurnChunk> decodeTurnChunk(const QJsonObject& chunk, QString* error = nullptr);

// A JSON value as one line of text for the console: objects and arrays compact, the rest as text.
QString turnChunkText(const QJsonValue& value);

// The host of an address without a leading "www."; the text itself when it is no address.
QString turnChunkDomain(const QString& address);
