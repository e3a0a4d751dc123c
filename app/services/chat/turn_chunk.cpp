#include "services/chat/turn_chunk.h"

#include <QJsonDocument>
#include <QUrl>

#include <cmath>

namespace {

QJsonObject turnChunkObject(const QJsonValue& value)
{
    return value.isObject() ? value.toObject() : QJsonObject();
}

// The value when it is a non-empty text.
std::optional<QString> turnChunkNonEmpty(const QJsonValue& value)
{
    if (value.isString() && !value.toString().isEmpty())
        return value.toString();
    return std::nullopt;
}

bool turnChunkPresent(const QJsonValue& value) { return !value.isUndefined() && !value.isNull(); }

std::optional<int> turnChunkRoundIndex(const QJsonObject& metadata)
{
    const QJsonValue index = metadata.value(QStringLiteral("roundIndex"));
    if (index.isDouble())
        return static_cast<int>(std::llround(index.toDouble()));
    return std::nullopt;
}

// An optional text field: absent or null is none; any other type than text fails the chunk.
bool turnChunkOptionalText(const QJsonObject& object, const QString& key, std::optional<QString>* out, QString* error)
{
    const QJsonValue value = object.value(key);
    if (!turnChunkPresent(value))
        return true;
    if (!value.isString()) {
        if (error)
            *error = QStringLiteral("\"%1\" is not text: %2").arg(key, turnChunkText(value));
        return false;
    }
    *out = value.toString();
    return true;
}

TurnArtifacts turnChunkArtifacts(const QJsonObject& chunk, const QJsonObject& metadata)
{
    TurnArtifacts delivered;
    const QJsonValue receipts = metadata.value(QStringLiteral("executionReceipts"));
    if (receipts.isArray())
        delivered.executionReceipts = receipts.toArray();
    const QJsonValue list = chunk.value(QStringLiteral("artifacts")).isArray() ? chunk.value(QStringLiteral("artifacts"))
                                                                              : metadata.value(QStringLiteral("artifacts"));
    for (const QJsonValue& item : list.toArray()) {
        if (!item.isObject())
            continue;
        if (auto artifact = BoundArtifact::fromJson(item.toObject())) {
            delivered.artifactJson.append(QJsonDocument::fromJson(artifact->toJson().toJson()).object());
            delivered.artifacts.append(std::move(*artifact));
        }
    }
    return delivered;
}

std::optional<TurnChunk> turnChunkMeta(const QJsonObject& chunk, QString* error)
{
    TurnMetaChunk meta;
    if (!turnChunkOptionalText(chunk, QStringLiteral("conversationId"), &meta.conversationId, error)
        || !turnChunkOptionalText(chunk, QStringLiteral("userMessageId"), &meta.userMessageId, error))
        return std::nullopt;
    if (meta.userMessageId && meta.userMessageId->isEmpty())
        meta.userMessageId.reset();
    return meta;
}

TurnChunk turnChunkEntityChanged(const QJsonObject& chunk)
{
    const QJsonValue kind = chunk.value(QStringLiteral("entityKind"));
    const QJsonValue ids = chunk.value(QStringLiteral("entityIds"));
    if (!kind.isString() || !ids.isArray())
        return TurnMalformedEntityChangedChunk { turnChunkText(chunk) };
    TurnEntityChangedChunk changed;
    changed.entityKind = kind.toString();
    for (const QJsonValue& id : ids.toArray()) {
        if (id.isString())
            changed.entityIds.append(id.toString());
    }
    return changed;
}

TurnChunk turnChunkFinalMessage(const QJsonObject& chunk, const QJsonObject& metadata)
{
    TurnFinalMessageChunk message;
    message.text = chunk.value(QStringLiteral("text")).toString();
    if (metadata.contains(QStringLiteral("toolCallBreakdown")))
        message.toolCallBreakdown = turnChunkText(metadata.value(QStringLiteral("toolCallBreakdown")));
    const QJsonValue metaArtifacts = metadata.value(QStringLiteral("artifacts"));
    if (metaArtifacts.isArray()) {
        QStringList names;
        for (const QJsonValue& item : metaArtifacts.toArray()) {
            const QJsonObject artifact = item.toObject();
            names.append(turnChunkNonEmpty(artifact.value(QStringLiteral("fileName")))
                             .value_or(turnChunkNonEmpty(artifact.value(QStringLiteral("artifactId"))).value_or(QStringLiteral("?"))));
        }
        message.metadataArtifactNames = names;
    } else if (turnChunkPresent(metaArtifacts)) {
        message.metadataArtifactsOtherShape = turnChunkText(metaArtifacts);
    }
    if (chunk.value(QStringLiteral("artifacts")).isArray())
        message.topLevelArtifactCount = chunk.value(QStringLiteral("artifacts")).toArray().size();
    message.delivered = turnChunkArtifacts(chunk, metadata);
    return message;
}

TurnChunk turnChunkInterrupt(const QJsonObject& chunk, const QJsonObject& metadata)
{
    const QJsonObject data = turnChunkObject(metadata.value(QStringLiteral("data")));
    TurnInterruptChunk interrupt;
    interrupt.text = chunk.value(QStringLiteral("text")).toString();
    QJsonObject& result = interrupt.metadata;
    result = metadata;
    const auto lacks = [&result](const QString& key) { return !turnChunkPresent(result.value(key)); };
    for (const char* key : { "payloadKind", "interruptId", "batchId", "headline", "proposalEffectedUserId",
                             "proposalEffectorUserId", "editRefused" }) {
        const QString name = QLatin1String(key);
        if (lacks(name) && data.value(name).isString())
            result.insert(name, data.value(name));
    }
    if (lacks(QStringLiteral("payload")) && turnChunkPresent(data.value(QStringLiteral("payload"))))
        result.insert(QStringLiteral("payload"), data.value(QStringLiteral("payload")));
    if (lacks(QStringLiteral("prerequisiteInterruptIds")) && data.value(QStringLiteral("prerequisiteInterruptIds")).isArray())
        result.insert(QStringLiteral("prerequisiteInterruptIds"), data.value(QStringLiteral("prerequisiteInterruptIds")));
    if (lacks(QStringLiteral("proposalIsActingOnBehalf")) && data.value(QStringLiteral("proposalIsActingOnBehalf")).isBool())
        result.insert(QStringLiteral("proposalIsActingOnBehalf"), data.value(QStringLiteral("proposalIsActingOnBehalf")));
    if (result.value(QStringLiteral("interruptId")).isString())
        interrupt.interruptId = result.value(QStringLiteral("interruptId")).toString();
    interrupt.editRefused = result.value(QStringLiteral("editRefused")).isString();
    return interrupt;
}

TurnChunk turnChunkStatus(const QJsonObject& metadata)
{
    const QJsonObject data = turnChunkObject(metadata.value(QStringLiteral("data")));
    TurnStatusChunk status;
    status.message = turnChunkNonEmpty(metadata.value(QStringLiteral("message")));
    status.icon = turnChunkNonEmpty(data.value(QStringLiteral("icon")))
                      .value_or(turnChunkNonEmpty(metadata.value(QStringLiteral("icon"))).value_or(QStringLiteral("settings")));
    status.roundIndex = turnChunkRoundIndex(metadata);
    const QJsonValue duration = data.value(QStringLiteral("thinkingDuration"));
    if (duration.isDouble())
        status.thinkingDurationSeconds = static_cast<qint64>(std::llround(duration.toDouble()));
    return status;
}

TurnChunk turnChunkThinking(const QJsonObject& chunk, const QJsonObject& metadata)
{
    const QJsonObject data = turnChunkObject(metadata.value(QStringLiteral("data")));
    TurnThinkingChunk thinking;
    thinking.message = turnChunkNonEmpty(chunk.value(QStringLiteral("text")))
                           .value_or(turnChunkNonEmpty(metadata.value(QStringLiteral("message"))).value_or(QStringLiteral("Thinking...")));
    thinking.icon = turnChunkNonEmpty(data.value(QStringLiteral("icon")))
                        .value_or(turnChunkNonEmpty(metadata.value(QStringLiteral("icon"))).value_or(QStringLiteral("thinking")));
    thinking.roundIndex = turnChunkRoundIndex(metadata);
    return thinking;
}

std::optional<ArtifactPreOpenSignal> turnChunkPreOpen(const QJsonObject& data, const QJsonObject& metadata)
{
    const QJsonValue status = turnChunkPresent(data.value(QStringLiteral("status"))) ? data.value(QStringLiteral("status"))
                                                                                     : metadata.value(QStringLiteral("status"));
    if (turnChunkPresent(status) && status != QJsonValue(QStringLiteral("executing")))
        return std::nullopt;
    const QJsonObject args = turnChunkObject(data.value(QStringLiteral("args")));
    const auto fileName = turnChunkNonEmpty(args.value(QStringLiteral("fileName")));
    const auto kind = turnChunkNonEmpty(args.value(QStringLiteral("kind")));
    if (!fileName || !kind)
        return std::nullopt;
    std::optional<QString> summary;
    if (args.value(QStringLiteral("summary")).isString())
        summary = args.value(QStringLiteral("summary")).toString();
    return ArtifactPreOpenSignal { *fileName, *kind, summary };
}

TurnChunk turnChunkToolExecution(const QJsonObject& chunk, const QJsonObject& metadata)
{
    const QJsonObject data = turnChunkObject(metadata.value(QStringLiteral("data")));
    TurnToolExecutionChunk tool;
    tool.toolName = turnChunkNonEmpty(data.value(QStringLiteral("toolName")))
                        .value_or(turnChunkNonEmpty(metadata.value(QStringLiteral("toolName"))).value_or(QStringLiteral("tool")));
    tool.message = turnChunkNonEmpty(chunk.value(QStringLiteral("text")))
                       .value_or(turnChunkNonEmpty(metadata.value(QStringLiteral("message"))).value_or(QStringLiteral("Working on ") + tool.toolName));
    tool.icon = turnChunkNonEmpty(data.value(QStringLiteral("icon")))
                    .value_or(turnChunkNonEmpty(metadata.value(QStringLiteral("icon"))).value_or(QStringLiteral("settings")));
    tool.toolCallId = turnChunkNonEmpty(metadata.value(QStringLiteral("toolCallId")))
                          .value_or(turnChunkNonEmpty(data.value(QStringLiteral("toolCallId"))).value_or(QString()));
    tool.argsDigest = turnChunkNonEmpty(metadata.value(QStringLiteral("argsDigest")))
                          .value_or(turnChunkNonEmpty(data.value(QStringLiteral("argsDigest"))).value_or(QString()));
    tool.roundIndex = turnChunkRoundIndex(metadata);
    if (tool.toolName == QLatin1String("create_artifact") || tool.toolName == QLatin1String("generate_image")
        || tool.toolName == QLatin1String("edit_image"))
        tool.preOpen = turnChunkPreOpen(data, metadata);
    return tool;
}

TurnChunk turnChunkToolProgress(const QJsonObject& metadata)
{
    const QJsonObject data = turnChunkObject(metadata.value(QStringLiteral("data")));
    TurnToolProgressChunk progress;
    progress.toolCallId = turnChunkNonEmpty(data.value(QStringLiteral("toolCallId")))
                              ? turnChunkNonEmpty(data.value(QStringLiteral("toolCallId")))
                              : turnChunkNonEmpty(metadata.value(QStringLiteral("toolCallId")));
    const QJsonValue stage = data.value(QStringLiteral("stage"));
    const auto address = turnChunkNonEmpty(data.value(QStringLiteral("url")));
    const auto domain = turnChunkNonEmpty(data.value(QStringLiteral("source_domain")));
    const auto target = turnChunkNonEmpty(data.value(QStringLiteral("target")));
    if (!turnChunkPresent(stage) || (!address && !domain && !target))
        return progress;
    const QString tool = turnChunkNonEmpty(data.value(QStringLiteral("tool"))).value_or(QStringLiteral("tool"));
    QJsonObject source;
    source.insert(QStringLiteral("key"), address ? *address : tool + QLatin1Char(':') + (domain ? *domain : *target));
    source.insert(QStringLiteral("label"), domain ? *domain : target ? *target : turnChunkDomain(*address));
    source.insert(QStringLiteral("state"), stage);
    if (address)
        source.insert(QStringLiteral("url"), *address);
    for (const char* key : { "title", "reason", "message" }) {
        const QJsonValue value = data.value(QLatin1String(key));
        if (turnChunkPresent(value))
            source.insert(QLatin1String(key), value.isString() ? value.toString() : turnChunkText(value));
    }
    const QJsonValue timestamp = data.value(QStringLiteral("timestamp"));
    if (turnChunkPresent(timestamp))
        source.insert(QStringLiteral("ts"), timestamp.isString() ? timestamp.toString() : turnChunkText(timestamp));
    progress.source = source;
    return progress;
}

TurnChunk turnChunkToolResult(const QJsonObject& chunk, const QJsonObject& metadata)
{
    TurnToolResultChunk result;
    result.toolCallId = turnChunkNonEmpty(metadata.value(QStringLiteral("toolCallId")));
    if (!result.toolCallId) {
        result.chunkText = turnChunkText(chunk);
        return result;
    }
    result.status = turnChunkNonEmpty(metadata.value(QStringLiteral("status"))).value_or(QStringLiteral("ok"));
    if (metadata.value(QStringLiteral("durationMs")).isDouble())
        result.durationMs = std::llround(metadata.value(QStringLiteral("durationMs")).toDouble());
    if (metadata.value(QStringLiteral("resultDigest")).isString())
        result.resultDigest = metadata.value(QStringLiteral("resultDigest")).toString();
    return result;
}

TurnChunk turnChunkPlain(const QJsonObject& chunk)
{
    TurnPlainChunk plain;
    if (!turnChunkPresent(chunk.value(QStringLiteral("metadata"))))
        plain.text = turnChunkNonEmpty(chunk.value(QStringLiteral("text")));
    const QJsonValue error = chunk.value(QStringLiteral("error"));
    if (turnChunkPresent(error))
        plain.error = turnChunkText(error);
    return plain;
}

} // namespace

QString turnChunkText(const QJsonValue& value)
{
    if (value.isObject())
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    if (value.isArray())
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    return value.toVariant().toString();
}

QString turnChunkDomain(const QString& address)
{
    const QUrl parsed(address, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.host().isEmpty())
        return address;
    QString host = parsed.host();
    if (host.startsWith(QLatin1String("www.")))
        host.remove(0, 4);
    return host;
}

std::optional<TurnChunk> decodeTurnChunk(const QJsonObject& chunk, QString* error)
{
    const QString type = chunk.value(QStringLiteral("type")).toString();
    const QJsonObject metadata = turnChunkObject(chunk.value(QStringLiteral("metadata")));
    const QString metaType = metadata.value(QStringLiteral("type")).toString();
    const auto text = [&chunk] { return turnChunkNonEmpty(chunk.value(QStringLiteral("text"))); };

    if (type == QLatin1String("meta"))
        return turnChunkMeta(chunk, error);
    if (type == QLatin1String("interrupt_created"))
        return TurnInterruptCreatedChunk { turnChunkText(chunk.value(QStringLiteral("interruptId"))),
                                           turnChunkText(chunk.value(QStringLiteral("payloadKind"))) };
    if (type == QLatin1String("entity_changed")) {
        // A kind of another type than text fails the chunk; a missing kind or list is a malformed event.
        std::optional<QString> kind;
        if (!turnChunkOptionalText(chunk, QStringLiteral("entityKind"), &kind, error))
            return std::nullopt;
        return turnChunkEntityChanged(chunk);
    }
    if (type == QLatin1String("stopped"))
        return TurnStoppedChunk {};
    if (type == QLatin1String("message") || metaType == QLatin1String("message"))
        return turnChunkFinalMessage(chunk, metadata);
    if (metaType == QLatin1String("artifacts"))
        return TurnArtifactsChunk { turnChunkArtifacts(chunk, metadata) };
    if (metaType == QLatin1String("suggestedPrompts")) {
        TurnSuggestedPromptsChunk prompts;
        for (const QJsonValue& value : metadata.value(QStringLiteral("suggestions")).toArray()) {
            if (value.isString())
                prompts.prompts.append(value.toString());
        }
        return prompts;
    }
    if (type == QLatin1String("interrupt") || metaType == QLatin1String("interrupt"))
        return turnChunkInterrupt(chunk, metadata);
    if (metaType == QLatin1String("status") || metaType == QLatin1String("node_transition"))
        return turnChunkStatus(metadata);
    if (metaType == QLatin1String("progress"))
        return TurnProgressChunk { metadata.value(QStringLiteral("message")).toString(), metadata };
    if (metaType == QLatin1String("complete")) {
        TurnCompleteChunk complete;
        const QJsonValue poll = metadata.value(QStringLiteral("poll"));
        if (poll.isObject())
            complete.poll = poll.toObject();
        return complete;
    }
    if (metaType == QLatin1String("thinking"))
        return turnChunkThinking(chunk, metadata);
    if (metaType == QLatin1String("tool_execution"))
        return turnChunkToolExecution(chunk, metadata);
    if (metaType == QLatin1String("tool_progress"))
        return turnChunkToolProgress(metadata);
    if (metaType == QLatin1String("tool_result"))
        return turnChunkToolResult(chunk, metadata);
    if (metaType == QLatin1String("llm_token") && text()) {
        TurnLlmTokenChunk token;
        token.text = *text();
        token.synthesis = metadata.value(QStringLiteral("isSynthesis")) == QJsonValue(true);
        token.segmentBoundary = metadata.value(QStringLiteral("segmentBoundary")) == QJsonValue(true);
        token.sourceNode = turnChunkText(metadata.value(QStringLiteral("sourceNode")));
        token.roundIndex = turnChunkRoundIndex(metadata);
        return token;
    }
    if (metaType == QLatin1String("reasoning_token") && text())
        return TurnReasoningTokenChunk { *text(), turnChunkRoundIndex(metadata) };
    if (metaType == QLatin1String("content_reset"))
        return TurnContentResetChunk {};
    if (metaType == QLatin1String("error")) {
        QString message = metadata.value(QStringLiteral("message")).toString().trimmed();
        if (message.isEmpty())
            message = QStringLiteral("Something went wrong. Please try again.");
        return TurnFailedChunk { message };
    }
    return turnChunkPlain(chunk);
}
