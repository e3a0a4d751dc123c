// What the answer stream has built on the assistant message in flight: the flat reasoning timeline,
// the reasoning rounds with their steps, the sources tools are reading, the delivered artifacts and the
// turn's outcome. ChatService updates it from the decoded chunks and writes the message's metadata from
// it (writeTo) wherever the stored form of a message needs the map.
//
//     TurnState state = TurnState::fromMetadata(message.metadata);  // what an earlier stream left
//     state.reasoningSteps.append({ .message = "Searching", .icon = "search" });
//     state.reasoningStepsPresent = true;
//     QJsonObject meta = message.metadata.value_or(QJsonObject());
//     state.writeTo(meta);
//
// A record read back from a stored message keeps the keys it does not know (and known keys of an
// unexpected type) in `extra`, so that what it held is written back as it was.
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A source a tool is reading ("toolProgressSources", a step's "progressSources"): "key", "label",
// "state", "url" and whatever else the tool reported.
struct TurnToolSource {
    QJsonObject json;

    QJsonValue key() const { return json.value(QStringLiteral("key")); }
    // The union of both, the other's values winning.
    void mergeFrom(const TurnToolSource& other);
    friend bool operator==(const TurnToolSource&, const TurnToolSource&) = default;
};

// Adds a source to a list: merged into the one with the same key, else appended.
void mergeTurnToolSource(QList<TurnToolSource>& sources, const TurnToolSource& source);

// One entry of the flat reasoning timeline ("reasoningSteps").
struct TurnReasoningStep {
    std::optional<QString> message;
    std::optional<QString> icon;
    std::optional<QString> toolCallId;
    // Set when the tool's result arrives.
    std::optional<QString> status;
    std::optional<qint64> durationMs;
    std::optional<QString> resultDigest;
    QJsonObject extra;

    static TurnReasoningStep fromJson(const QJsonValue& value);
    QJsonObject toJson() const;
    friend bool operator==(const TurnReasoningStep&, const TurnReasoningStep&) = default;
};

// One step of a reasoning round ("thinkingSegments"[i]."steps").
struct TurnSegmentStep {
    std::optional<QString> type; // "thinking", "status" or "tool_execution"
    std::optional<QString> message;
    std::optional<QString> icon;
    std::optional<QString> timestamp;
    std::optional<QString> toolName;
    std::optional<QString> toolCallId;
    std::optional<QString> argsDigest;
    std::optional<QString> status; // "executing", then the tool's result status
    std::optional<qint64> durationMs;
    std::optional<QString> resultDigest;
    std::optional<QList<TurnToolSource>> progressSources;
    QJsonObject extra;

    static TurnSegmentStep fromJson(const QJsonValue& value);
    QJsonObject toJson() const;
    friend bool operator==(const TurnSegmentStep&, const TurnSegmentStep&) = default;
};

// One round of reasoning ("thinkingSegments"[i]): its text and its steps.
struct TurnThinkingSegment {
    std::optional<int> roundIndex;
    std::optional<QString> reasoning;
    QList<TurnSegmentStep> steps;
    bool stepsPresent = false; // "steps" is written
    QJsonObject extra;

    // Whether this is the round `round` (a stored index is rounded to the nearest whole number).
    bool isRound(int round) const;
    static TurnThinkingSegment fromJson(const QJsonValue& value);
    QJsonObject toJson() const;
    friend bool operator==(const TurnThinkingSegment&, const TurnThinkingSegment&) = default;
};

// One delivered artifact ("artifacts"), kept as it is written.
struct TurnArtifactEntry {
    QString artifactId;
    QJsonValue json;
    friend bool operator==(const TurnArtifactEntry&, const TurnArtifactEntry&) = default;
};

struct TurnState {
    QList<TurnReasoningStep> reasoningSteps;
    bool reasoningStepsPresent = false;
    QList<TurnThinkingSegment> thinkingSegments;
    bool thinkingSegmentsPresent = false;
    QList<TurnToolSource> toolSources;
    bool toolSourcesPresent = false;
    QList<TurnArtifactEntry> artifacts;
    bool artifactsPresent = false;
    std::optional<QJsonArray> executionReceipts;
    std::optional<qint64> thinkingDurationSeconds;
    std::optional<QStringList> suggestedPrompts;
    bool stoppedByUser = false;
    std::optional<QString> failureMessage; // "turnFailed" with its "errorMessage"

    // The timeline, sources and artifacts an earlier stream left in a message's metadata.
    static TurnState fromMetadata(const std::optional<QJsonObject>& metadata);
    // Writes every key this state holds into `metadata`, leaving the others as they are.
    void writeTo(QJsonObject& metadata) const;

    // The round `round`, appended (empty) when there is none yet.
    TurnThinkingSegment& segmentForRound(int round);
    QJsonArray thinkingSegmentsJson() const;

    friend bool operator==(const TurnState&, const TurnState&) = default;
};
