#include "services/chat/turn_state.h"

#include <cmath>
#include <limits>

namespace {

// Takes `key` out of `rest` when it is text; otherwise leaves it there.
std::optional<QString> takeText(QJsonObject& rest, const QString& key)
{
    const QJsonValue value = rest.value(key);
    if (!value.isString())
        return std::nullopt;
    rest.remove(key);
    return value.toString();
}

// Takes `key` out of `rest` when it is a whole number; otherwise leaves it there.
std::optional<qint64> takeWhole(QJsonObject& rest, const QString& key)
{
    const QJsonValue value = rest.value(key);
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (std::trunc(number) != number || std::abs(number) > 9007199254740992.0)
        return std::nullopt;
    rest.remove(key);
    return value.toInteger();
}

void putText(QJsonObject& json, const QString& key, const std::optional<QString>& value)
{
    if (value)
        json.insert(key, *value);
}

QList<TurnToolSource> readSources(const QJsonValue& value)
{
    QList<TurnToolSource> sources;
    for (const QJsonValue& item : value.toArray())
        sources.append(TurnToolSource { item.toObject() });
    return sources;
}

QJsonArray writeSources(const QList<TurnToolSource>& sources)
{
    QJsonArray array;
    for (const TurnToolSource& source : sources)
        array.append(source.json);
    return array;
}

} // namespace

void TurnToolSource::mergeFrom(const TurnToolSource& other)
{
    for (auto it = other.json.begin(); it != other.json.end(); ++it)
        json.insert(it.key(), it.value());
}

void mergeTurnToolSource(QList<TurnToolSource>& sources, const TurnToolSource& source)
{
    const QJsonValue key = source.key();
    for (TurnToolSource& existing : sources) {
        if (existing.key() == key) {
            existing.mergeFrom(source);
            return;
        }
    }
    sources.append(source);
}

TurnReasoningStep TurnReasoningStep::fromJson(const QJsonValue& value)
{
    TurnReasoningStep step;
    QJsonObject rest = value.toObject();
    step.message = takeText(rest, QStringLiteral("message"));
    step.icon = takeText(rest, QStringLiteral("icon"));
    step.toolCallId = takeText(rest, QStringLiteral("toolCallId"));
    step.status = takeText(rest, QStringLiteral("status"));
    step.durationMs = takeWhole(rest, QStringLiteral("durationMs"));
    step.resultDigest = takeText(rest, QStringLiteral("resultDigest"));
    step.extra = rest;
    return step;
}

QJsonObject TurnReasoningStep::toJson() const
{
    QJsonObject json = extra;
    putText(json, QStringLiteral("message"), message);
    putText(json, QStringLiteral("icon"), icon);
    putText(json, QStringLiteral("toolCallId"), toolCallId);
    putText(json, QStringLiteral("status"), status);
    if (durationMs)
        json.insert(QStringLiteral("durationMs"), *durationMs);
    putText(json, QStringLiteral("resultDigest"), resultDigest);
    return json;
}

TurnSegmentStep TurnSegmentStep::fromJson(const QJsonValue& value)
{
    TurnSegmentStep step;
    QJsonObject rest = value.toObject();
    step.type = takeText(rest, QStringLiteral("type"));
    step.message = takeText(rest, QStringLiteral("message"));
    step.icon = takeText(rest, QStringLiteral("icon"));
    step.timestamp = takeText(rest, QStringLiteral("timestamp"));
    step.toolName = takeText(rest, QStringLiteral("toolName"));
    step.toolCallId = takeText(rest, QStringLiteral("toolCallId"));
    step.argsDigest = takeText(rest, QStringLiteral("argsDigest"));
    step.status = takeText(rest, QStringLiteral("status"));
    step.durationMs = takeWhole(rest, QStringLiteral("durationMs"));
    step.resultDigest = takeText(rest, QStringLiteral("resultDigest"));
    const QJsonValue sources = rest.value(QStringLiteral("progressSources"));
    if (sources.isArray()) {
        step.progressSources = readSources(sources);
        rest.remove(QStringLiteral("progressSources"));
    }
    step.extra = rest;
    return step;
}

QJsonObject TurnSegmentStep::toJson() const
{
    QJsonObject json = extra;
    putText(json, QStringLiteral("type"), type);
    putText(json, QStringLiteral("message"), message);
    putText(json, QStringLiteral("icon"), icon);
    putText(json, QStringLiteral("timestamp"), timestamp);
    putText(json, QStringLiteral("toolName"), toolName);
    putText(json, QStringLiteral("toolCallId"), toolCallId);
    putText(json, QStringLiteral("argsDigest"), argsDigest);
    putText(json, QStringLiteral("status"), status);
    if (durationMs)
        json.insert(QStringLiteral("durationMs"), *durationMs);
    putText(json, QStringLiteral("resultDigest"), resultDigest);
    if (progressSources)
        json.insert(QStringLiteral("progressSources"), writeSources(*progressSources));
    return json;
}

bool TurnThinkingSegment::isRound(int round) const
{
    if (roundIndex)
        return *roundIndex == round;
    const QJsonValue stored = extra.value(QStringLiteral("roundIndex"));
    return stored.isDouble() && std::llround(stored.toDouble()) == round;
}

TurnThinkingSegment TurnThinkingSegment::fromJson(const QJsonValue& value)
{
    TurnThinkingSegment segment;
    QJsonObject rest = value.toObject();
    if (const std::optional<qint64> index = takeWhole(rest, QStringLiteral("roundIndex"))) {
        if (*index >= std::numeric_limits<int>::min() && *index <= std::numeric_limits<int>::max())
            segment.roundIndex = int(*index);
        else
            rest.insert(QStringLiteral("roundIndex"), *index);
    }
    segment.reasoning = takeText(rest, QStringLiteral("reasoning"));
    const QJsonValue steps = rest.value(QStringLiteral("steps"));
    if (steps.isArray()) {
        for (const QJsonValue& step : steps.toArray())
            segment.steps.append(TurnSegmentStep::fromJson(step));
        segment.stepsPresent = true;
        rest.remove(QStringLiteral("steps"));
    }
    segment.extra = rest;
    return segment;
}

QJsonObject TurnThinkingSegment::toJson() const
{
    QJsonObject json = extra;
    if (roundIndex)
        json.insert(QStringLiteral("roundIndex"), *roundIndex);
    putText(json, QStringLiteral("reasoning"), reasoning);
    if (stepsPresent) {
        QJsonArray array;
        for (const TurnSegmentStep& step : steps)
            array.append(step.toJson());
        json.insert(QStringLiteral("steps"), array);
    }
    return json;
}

TurnState TurnState::fromMetadata(const std::optional<QJsonObject>& metadata)
{
    TurnState state;
    if (!metadata)
        return state;
    const QJsonValue steps = metadata->value(QStringLiteral("reasoningSteps"));
    if (steps.isArray()) {
        for (const QJsonValue& step : steps.toArray())
            state.reasoningSteps.append(TurnReasoningStep::fromJson(step));
        state.reasoningStepsPresent = true;
    }
    const QJsonValue segments = metadata->value(QStringLiteral("thinkingSegments"));
    if (segments.isArray()) {
        for (const QJsonValue& segment : segments.toArray())
            state.thinkingSegments.append(TurnThinkingSegment::fromJson(segment));
        state.thinkingSegmentsPresent = true;
    }
    const QJsonValue sources = metadata->value(QStringLiteral("toolProgressSources"));
    if (sources.isArray()) {
        state.toolSources = readSources(sources);
        state.toolSourcesPresent = true;
    }
    const QJsonValue artifacts = metadata->value(QStringLiteral("artifacts"));
    if (artifacts.isArray()) {
        for (const QJsonValue& item : artifacts.toArray())
            state.artifacts.append(TurnArtifactEntry { item.toObject().value(QStringLiteral("artifactId")).toString(), item });
        state.artifactsPresent = true;
    }
    QJsonObject rest = *metadata;
    state.thinkingDurationSeconds = takeWhole(rest, QStringLiteral("thinkingDuration"));
    return state;
}

void TurnState::writeTo(QJsonObject& metadata) const
{
    if (reasoningStepsPresent) {
        QJsonArray array;
        for (const TurnReasoningStep& step : reasoningSteps)
            array.append(step.toJson());
        metadata.insert(QStringLiteral("reasoningSteps"), array);
    }
    if (thinkingSegmentsPresent)
        metadata.insert(QStringLiteral("thinkingSegments"), thinkingSegmentsJson());
    if (toolSourcesPresent)
        metadata.insert(QStringLiteral("toolProgressSources"), writeSources(toolSources));
    if (artifactsPresent) {
        QJsonArray array;
        for (const TurnArtifactEntry& artifact : artifacts)
            array.append(artifact.json);
        metadata.insert(QStringLiteral("artifacts"), array);
    }
    if (executionReceipts)
        metadata.insert(QStringLiteral("executionReceipts"), *executionReceipts);
    if (thinkingDurationSeconds)
        metadata.insert(QStringLiteral("thinkingDuration"), *thinkingDurationSeconds);
    if (suggestedPrompts)
        metadata.insert(QStringLiteral("suggestedPrompts"), QJsonArray::fromStringList(*suggestedPrompts));
    if (stoppedByUser)
        metadata.insert(QStringLiteral("stoppedByUser"), true);
    if (failureMessage) {
        metadata.insert(QStringLiteral("turnFailed"), true);
        metadata.insert(QStringLiteral("errorMessage"), *failureMessage);
    }
}

TurnThinkingSegment& TurnState::segmentForRound(int round)
{
    for (TurnThinkingSegment& segment : thinkingSegments) {
        if (segment.isRound(round))
            return segment;
    }
    TurnThinkingSegment segment;
    segment.roundIndex = round;
    segment.reasoning = QString();
    segment.stepsPresent = true;
    thinkingSegments.append(segment);
    return thinkingSegments.last();
}

QJsonArray TurnState::thinkingSegmentsJson() const
{
    QJsonArray array;
    for (const TurnThinkingSegment& segment : thinkingSegments)
        array.append(segment.toJson());
    return array;
}
