// The chunks of a turn's answer: line framing, dispatch by kind, and the reasoning timeline that
// thinking, status, tool and reasoning chunks build on the answer's placeholder.
#include "services/chat/chat_service.h"
#include "toolkit/log_categories.h"

#include "state/entity_refresh_bus.h"

#include <QDebug>
#include <QJsonDocument>

#include <cmath>

namespace {


// Overloads of call operators from several lambdas, for std::visit.
template <typename... Ts>
struct ChatStreamVisitor : Ts... {
    using Ts::operator()...;
};
template <typename... Ts>
ChatStreamVisitor(Ts...) -> ChatStreamVisitor<Ts...>;

} // namespace

void ChatService::processStreamText(const QString& text, const QString& placeholderId)
{
    processStreamBytes(text.toUtf8(), placeholderId);
}

void ChatService::processStreamBytes(QByteArrayView bytes, const QString& placeholderId)
{
    const quint64 finishedBefore = finishCount_;
    bool badText = false;
    const bool withinLimit = streamLines_.feed(bytes, [&](QByteArrayView raw) {
        if (streamAtStart_) {
            streamAtStart_ = false;
            if (raw.startsWith("\xEF\xBB\xBF")) // a byte order mark opening the body is no text
                raw = raw.sliced(3);
        }
        if (!raw.isValidUtf8()) {
            badText = true;
            return false;
        }
        const QString line = QString::fromUtf8(raw).trimmed();
        if (!line.isEmpty())
            processStreamLine(line, placeholderId);
        // A terminal chunk ended the stream: nothing after it is applied.
        return finishCount_ == finishedBefore && !disposed_;
    });
    if (badText)
        streamFailed(QStringLiteral("the answer is not valid UTF-8"));
    else if (!withinLimit)
        streamFailed(QStringLiteral("a line of the answer is longer than %1 MiB").arg(streamLines_.maxLineBytes() / (1024 * 1024)));
}

void ChatService::processStreamLine(QString line, const QString& placeholderId)
{
    // The end marker is a line whose data is exactly "[DONE]"; answer text that mentions it is data.
    QStringView data(line);
    if (data.startsWith(QLatin1String("data:")))
        data = data.mid(5).trimmed();
    if (data == QLatin1String("[DONE]")) {
        finishStreaming();
        return;
    }
    if (line == QLatin1String("message") || line.startsWith(QLatin1String("event:")))
        return;
    if (line.startsWith(QLatin1String("message{")))
        line.remove(0, 7);
    if (line.startsWith(QLatin1String("data:")))
        line = line.mid(5).trimmed();
    if (!line.startsWith(QLatin1Char('{')))
        return;

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(line.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        qCDebug(lcChat).noquote() << QStringLiteral("[ChatService] ") + QStringLiteral("Error parsing JSON: ") + parseError.errorString() + QStringLiteral(", line: ") + line;
        return;
    }
    QString error;
    const std::optional<TurnChunk> chunk = decodeTurnChunk(document.object(), &error);
    if (!chunk) {
        qCDebug(lcChat).noquote() << QStringLiteral("[ChatService] ") + QStringLiteral("Error parsing JSON: ") + error + QStringLiteral(", line: ") + line;
        return;
    }
    try {
        applyChunk(*chunk, placeholderId);
    } catch (const std::exception& failure) {
        qCDebug(lcChat).noquote() << QStringLiteral("[ChatService] ") + QStringLiteral("Error parsing JSON: ") + QString::fromUtf8(failure.what()) + QStringLiteral(", line: ") + line;
    }
}

void ChatService::processChunk(const QJsonObject& chunk, const QString& placeholderId)
{
    QString error;
    if (const std::optional<TurnChunk> decoded = decodeTurnChunk(chunk, &error))
        applyChunk(*decoded, placeholderId);
    else
        qCDebug(lcChat).noquote() << QStringLiteral("[ChatService] ") + QStringLiteral("Error parsing JSON: ") + error + QStringLiteral(", line: ") + turnChunkText(chunk);
}

void ChatService::applyChunk(const TurnChunk& chunk, const QString& placeholderId)
{
    if (disposed_) // a disposed service changes nothing and tells nobody
        return;
    std::visit(ChatStreamVisitor {
                   [&](const TurnMetaChunk& meta) { applyMeta(meta); },
                   [&](const TurnInterruptCreatedChunk& created) {
                       qCDebug(lcChat).noquote() << QStringLiteral("[ChatService] ") + QStringLiteral("interrupt_created — id: %1, kind: %2").arg(created.interruptId, created.payloadKind);
                       if (isStreaming_)
                           setWorkflowStatus(QStringLiteral("Working..."));
                       else
                           clearWorkflowStatus();
                       QCoro::connect(loadMessages(), this, [] {});
                   },
                   [&](const TurnEntityChangedChunk& changed) { applyEntityChanged(changed); },
                   [&](const TurnMalformedEntityChangedChunk& malformed) {
                       qCDebug(lcChat).noquote() << QStringLiteral("[ChatService] ") + QStringLiteral("Skipping malformed entity_changed: ") + malformed.chunkText;
                   },
                   [&](const TurnStoppedChunk&) {
                       const qsizetype index = indexOfMessage(placeholderId);
                       if (index >= 0) {
                           messages_[index].status = Status::ACTIVE;
                           turnStateOf(placeholderId).stoppedByUser = true;
                           writeTurnMetadata(placeholderId);
                       }
                       clearWorkflowStatus();
                       finishStreaming();
                   },
                   [&](const TurnFinalMessageChunk& message) { applyFinalMessage(message, placeholderId); },
                   [&](const TurnArtifactsChunk& artifacts) { captureArtifacts(artifacts.delivered, placeholderId); },
                   [&](const TurnSuggestedPromptsChunk& suggested) {
                       const qsizetype index = indexOfMessage(placeholderId);
                       if (!suggested.prompts.isEmpty() && index >= 0) {
                           turnStateOf(placeholderId).suggestedPrompts = suggested.prompts;
                           writeTurnMetadata(placeholderId);
                           notify();
                       }
                   },
                   [&](const TurnInterruptChunk& interrupt) { applyInterrupt(interrupt, placeholderId); },
                   [&](const TurnStatusChunk& status) {
                       applyStatus(status, placeholderId);
                       setWorkflowStatus(status.message);
                   },
                   [&](const TurnProgressChunk& progress) {
                       const QDateTime now = localNow();
                       Message note;
                       note.id = nextLocalId(QStringLiteral("progress-"));
                       note.conversationId = conversationId_.value_or(QString());
                       note.content = progress.message;
                       note.messageType = QStringLiteral("progress");
                       note.status = Status::ACTIVE;
                       note.direction = MessageDirection::INBOUND;
                       note.metadata = progress.metadata;
                       note.createdAt = now;
                       note.updatedAt = now;
                       messages_.append(note);
                       notify();
                   },
                   [&](const TurnCompleteChunk& complete) {
                       clearWorkflowStatus();
                       if (complete.poll)
                           startAsyncPolling(*complete.poll);
                   },
                   [&](const TurnThinkingChunk& thinking) { applyThinking(thinking, placeholderId); },
                   [&](const TurnToolExecutionChunk& tool) { applyToolExecution(tool, placeholderId); },
                   [&](const TurnToolProgressChunk& progress) { applyToolProgress(progress, placeholderId); },
                   [&](const TurnToolResultChunk& result) {
                       if (!result.toolCallId) {
                           qCDebug(lcChat).noquote() << QStringLiteral("[ChatService] ") + QStringLiteral("tool_result missing toolCallId — dropping: ") + result.chunkText;
                           return;
                       }
                       mergeToolResult(placeholderId, result.durationMs, result.resultDigest, result.status, *result.toolCallId);
                   },
                   [&](const TurnLlmTokenChunk& token) {
                       qCDebug(lcChat).noquote() << QStringLiteral("[ChatService] ") + QStringLiteral("llm_token - isSynthesis: %1, sourceNode: %2, text.length: %3")
                                         .arg(token.synthesis ? QStringLiteral("true") : QStringLiteral("false"), token.sourceNode)
                                         .arg(token.text.size());
                       if (token.synthesis)
                           appendContent(placeholderId, token.text);
                       else
                           applyReasoningText(token.text, token.roundIndex, placeholderId, false, token.segmentBoundary);
                   },
                   [&](const TurnReasoningTokenChunk& token) {
                       applyReasoningText(token.text, token.roundIndex, placeholderId, true, false);
                   },
                   [&](const TurnContentResetChunk&) {
                       const qsizetype index = indexOfMessage(placeholderId);
                       if (index >= 0) {
                           messages_[index].content.clear();
                           notify();
                       }
                   },
                   [&](const TurnFailedChunk& failed) { applyTurnFailed(failed, placeholderId); },
                   [&](const TurnPlainChunk& plain) {
                       if (plain.text)
                           appendContent(placeholderId, *plain.text);
                       if (plain.error) {
                           qCDebug(lcChat).noquote() << QStringLiteral("[ChatService] ") + QStringLiteral("Stream error frame: ") + *plain.error;
                           error_ = QStringLiteral("stream_failed");
                           finishStreaming();
                       }
                   },
               },
               chunk);
}

void ChatService::applyMeta(const TurnMetaChunk& meta)
{
    if (meta.conversationId) {
        conversationId_ = *meta.conversationId;
        qCDebug(lcChat).noquote() << QStringLiteral("[ChatService] ") + QStringLiteral("Received conversation ID: ") + *conversationId_;
        newConversationNotifier().setValue(conversationId_);
    }
    if (meta.userMessageId) {
        for (qsizetype i = messages_.size() - 1; i >= 0; --i) {
            if (!messages_.at(i).id.startsWith(QLatin1String("temp-user-")))
                continue;
            messages_[i].id = *meta.userMessageId;
            if (conversationId_)
                messages_[i].conversationId = *conversationId_;
            break;
        }
        notify();
    }
}

void ChatService::appendContent(const QString& placeholderId, const QString& text)
{
    const qsizetype index = indexOfMessage(placeholderId);
    if (index < 0)
        return;
    Message& placeholder = messages_[index];
    placeholder.content += text; // in place: the cost of a token does not grow with the answer
    if (conversationId_ && placeholder.conversationId != *conversationId_)
        placeholder.conversationId = *conversationId_;
    notify();
}

void ChatService::applyFinalMessage(const TurnFinalMessageChunk& message, const QString& placeholderId)
{
    if (message.toolCallBreakdown)
        qCDebug(lcChat).noquote() << QStringLiteral("[ChatService] ") + QStringLiteral("tool_call_breakdown for this turn: ") + *message.toolCallBreakdown;
    if (message.metadataArtifactNames)
        qCDebug(lcChat).noquote() << QStringLiteral("[ChatService] ") + QStringLiteral("artifacts in final message metadata: %1 item(s) — %2")
                          .arg(message.metadataArtifactNames->size())
                          .arg(message.metadataArtifactNames->join(QStringLiteral(", ")));
    else if (message.metadataArtifactsOtherShape)
        qCDebug(lcChat).noquote() << QStringLiteral("[ChatService] ") + QStringLiteral("artifacts field present but non-List shape: ") + *message.metadataArtifactsOtherShape;
    if (message.topLevelArtifactCount)
        qCDebug(lcChat).noquote() << QStringLiteral("[ChatService] ") + QStringLiteral("artifacts at top-level (legacy shape): %1 item(s)").arg(*message.topLevelArtifactCount);

    const qsizetype index = indexOfMessage(placeholderId);
    qCDebug(lcChat).noquote() << QStringLiteral("[ChatService] ") + QStringLiteral("type:message received - aiIndex: %1, currentContent.isEmpty: %2, messageText.length: %3")
                      .arg(index)
                      .arg(index >= 0 && messages_.at(index).content.isEmpty() ? QStringLiteral("true") : QStringLiteral("false"))
                      .arg(message.text.size());
    if (index >= 0 && messages_.at(index).content.isEmpty() && !message.text.isEmpty()) {
        messages_[index].content = message.text;
        if (conversationId_)
            messages_[index].conversationId = *conversationId_;
        notify();
    }
    captureArtifacts(message.delivered, placeholderId);
}

void ChatService::captureArtifacts(const TurnArtifacts& delivered, const QString& placeholderId)
{
    const bool found = indexOfMessage(placeholderId) >= 0;
    if (found && !delivered.executionReceipts.isEmpty()) {
        turnStateOf(placeholderId).executionReceipts = delivered.executionReceipts;
        writeTurnMetadata(placeholderId);
        notify();
    }
    const QList<BoundArtifact>& artifacts = delivered.artifacts;
    if (artifacts.isEmpty())
        return;
    if (found) {
        TurnState& state = turnStateOf(placeholderId);
        QSet<QString> present;
        for (const TurnArtifactEntry& entry : state.artifacts)
            present.insert(entry.artifactId);
        for (qsizetype i = 0; i < artifacts.size(); ++i) {
            if (present.contains(artifacts.at(i).artifactId))
                continue;
            present.insert(artifacts.at(i).artifactId);
            state.artifacts.append(TurnArtifactEntry { artifacts.at(i).artifactId, delivered.artifactJson.at(i) });
        }
        state.artifactsPresent = true;
        writeTurnMetadata(placeholderId);
        notify();
    }

    // Announced once per turn each, whether or not the turn's message is still in the history.
    QList<BoundArtifact> fresh;
    QStringList named;
    for (const BoundArtifact& artifact : artifacts) {
        if (seenArtifactIds_.contains(artifact.artifactId))
            continue;
        seenArtifactIds_.insert(artifact.artifactId);
        fresh.append(artifact);
        named.append(artifact.kind + QLatin1Char(' ') + artifact.fileName);
    }
    if (fresh.isEmpty())
        return;
    qCDebug(lcChat).noquote() << QStringLiteral("[ChatService] artifacts arrived (%1 new): ").arg(fresh.size()) + named.join(QStringLiteral(", "));
    // An artifact of an earlier turn arriving again is news in this one: announced even when equal.
    if (artifactsArrived_.value() == fresh)
        artifactsArrived_.notifyListeners();
    else
        artifactsArrived_.setValue(fresh);
}

void ChatService::applyEntityChanged(const TurnEntityChangedChunk& changed)
{
    const QString& entityKind = changed.entityKind;
    qCDebug(lcChat).noquote() << QStringLiteral("[ChatService] ") + QStringLiteral("entity_changed — kind: %1, ids: [%2]").arg(entityKind, changed.entityIds.join(QStringLiteral(", ")));
    if (entityKind == QLatin1String("goal"))
        EntityRefreshBus::instance().notifyGoalsChanged();
    else if (entityKind == QLatin1String("source-adapter"))
        EntityRefreshBus::instance().notifySourceAdaptersChanged();
    else if (entityKind == QLatin1String("subject"))
        EntityRefreshBus::instance().notifySubjectsChanged();
    else
        qCDebug(lcChat).noquote() << QStringLiteral("[ChatService] ") + QStringLiteral("entity_changed kind \"%1\" has no list-page subscriber yet — ignoring.").arg(entityKind);
}

void ChatService::applyInterrupt(const TurnInterruptChunk& chunk, const QString& placeholderId)
{
    QJsonObject result = chunk.metadata;
    if (chunk.editRefused && chunk.interruptId) {
        optimisticResolutions_.remove(*chunk.interruptId);
        messages_.removeIf([&](const Message& m) { return m.id != placeholderId && m.interruptId == chunk.interruptId; });
    }

    const qsizetype index = indexOfMessage(placeholderId);
    if (index >= 0) {
        const TurnState& state = turnStateOf(placeholderId);
        if (state.thinkingSegmentsPresent && !state.thinkingSegments.isEmpty())
            result.insert(QStringLiteral("thinkingSegments"), state.thinkingSegmentsJson());
        if (state.thinkingDurationSeconds)
            result.insert(QStringLiteral("thinkingDuration"), *state.thinkingDurationSeconds);
        turnStates_.remove(placeholderId);
    }

    const QDateTime now = localNow();
    Message interrupt;
    interrupt.id = nextLocalId(QStringLiteral("interrupt-"));
    interrupt.conversationId = conversationId_.value_or(QString());
    interrupt.content = chunk.text;
    interrupt.messageType = QStringLiteral("interrupt");
    interrupt.status = Status::ACTIVE;
    interrupt.direction = MessageDirection::INBOUND;
    interrupt.metadata = result;
    interrupt.interruptId = chunk.interruptId;
    interrupt.createdAt = now;
    interrupt.updatedAt = now;
    if (index >= 0)
        messages_[index] = interrupt;
    else
        messages_.append(interrupt);
    clearWorkflowStatus();
    finishStreaming();
    notify();
}

void ChatService::applyTurnFailed(const TurnFailedChunk& failed, const QString& placeholderId)
{
    const qsizetype index = indexOfMessage(placeholderId);
    if (index >= 0) {
        turnStateOf(placeholderId).failureMessage = failed.message;
        writeTurnMetadata(placeholderId);
        Message& placeholder = messages_[index];
        if (placeholder.content.trimmed().isEmpty())
            placeholder.content = failed.message;
        if (conversationId_)
            placeholder.conversationId = *conversationId_;
        placeholder.status = Status::ACTIVE;
    }
    clearWorkflowStatus();
    finishStreaming();
    notify();
}

// Reasoning timeline.

int ChatService::resolveRoundIndex(const QString& messageId, std::optional<int> index, bool isTextChunk, bool stepSinceLast)
{
    if (index) {
        roundIndexByMessage_.insert(messageId, *index);
        return *index;
    }
    const int remembered = roundIndexByMessage_.value(messageId, 0);
    const int round = isTextChunk && stepSinceLast ? remembered + 1 : remembered;
    roundIndexByMessage_.insert(messageId, round);
    return round;
}

void ChatService::appendReasoningStep(const QString& messageId, const QString& message, const QString& icon,
                                      const QString& toolCallId)
{
    if (indexOfMessage(messageId) < 0)
        return;
    TurnReasoningStep step;
    step.message = message;
    step.icon = icon;
    if (!toolCallId.isEmpty())
        step.toolCallId = toolCallId; // so that the tool's result reaches this entry too
    TurnState& state = turnStateOf(messageId);
    state.reasoningSteps.append(step);
    state.reasoningStepsPresent = true;
    writeTurnMetadata(messageId);
    stepSinceLastReasoningChunk_.insert(messageId);
}

bool ChatService::consumeStepSinceLastReasoningChunk(const QString& messageId)
{
    return stepSinceLastReasoningChunk_.remove(messageId);
}

std::optional<TurnState> ChatService::turnState(const QString& messageId) const
{
    const auto it = turnStates_.constFind(messageId);
    if (it == turnStates_.constEnd())
        return std::nullopt;
    return it.value();
}

TurnState& ChatService::turnStateOf(const QString& messageId)
{
    auto it = turnStates_.find(messageId);
    if (it == turnStates_.end()) {
        const qsizetype index = indexOfMessage(messageId);
        it = turnStates_.insert(messageId, TurnState::fromMetadata(index >= 0 ? messages_.at(index).metadata : std::nullopt));
    }
    return it.value();
}

void ChatService::writeTurnMetadata(const QString& messageId)
{
    const qsizetype index = indexOfMessage(messageId);
    if (index < 0)
        return;
    QJsonObject meta = messages_[index].metadata.value_or(QJsonObject());
    turnStateOf(messageId).writeTo(meta);
    messages_[index].metadata = meta;
}

void ChatService::appendThinkingSegmentStep(const QString& messageId, int round, const TurnSegmentStep& step)
{
    if (indexOfMessage(messageId) < 0)
        return;
    TurnState& state = turnStateOf(messageId);
    TurnThinkingSegment& segment = state.segmentForRound(round);
    segment.steps.append(step);
    segment.stepsPresent = true;
    state.thinkingSegmentsPresent = true;
    writeTurnMetadata(messageId);
    notify();
}

namespace {

TurnSegmentStep chatStreamSegmentStep(const QString& type, const QString& message, const QString& icon,
                                      const QDateTime& now)
{
    TurnSegmentStep step;
    step.type = type;
    step.message = message;
    step.icon = icon;
    step.timestamp = now.toString(Qt::ISODateWithMs);
    return step;
}

} // namespace

void ChatService::applyThinking(const TurnThinkingChunk& thinking, const QString& placeholderId)
{
    appendReasoningStep(placeholderId, thinking.message, thinking.icon);
    const int round = resolveRoundIndex(placeholderId, thinking.roundIndex, false, false);
    appendThinkingSegmentStep(placeholderId, round,
                              chatStreamSegmentStep(QStringLiteral("thinking"), thinking.message, thinking.icon, localNow()));
    setWorkflowStatus(thinking.message);
}

void ChatService::applyStatus(const TurnStatusChunk& status, const QString& placeholderId)
{
    if (status.message) {
        appendReasoningStep(placeholderId, *status.message, status.icon);
        const int round = resolveRoundIndex(placeholderId, status.roundIndex, false, false);
        appendThinkingSegmentStep(placeholderId, round,
                                  chatStreamSegmentStep(QStringLiteral("status"), *status.message, status.icon, localNow()));
    }
    const qsizetype index = indexOfMessage(placeholderId);
    if (status.thinkingDurationSeconds && index >= 0) {
        turnStateOf(placeholderId).thinkingDurationSeconds = *status.thinkingDurationSeconds;
        writeTurnMetadata(placeholderId);
    }
}

void ChatService::applyToolExecution(const TurnToolExecutionChunk& tool, const QString& placeholderId)
{
    appendReasoningStep(placeholderId, tool.message, tool.icon, tool.toolCallId);
    const int round = resolveRoundIndex(placeholderId, tool.roundIndex, false, false);
    TurnSegmentStep step = chatStreamSegmentStep(QStringLiteral("tool_execution"), tool.message, tool.icon, localNow());
    step.toolName = tool.toolName;
    step.status = QStringLiteral("executing");
    if (!tool.toolCallId.isEmpty())
        step.toolCallId = tool.toolCallId;
    if (!tool.argsDigest.isEmpty())
        step.argsDigest = tool.argsDigest;
    appendThinkingSegmentStep(placeholderId, round, step);
    setWorkflowStatus(tool.message);
    if (tool.preOpen && !preOpenedFileNames_.contains(tool.preOpen->fileName)) {
        preOpenedFileNames_.insert(tool.preOpen->fileName);
        artifactPreOpen_.setValue(*tool.preOpen);
        qCDebug(lcChat).noquote() << QStringLiteral("[ChatService] ") + QStringLiteral("artifact pre-open: fileName=%1 kind=%2 summary=%3")
                          .arg(tool.preOpen->fileName, tool.preOpen->kind,
                               tool.preOpen->summary ? QStringLiteral("<set>") : QStringLiteral("<none>"));
    }
}

void ChatService::applyToolProgress(const TurnToolProgressChunk& progress, const QString& placeholderId)
{
    const qsizetype index = indexOfMessage(placeholderId);
    if (!progress.source || index < 0)
        return;
    TurnState& state = turnStateOf(placeholderId);
    mergeTurnToolSource(state.toolSources, TurnToolSource { *progress.source });
    state.toolSourcesPresent = true;
    writeTurnMetadata(placeholderId);
    notify();
    if (progress.toolCallId)
        attachProgressToStep(placeholderId, *progress.toolCallId, *progress.source);
}


void ChatService::mergeToolResult(const QString& messageId, std::optional<qint64> durationMs,
                                  const std::optional<QString>& resultDigest, const QString& status,
                                  const QString& toolCallId)
{
    const qsizetype index = indexOfMessage(messageId);
    bool matched = false;
    const auto apply = [&](auto& steps) {
        for (auto& step : steps) {
            if (step.toolCallId != toolCallId)
                continue;
            step.status = status;
            if (durationMs)
                step.durationMs = *durationMs;
            if (resultDigest)
                step.resultDigest = *resultDigest;
            matched = true;
        }
    };
    if (index >= 0) {
        TurnState& state = turnStateOf(messageId);
        for (TurnThinkingSegment& segment : state.thinkingSegments) {
            apply(segment.steps);
            segment.stepsPresent = true;
        }
        apply(state.reasoningSteps);
        if (matched) {
            state.reasoningStepsPresent = true;
            state.thinkingSegmentsPresent = true;
            writeTurnMetadata(messageId);
            notify();
            return;
        }
    }
    qCDebug(lcChat).noquote() << QStringLiteral("[ChatService] ") + QStringLiteral("tool_result: no matching step for toolCallId=%1 — dropping").arg(toolCallId);
}

void ChatService::attachProgressToStep(const QString& messageId, const QString& toolCallId, const QJsonObject& source)
{
    if (indexOfMessage(messageId) < 0)
        return;
    TurnState& state = turnStateOf(messageId);
    bool matched = false;
    for (TurnThinkingSegment& segment : state.thinkingSegments) {
        for (TurnSegmentStep& step : segment.steps) {
            if (step.toolCallId != toolCallId)
                continue;
            if (!step.progressSources)
                step.progressSources.emplace();
            mergeTurnToolSource(*step.progressSources, TurnToolSource { source });
            matched = true;
        }
    }
    if (!matched)
        return;
    state.thinkingSegmentsPresent = true;
    writeTurnMetadata(messageId);
    notify();
}

void ChatService::applyReasoningText(const QString& text, std::optional<int> roundIndex, const QString& placeholderId,
                                     bool reasoningToken, bool segmentBoundary)
{
    const bool stepSinceLast = consumeStepSinceLastReasoningChunk(placeholderId);
    const int round = resolveRoundIndex(placeholderId, roundIndex, true, stepSinceLast || segmentBoundary);
    appendReasoningChunk(placeholderId, text, round, stepSinceLast, reasoningToken, segmentBoundary);
}

void ChatService::appendReasoningChunk(const QString& messageId, const QString& text, int round, bool stepSinceLast,
                                       bool directConcat, bool segmentBoundary)
{
    const qsizetype index = indexOfMessage(messageId);
    if (index < 0)
        return;
    Message& message = messages_[index];
    message.reasoning = nextReasoningBuffer(message.reasoning.value_or(QString()), text, directConcat, segmentBoundary, stepSinceLast);
    TurnState& state = turnStateOf(messageId);
    TurnThinkingSegment& segment = state.segmentForRound(round);
    segment.reasoning = joinReasoningChunk(segment.reasoning.value_or(QString()), text, directConcat);
    state.thinkingSegmentsPresent = true;
    writeTurnMetadata(messageId);
    if (conversationId_)
        message.conversationId = *conversationId_;
    notifyReasoningThrottled();
}

QString ChatService::joinReasoningChunk(const QString& previous, const QString& next, bool directConcat, bool forceParagraphBreak)
{
    if (previous.isEmpty() || next.isEmpty())
        return previous + next;
    if (forceParagraphBreak) {
        QStringView head(previous);
        while (!head.isEmpty() && head.last().isSpace())
            head.chop(1);
        QStringView tail(next);
        while (!tail.isEmpty() && tail.first().isSpace())
            tail = tail.mid(1);
        return head.toString() + QStringLiteral("\n\n") + tail.toString();
    }
    if (!directConcat && !previous.back().isSpace() && !next.front().isSpace())
        return previous + QLatin1Char(' ') + next;
    return previous + next;
}

QString ChatService::nextReasoningBuffer(const QString& previous, const QString& text, bool directConcat,
                                         bool segmentBoundary, bool stepSinceLast)
{
    return joinReasoningChunk(previous, text, directConcat, segmentBoundary || stepSinceLast);
}

QString ChatService::domainFromUrl(const QString& address) { return turnChunkDomain(address); }


void ChatService::notifyReasoningThrottled()
{
    if (reasoningNotifyTimer_.isActive()) {
        reasoningNotifyPending_ = true;
        return;
    }
    notify();
    reasoningNotifyTimer_ = clock_->singleShot(kReasoningNotifyIntervalMs, this, [this] {
        if (reasoningNotifyPending_) {
            reasoningNotifyPending_ = false;
            notify();
        }
    });
}

void ChatService::cancelReasoningNotifyThrottle()
{
    reasoningNotifyTimer_.stop();
    reasoningNotifyPending_ = false;
}
