// The chunks of a turn's answer: line framing, dispatch by kind, and the reasoning timeline that
// thinking, status, tool and reasoning chunks build on the answer's placeholder.
#include "services/chat/chat_service.h"

#include "state/entity_refresh_bus.h"
#include "toolkit/log_categories.h"

#include <QDebug>
#include <QJsonDocument>
#include <QUrl>

#include <cmath>

namespace {

QJsonObject chatStreamObject(const QJsonValue& value)
{
    return value.isObject() ? value.toObject() : QJsonObject();
}

// The value when it is a non-empty text.
std::optional<QString> chatStreamText(const QJsonValue& value)
{
    if (value.isString() && !value.toString().isEmpty())
        return value.toString();
    return std::nullopt;
}

bool chatStreamPresent(const QJsonValue& value) { return !value.isUndefined() && !value.isNull(); }

QString chatStreamCompact(const QJsonValue& value)
{
    if (value.isObject())
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    if (value.isArray())
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    return value.toVariant().toString();
}

// Replaces the source with the same key by the union of both (new values win), or appends it.
bool chatStreamMergeSource(QJsonArray& sources, const QJsonObject& source)
{
    const QJsonValue key = source.value(QStringLiteral("key"));
    for (qsizetype i = 0; i < sources.size(); ++i) {
        QJsonObject existing = sources.at(i).toObject();
        if (existing.value(QStringLiteral("key")) == key) {
            for (auto it = source.begin(); it != source.end(); ++it)
                existing.insert(it.key(), it.value());
            sources[i] = existing;
            return true;
        }
    }
    sources.append(source);
    return false;
}

} // namespace

void ChatService::processStreamText(const QString& text, const QString& placeholderId)
{
    // Only the new piece is scanned; the unfinished line waits in the buffer.
    qsizetype start = 0;
    qsizetype end = text.indexOf(QLatin1Char('\n'));
    if (end < 0) {
        lineBuffer_ += text;
        return;
    }
    const quint64 finishedBefore = finishCount_;
    while (end >= 0) {
        QString line;
        if (start == 0) {
            line = lineBuffer_;
            line += QStringView(text).mid(0, end);
            lineBuffer_.clear();
        } else {
            line = text.mid(start, end - start);
        }
        line = line.trimmed();
        start = end + 1;
        end = text.indexOf(QLatin1Char('\n'), start);
        if (line.isEmpty())
            continue;

        // The end marker is a line whose data is exactly "[DONE]"; answer text that mentions it is data.
        QStringView data(line);
        if (data.startsWith(QLatin1String("data:")))
            data = data.mid(5).trimmed();
        if (data == QLatin1String("[DONE]")) {
            finishStreaming();
            return;
        }
        if (line == QLatin1String("message") || line.startsWith(QLatin1String("event:")))
            continue;
        if (line.startsWith(QLatin1String("message{")))
            line.remove(0, 7);
        if (line.startsWith(QLatin1String("data:")))
            line = line.mid(5).trimmed();
        if (!line.startsWith(QLatin1Char('{')))
            continue;

        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(line.toUtf8(), &parseError);
        if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
            qCDebug(lcChat).noquote() << QStringLiteral("[ChatService] Error parsing JSON: ") + parseError.errorString() + QStringLiteral(", line: ") + line;
            continue;
        }
        try {
            processChunk(document.object(), placeholderId);
        } catch (const std::exception& error) {
            qCDebug(lcChat).noquote() << QStringLiteral("[ChatService] Error parsing JSON: ") + QString::fromUtf8(error.what()) + QStringLiteral(", line: ") + line;
        }
        if (finishCount_ != finishedBefore || disposed_)
            return; // a terminal chunk ended the stream: nothing after it is applied
    }
    lineBuffer_ = text.mid(start);
}

void ChatService::processChunk(const QJsonObject& chunk, const QString& placeholderId)
{
    const QString type = chunk.value(QStringLiteral("type")).toString();
    const QJsonObject metadata = chatStreamObject(chunk.value(QStringLiteral("metadata")));
    const QString metaType = metadata.value(QStringLiteral("type")).toString();

    if (type == QLatin1String("meta")) {
        applyMeta(chunk);
    } else if (type == QLatin1String("interrupt_created")) {
        qCDebug(lcChat).noquote() << QStringLiteral("[ChatService] interrupt_created — id: %1, kind: %2")
                          .arg(chatStreamCompact(chunk.value(QStringLiteral("interruptId"))),
                               chatStreamCompact(chunk.value(QStringLiteral("payloadKind"))));
        if (isStreaming_)
            setWorkflowStatus(QStringLiteral("Working..."));
        else
            clearWorkflowStatus();
        QCoro::connect(loadMessages(), this, [] {});
    } else if (type == QLatin1String("entity_changed")) {
        applyEntityChanged(chunk);
    } else if (type == QLatin1String("stopped")) {
        const qsizetype index = indexOfMessage(placeholderId);
        if (index >= 0) {
            Message& placeholder = messages_[index];
            placeholder.status = Status::ACTIVE;
            QJsonObject meta = placeholder.metadata.value_or(QJsonObject());
            meta.insert(QStringLiteral("stoppedByUser"), true);
            placeholder.metadata = meta;
        }
        clearWorkflowStatus();
        finishStreaming();
    } else if (type == QLatin1String("message") || metaType == QLatin1String("message")) {
        applyFinalMessage(chunk, placeholderId);
    } else if (metaType == QLatin1String("artifacts")) {
        captureArtifacts(chunk, placeholderId);
    } else if (metaType == QLatin1String("suggestedPrompts")) {
        QJsonArray prompts;
        for (const QJsonValue& value : metadata.value(QStringLiteral("suggestions")).toArray()) {
            if (value.isString())
                prompts.append(value);
        }
        const qsizetype index = indexOfMessage(placeholderId);
        if (!prompts.isEmpty() && index >= 0) {
            QJsonObject meta = messages_[index].metadata.value_or(QJsonObject());
            meta.insert(QStringLiteral("suggestedPrompts"), prompts);
            messages_[index].metadata = meta;
            notify();
        }
    } else if (type == QLatin1String("interrupt") || metaType == QLatin1String("interrupt")) {
        applyInterrupt(chunk, placeholderId);
    } else if (metaType == QLatin1String("status") || metaType == QLatin1String("node_transition")) {
        applyStatus(chunk, placeholderId);
        setWorkflowStatus(chatStreamText(metadata.value(QStringLiteral("message"))));
    } else if (metaType == QLatin1String("progress")) {
        const QDateTime now = localNow();
        Message note;
        note.id = nextLocalId(QStringLiteral("progress-"));
        note.conversationId = conversationId_.value_or(QString());
        note.content = metadata.value(QStringLiteral("message")).toString();
        note.messageType = QStringLiteral("progress");
        note.status = Status::ACTIVE;
        note.direction = MessageDirection::INBOUND;
        note.metadata = metadata;
        note.createdAt = now;
        note.updatedAt = now;
        messages_.append(note);
        notify();
    } else if (metaType == QLatin1String("complete")) {
        clearWorkflowStatus();
        const QJsonValue poll = metadata.value(QStringLiteral("poll"));
        if (poll.isObject())
            startAsyncPolling(poll.toObject());
    } else if (metaType == QLatin1String("thinking")) {
        applyThinking(chunk, placeholderId);
    } else if (metaType == QLatin1String("tool_execution")) {
        applyToolExecution(chunk, placeholderId);
    } else if (metaType == QLatin1String("tool_progress")) {
        applyToolProgress(chunk, placeholderId);
    } else if (metaType == QLatin1String("tool_result")) {
        applyToolResult(chunk, placeholderId);
    } else if (metaType == QLatin1String("llm_token") && chatStreamText(chunk.value(QStringLiteral("text")))) {
        const QString text = chunk.value(QStringLiteral("text")).toString();
        const bool synthesis = metadata.value(QStringLiteral("isSynthesis")) == QJsonValue(true);
        qCDebug(lcChat).noquote() << QStringLiteral("[ChatService] llm_token - isSynthesis: %1, sourceNode: %2, text.length: %3")
                          .arg(synthesis ? QStringLiteral("true") : QStringLiteral("false"),
                               chatStreamCompact(metadata.value(QStringLiteral("sourceNode"))))
                          .arg(text.size());
        if (synthesis)
            appendContent(placeholderId, text);
        else
            applyReasoningText(chunk, placeholderId, false);
    } else if (metaType == QLatin1String("reasoning_token") && chatStreamText(chunk.value(QStringLiteral("text")))) {
        applyReasoningText(chunk, placeholderId, true);
    } else if (metaType == QLatin1String("content_reset")) {
        const qsizetype index = indexOfMessage(placeholderId);
        if (index >= 0) {
            messages_[index].content.clear();
            notify();
        }
    } else if (metaType == QLatin1String("error")) {
        applyTurnFailed(metadata, placeholderId);
    } else {
        const auto text = chatStreamText(chunk.value(QStringLiteral("text")));
        if (text && !chatStreamPresent(chunk.value(QStringLiteral("metadata"))))
            appendContent(placeholderId, *text);
        const QJsonValue error = chunk.value(QStringLiteral("error"));
        if (chatStreamPresent(error)) {
            qCDebug(lcChat).noquote() << QStringLiteral("[ChatService] Stream error frame: ") + chatStreamCompact(error);
            error_ = QStringLiteral("stream_failed");
            finishStreaming();
        }
    }
}

void ChatService::applyMeta(const QJsonObject& chunk)
{
    const QJsonValue id = chunk.value(QStringLiteral("conversationId"));
    if (chatStreamPresent(id)) {
        conversationId_ = id.isString() ? id.toString() : chatStreamCompact(id);
        qCDebug(lcChat).noquote() << QStringLiteral("[ChatService] Received conversation ID: ") + *conversationId_;
        newConversationNotifier().setValue(conversationId_);
    }
    if (const auto userMessageId = chatStreamText(chunk.value(QStringLiteral("userMessageId")))) {
        for (qsizetype i = messages_.size() - 1; i >= 0; --i) {
            if (!messages_.at(i).id.startsWith(QLatin1String("temp-user-")))
                continue;
            messages_[i].id = *userMessageId;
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

void ChatService::applyFinalMessage(const QJsonObject& chunk, const QString& placeholderId)
{
    const QJsonObject metadata = chatStreamObject(chunk.value(QStringLiteral("metadata")));
    if (metadata.contains(QStringLiteral("toolCallBreakdown")))
        qCDebug(lcChat).noquote() << QStringLiteral("[ChatService] tool_call_breakdown for this turn: ") + chatStreamCompact(metadata.value(QStringLiteral("toolCallBreakdown")));
    const QJsonValue metaArtifacts = metadata.value(QStringLiteral("artifacts"));
    if (metaArtifacts.isArray()) {
        QStringList names;
        for (const QJsonValue& item : metaArtifacts.toArray()) {
            const QJsonObject artifact = item.toObject();
            names.append(chatStreamText(artifact.value(QStringLiteral("fileName")))
                             .value_or(chatStreamText(artifact.value(QStringLiteral("artifactId"))).value_or(QStringLiteral("?"))));
        }
        qCDebug(lcChat).noquote() << QStringLiteral("[ChatService] artifacts in final message metadata: %1 item(s) — %2").arg(names.size()).arg(names.join(QStringLiteral(", ")));
    } else if (chatStreamPresent(metaArtifacts)) {
        qCDebug(lcChat).noquote() << QStringLiteral("[ChatService] artifacts field present but non-List shape: ") + chatStreamCompact(metaArtifacts);
    }
    if (chunk.value(QStringLiteral("artifacts")).isArray())
        qCDebug(lcChat).noquote() << QStringLiteral("[ChatService] artifacts at top-level (legacy shape): %1 item(s)").arg(chunk.value(QStringLiteral("artifacts")).toArray().size());

    const QString text = chunk.value(QStringLiteral("text")).toString();
    const qsizetype index = indexOfMessage(placeholderId);
    qCDebug(lcChat).noquote() << QStringLiteral("[ChatService] type:message received - aiIndex: %1, currentContent.isEmpty: %2, messageText.length: %3")
                      .arg(index)
                      .arg(index >= 0 && messages_.at(index).content.isEmpty() ? QStringLiteral("true") : QStringLiteral("false"))
                      .arg(text.size());
    if (index >= 0 && messages_.at(index).content.isEmpty() && !text.isEmpty()) {
        messages_[index].content = text;
        if (conversationId_)
            messages_[index].conversationId = *conversationId_;
        notify();
    }
    captureArtifacts(chunk, placeholderId);
}

void ChatService::captureArtifacts(const QJsonObject& chunk, const QString& placeholderId)
{
    const qsizetype index = indexOfMessage(placeholderId);
    if (index < 0)
        return;
    const QJsonObject metadata = chatStreamObject(chunk.value(QStringLiteral("metadata")));
    const QJsonValue receipts = metadata.value(QStringLiteral("executionReceipts"));
    if (receipts.isArray() && !receipts.toArray().isEmpty()) {
        QJsonObject meta = messages_[index].metadata.value_or(QJsonObject());
        meta.insert(QStringLiteral("executionReceipts"), receipts);
        messages_[index].metadata = meta;
    }
    const QJsonValue list = chunk.value(QStringLiteral("artifacts")).isArray() ? chunk.value(QStringLiteral("artifacts"))
                                                                              : metadata.value(QStringLiteral("artifacts"));
    QList<BoundArtifact> artifacts;
    QList<QJsonObject> raw;
    for (const QJsonValue& item : list.toArray()) {
        if (!item.isObject())
            continue;
        if (auto artifact = BoundArtifact::fromJson(item.toObject())) {
            artifacts.append(*artifact);
            raw.append(QJsonDocument::fromJson(artifact->toJson().toJson()).object());
        }
    }
    if (artifacts.isEmpty())
        return;
    QJsonObject meta = messages_[index].metadata.value_or(QJsonObject());
    QJsonArray merged = meta.value(QStringLiteral("artifacts")).toArray();
    QSet<QString> present;
    for (const QJsonValue& item : merged)
        present.insert(item.toObject().value(QStringLiteral("artifactId")).toString());
    for (qsizetype i = 0; i < artifacts.size(); ++i) {
        if (present.contains(artifacts.at(i).artifactId))
            continue;
        present.insert(artifacts.at(i).artifactId);
        merged.append(raw.at(i));
    }
    meta.insert(QStringLiteral("artifacts"), merged);
    messages_[index].metadata = meta;
    notify();

    QList<BoundArtifact> fresh;
    for (const BoundArtifact& artifact : artifacts) {
        if (seenArtifactIds_.contains(artifact.artifactId))
            continue;
        seenArtifactIds_.insert(artifact.artifactId);
        fresh.append(artifact);
    }
    if (!fresh.isEmpty())
        artifactsArrived_.setValue(fresh);
}

void ChatService::applyEntityChanged(const QJsonObject& chunk)
{
    const QJsonValue kind = chunk.value(QStringLiteral("entityKind"));
    const QJsonValue ids = chunk.value(QStringLiteral("entityIds"));
    if (!kind.isString() || !ids.isArray()) {
        qCDebug(lcChat).noquote() << QStringLiteral("[ChatService] Skipping malformed entity_changed: ") + chatStreamCompact(chunk);
        return;
    }
    QStringList idTexts;
    for (const QJsonValue& id : ids.toArray()) {
        if (id.isString())
            idTexts.append(id.toString());
    }
    const QString entityKind = kind.toString();
    qCDebug(lcChat).noquote() << QStringLiteral("[ChatService] entity_changed — kind: %1, ids: [%2]").arg(entityKind, idTexts.join(QStringLiteral(", ")));
    if (entityKind == QLatin1String("goal"))
        EntityRefreshBus::instance().notifyGoalsChanged();
    else if (entityKind == QLatin1String("source-adapter"))
        EntityRefreshBus::instance().notifySourceAdaptersChanged();
    else if (entityKind == QLatin1String("subject"))
        EntityRefreshBus::instance().notifySubjectsChanged();
    else
        qCDebug(lcChat).noquote() << QStringLiteral("[ChatService] entity_changed kind \"%1\" has no list-page subscriber yet — ignoring.").arg(entityKind);
}

void ChatService::applyInterrupt(const QJsonObject& chunk, const QString& placeholderId)
{
    const QJsonObject metadata = chatStreamObject(chunk.value(QStringLiteral("metadata")));
    const QJsonObject data = chatStreamObject(metadata.value(QStringLiteral("data")));
    QJsonObject result = metadata;
    const auto lacks = [&result](const QString& key) { return !chatStreamPresent(result.value(key)); };
    for (const char* key : { "payloadKind", "interruptId", "batchId", "headline", "proposalEffectedUserId",
                             "proposalEffectorUserId", "editRefused" }) {
        const QString name = QLatin1String(key);
        if (lacks(name) && data.value(name).isString())
            result.insert(name, data.value(name));
    }
    if (lacks(QStringLiteral("payload")) && chatStreamPresent(data.value(QStringLiteral("payload"))))
        result.insert(QStringLiteral("payload"), data.value(QStringLiteral("payload")));
    if (lacks(QStringLiteral("prerequisiteInterruptIds")) && data.value(QStringLiteral("prerequisiteInterruptIds")).isArray())
        result.insert(QStringLiteral("prerequisiteInterruptIds"), data.value(QStringLiteral("prerequisiteInterruptIds")));
    if (lacks(QStringLiteral("proposalIsActingOnBehalf")) && data.value(QStringLiteral("proposalIsActingOnBehalf")).isBool())
        result.insert(QStringLiteral("proposalIsActingOnBehalf"), data.value(QStringLiteral("proposalIsActingOnBehalf")));

    std::optional<QString> interruptId;
    if (result.value(QStringLiteral("interruptId")).isString())
        interruptId = result.value(QStringLiteral("interruptId")).toString();

    if (result.value(QStringLiteral("editRefused")).isString() && interruptId) {
        optimisticResolutions_.remove(*interruptId);
        messages_.removeIf([&](const Message& m) { return m.id != placeholderId && m.interruptId == interruptId; });
    }

    const qsizetype index = indexOfMessage(placeholderId);
    if (index >= 0) {
        const Message& placeholder = messages_.at(index);
        const QJsonValue segments = placeholder.meta(QStringLiteral("thinkingSegments"));
        if (segments.isArray() && !segments.toArray().isEmpty())
            result.insert(QStringLiteral("thinkingSegments"), segments);
        const QJsonValue duration = placeholder.meta(QStringLiteral("thinkingDuration"));
        if (chatStreamPresent(duration))
            result.insert(QStringLiteral("thinkingDuration"), duration);
        thinkingSegmentsByMessage_.remove(placeholderId);
    }

    const QDateTime now = localNow();
    Message interrupt;
    interrupt.id = nextLocalId(QStringLiteral("interrupt-"));
    interrupt.conversationId = conversationId_.value_or(QString());
    interrupt.content = chunk.value(QStringLiteral("text")).toString();
    interrupt.messageType = QStringLiteral("interrupt");
    interrupt.status = Status::ACTIVE;
    interrupt.direction = MessageDirection::INBOUND;
    interrupt.metadata = result;
    interrupt.interruptId = interruptId;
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

void ChatService::applyTurnFailed(const QJsonObject& metadata, const QString& placeholderId)
{
    const qsizetype index = indexOfMessage(placeholderId);
    if (index >= 0) {
        Message& placeholder = messages_[index];
        QString errorText = metadata.value(QStringLiteral("message")).toString().trimmed();
        if (errorText.isEmpty())
            errorText = QStringLiteral("Something went wrong. Please try again.");
        QJsonObject meta = placeholder.metadata.value_or(QJsonObject());
        meta.insert(QStringLiteral("turnFailed"), true);
        meta.insert(QStringLiteral("errorMessage"), errorText);
        placeholder.metadata = meta;
        if (placeholder.content.trimmed().isEmpty())
            placeholder.content = errorText;
        if (conversationId_)
            placeholder.conversationId = *conversationId_;
        placeholder.status = Status::ACTIVE;
    }
    clearWorkflowStatus();
    finishStreaming();
    notify();
}

// Reasoning timeline.

int ChatService::resolveRoundIndex(const QString& messageId, const QJsonObject& chunk, bool isTextChunk, bool stepSinceLast)
{
    const QJsonValue index = chatStreamObject(chunk.value(QStringLiteral("metadata"))).value(QStringLiteral("roundIndex"));
    if (index.isDouble()) {
        const int round = static_cast<int>(std::llround(index.toDouble()));
        roundIndexByMessage_.insert(messageId, round);
        return round;
    }
    const int remembered = roundIndexByMessage_.value(messageId, 0);
    const int round = isTextChunk && stepSinceLast ? remembered + 1 : remembered;
    roundIndexByMessage_.insert(messageId, round);
    return round;
}

void ChatService::appendReasoningStep(const QString& messageId, const QString& message, const QString& icon)
{
    const qsizetype index = indexOfMessage(messageId);
    if (index < 0)
        return;
    QJsonObject meta = messages_[index].metadata.value_or(QJsonObject());
    QJsonArray steps = meta.value(QStringLiteral("reasoningSteps")).toArray();
    steps.append(QJsonObject { { QStringLiteral("message"), message }, { QStringLiteral("icon"), icon } });
    meta.insert(QStringLiteral("reasoningSteps"), steps);
    messages_[index].metadata = meta;
    stepSinceLastReasoningChunk_.insert(messageId);
}

bool ChatService::consumeStepSinceLastReasoningChunk(const QString& messageId)
{
    return stepSinceLastReasoningChunk_.remove(messageId);
}

QJsonArray& ChatService::thinkingSegmentsList(const QString& messageId)
{
    auto it = thinkingSegmentsByMessage_.find(messageId);
    if (it == thinkingSegmentsByMessage_.end()) {
        QJsonArray segments;
        const qsizetype index = indexOfMessage(messageId);
        if (index >= 0)
            segments = messages_.at(index).meta(QStringLiteral("thinkingSegments")).toArray();
        it = thinkingSegmentsByMessage_.insert(messageId, segments);
    }
    return it.value();
}

qsizetype ChatService::ensureRoundSegmentIndex(QJsonArray& segments, int round)
{
    for (qsizetype i = 0; i < segments.size(); ++i) {
        const QJsonValue index = segments.at(i).toObject().value(QStringLiteral("roundIndex"));
        if (index.isDouble() && std::llround(index.toDouble()) == round)
            return i;
    }
    segments.append(QJsonObject { { QStringLiteral("roundIndex"), round },
                                  { QStringLiteral("reasoning"), QString() },
                                  { QStringLiteral("steps"), QJsonArray() } });
    return segments.size() - 1;
}

void ChatService::writeSegments(const QString& messageId)
{
    const qsizetype index = indexOfMessage(messageId);
    if (index < 0)
        return;
    QJsonObject meta = messages_[index].metadata.value_or(QJsonObject());
    meta.insert(QStringLiteral("thinkingSegments"), thinkingSegmentsList(messageId));
    messages_[index].metadata = meta;
}

void ChatService::appendThinkingSegmentStep(const QString& messageId, int round, const QJsonObject& step)
{
    if (indexOfMessage(messageId) < 0)
        return;
    QJsonArray& segments = thinkingSegmentsList(messageId);
    const qsizetype position = ensureRoundSegmentIndex(segments, round);
    QJsonObject segment = segments.at(position).toObject();
    QJsonArray steps = segment.value(QStringLiteral("steps")).toArray();
    steps.append(step);
    segment.insert(QStringLiteral("steps"), steps);
    segments[position] = segment;
    writeSegments(messageId);
    notify();
}

void ChatService::applyThinking(const QJsonObject& chunk, const QString& placeholderId)
{
    const QJsonObject metadata = chatStreamObject(chunk.value(QStringLiteral("metadata")));
    const QJsonObject data = chatStreamObject(metadata.value(QStringLiteral("data")));
    const QString message = chatStreamText(chunk.value(QStringLiteral("text")))
                                .value_or(chatStreamText(metadata.value(QStringLiteral("message"))).value_or(QStringLiteral("Thinking...")));
    const QString icon = chatStreamText(data.value(QStringLiteral("icon")))
                             .value_or(chatStreamText(metadata.value(QStringLiteral("icon"))).value_or(QStringLiteral("thinking")));
    appendReasoningStep(placeholderId, message, icon);
    const int round = resolveRoundIndex(placeholderId, chunk, false, false);
    appendThinkingSegmentStep(placeholderId, round,
                              QJsonObject { { QStringLiteral("type"), QStringLiteral("thinking") },
                                            { QStringLiteral("message"), message },
                                            { QStringLiteral("icon"), icon },
                                            { QStringLiteral("timestamp"), localNow().toString(Qt::ISODateWithMs) } });
    setWorkflowStatus(message);
}

void ChatService::applyStatus(const QJsonObject& chunk, const QString& placeholderId)
{
    const QJsonObject metadata = chatStreamObject(chunk.value(QStringLiteral("metadata")));
    const QJsonObject data = chatStreamObject(metadata.value(QStringLiteral("data")));
    if (const auto message = chatStreamText(metadata.value(QStringLiteral("message")))) {
        const QString icon = chatStreamText(data.value(QStringLiteral("icon")))
                                 .value_or(chatStreamText(metadata.value(QStringLiteral("icon"))).value_or(QStringLiteral("settings")));
        appendReasoningStep(placeholderId, *message, icon);
        const int round = resolveRoundIndex(placeholderId, chunk, false, false);
        appendThinkingSegmentStep(placeholderId, round,
                                  QJsonObject { { QStringLiteral("type"), QStringLiteral("status") },
                                                { QStringLiteral("message"), *message },
                                                { QStringLiteral("icon"), icon },
                                                { QStringLiteral("timestamp"), localNow().toString(Qt::ISODateWithMs) } });
    }
    const QJsonValue duration = data.value(QStringLiteral("thinkingDuration"));
    const qsizetype index = indexOfMessage(placeholderId);
    if (duration.isDouble() && index >= 0) {
        QJsonObject meta = messages_[index].metadata.value_or(QJsonObject());
        meta.insert(QStringLiteral("thinkingDuration"), static_cast<qint64>(std::llround(duration.toDouble())));
        messages_[index].metadata = meta;
    }
}

void ChatService::applyToolExecution(const QJsonObject& chunk, const QString& placeholderId)
{
    const QJsonObject metadata = chatStreamObject(chunk.value(QStringLiteral("metadata")));
    const QJsonObject data = chatStreamObject(metadata.value(QStringLiteral("data")));
    const QString toolName = chatStreamText(data.value(QStringLiteral("toolName")))
                                 .value_or(chatStreamText(metadata.value(QStringLiteral("toolName"))).value_or(QStringLiteral("tool")));
    const QString message = chatStreamText(chunk.value(QStringLiteral("text")))
                                .value_or(chatStreamText(metadata.value(QStringLiteral("message"))).value_or(QStringLiteral("Working on ") + toolName));
    const QString icon = chatStreamText(data.value(QStringLiteral("icon")))
                             .value_or(chatStreamText(metadata.value(QStringLiteral("icon"))).value_or(QStringLiteral("settings")));
    const QString toolCallId = chatStreamText(metadata.value(QStringLiteral("toolCallId")))
                                   .value_or(chatStreamText(data.value(QStringLiteral("toolCallId"))).value_or(QString()));
    const QString argsDigest = chatStreamText(metadata.value(QStringLiteral("argsDigest")))
                                   .value_or(chatStreamText(data.value(QStringLiteral("argsDigest"))).value_or(QString()));

    appendReasoningStep(placeholderId, message, icon);
    if (!toolCallId.isEmpty()) {
        // The flat entry carries the call id so that its result reaches it too.
        const qsizetype index = indexOfMessage(placeholderId);
        if (index >= 0) {
            QJsonObject meta = *messages_[index].metadata;
            QJsonArray steps = meta.value(QStringLiteral("reasoningSteps")).toArray();
            QJsonObject last = steps.last().toObject();
            last.insert(QStringLiteral("toolCallId"), toolCallId);
            steps[steps.size() - 1] = last;
            meta.insert(QStringLiteral("reasoningSteps"), steps);
            messages_[index].metadata = meta;
        }
    }
    const int round = resolveRoundIndex(placeholderId, chunk, false, false);
    QJsonObject step { { QStringLiteral("type"), QStringLiteral("tool_execution") },
                       { QStringLiteral("message"), message },
                       { QStringLiteral("icon"), icon },
                       { QStringLiteral("toolName"), toolName },
                       { QStringLiteral("status"), QStringLiteral("executing") },
                       { QStringLiteral("timestamp"), localNow().toString(Qt::ISODateWithMs) } };
    if (!toolCallId.isEmpty())
        step.insert(QStringLiteral("toolCallId"), toolCallId);
    if (!argsDigest.isEmpty())
        step.insert(QStringLiteral("argsDigest"), argsDigest);
    appendThinkingSegmentStep(placeholderId, round, step);
    setWorkflowStatus(message);
    if (toolName == QLatin1String("create_artifact") || toolName == QLatin1String("generate_image")
        || toolName == QLatin1String("edit_image"))
        maybeEmitArtifactPreOpen(data, metadata);
}

void ChatService::applyToolProgress(const QJsonObject& chunk, const QString& placeholderId)
{
    const QJsonObject metadata = chatStreamObject(chunk.value(QStringLiteral("metadata")));
    const QJsonObject data = chatStreamObject(metadata.value(QStringLiteral("data")));
    const QJsonValue stage = data.value(QStringLiteral("stage"));
    const auto address = chatStreamText(data.value(QStringLiteral("url")));
    const auto domain = chatStreamText(data.value(QStringLiteral("source_domain")));
    const auto target = chatStreamText(data.value(QStringLiteral("target")));
    const qsizetype index = indexOfMessage(placeholderId);
    if (!chatStreamPresent(stage) || (!address && !domain && !target) || index < 0)
        return;
    const QString tool = chatStreamText(data.value(QStringLiteral("tool"))).value_or(QStringLiteral("tool"));
    QJsonObject source;
    source.insert(QStringLiteral("key"), address ? *address : tool + QLatin1Char(':') + (domain ? *domain : *target));
    source.insert(QStringLiteral("label"), domain ? *domain : target ? *target : domainFromUrl(*address));
    source.insert(QStringLiteral("state"), stage);
    if (address)
        source.insert(QStringLiteral("url"), *address);
    for (const char* key : { "title", "reason", "message" }) {
        const QJsonValue value = data.value(QLatin1String(key));
        if (chatStreamPresent(value))
            source.insert(QLatin1String(key), value.isString() ? value.toString() : chatStreamCompact(value));
    }
    const QJsonValue timestamp = data.value(QStringLiteral("timestamp"));
    if (chatStreamPresent(timestamp))
        source.insert(QStringLiteral("ts"), timestamp.isString() ? timestamp.toString() : chatStreamCompact(timestamp));

    QJsonObject meta = messages_[index].metadata.value_or(QJsonObject());
    QJsonArray sources = meta.value(QStringLiteral("toolProgressSources")).toArray();
    chatStreamMergeSource(sources, source);
    meta.insert(QStringLiteral("toolProgressSources"), sources);
    messages_[index].metadata = meta;
    notify();

    const auto callId = chatStreamText(data.value(QStringLiteral("toolCallId")))
                            ? chatStreamText(data.value(QStringLiteral("toolCallId")))
                            : chatStreamText(metadata.value(QStringLiteral("toolCallId")));
    if (callId)
        attachProgressToStep(placeholderId, *callId, source);
}

void ChatService::applyToolResult(const QJsonObject& chunk, const QString& placeholderId)
{
    const QJsonObject metadata = chatStreamObject(chunk.value(QStringLiteral("metadata")));
    const auto callId = chatStreamText(metadata.value(QStringLiteral("toolCallId")));
    if (!callId) {
        qCDebug(lcChat).noquote() << QStringLiteral("[ChatService] tool_result missing toolCallId — dropping: ") + chatStreamCompact(chunk);
        return;
    }
    const QString status = chatStreamText(metadata.value(QStringLiteral("status"))).value_or(QStringLiteral("ok"));
    std::optional<qint64> duration;
    if (metadata.value(QStringLiteral("durationMs")).isDouble())
        duration = std::llround(metadata.value(QStringLiteral("durationMs")).toDouble());
    std::optional<QString> digest;
    if (metadata.value(QStringLiteral("resultDigest")).isString())
        digest = metadata.value(QStringLiteral("resultDigest")).toString();
    mergeToolResult(placeholderId, duration, digest, status, *callId);
}

void ChatService::mergeToolResult(const QString& messageId, std::optional<qint64> durationMs,
                                  const std::optional<QString>& resultDigest, const QString& status,
                                  const QString& toolCallId)
{
    const qsizetype index = indexOfMessage(messageId);
    bool matched = false;
    const auto apply = [&](QJsonArray& steps) {
        for (qsizetype i = 0; i < steps.size(); ++i) {
            QJsonObject step = steps.at(i).toObject();
            if (step.value(QStringLiteral("toolCallId")) != QJsonValue(toolCallId))
                continue;
            step.insert(QStringLiteral("status"), status);
            if (durationMs)
                step.insert(QStringLiteral("durationMs"), *durationMs);
            if (resultDigest)
                step.insert(QStringLiteral("resultDigest"), *resultDigest);
            steps[i] = step;
            matched = true;
        }
    };
    if (index >= 0) {
        QJsonArray& segments = thinkingSegmentsList(messageId);
        for (qsizetype i = 0; i < segments.size(); ++i) {
            QJsonObject segment = segments.at(i).toObject();
            QJsonArray steps = segment.value(QStringLiteral("steps")).toArray();
            apply(steps);
            segment.insert(QStringLiteral("steps"), steps);
            segments[i] = segment;
        }
        QJsonObject meta = messages_[index].metadata.value_or(QJsonObject());
        QJsonArray flat = meta.value(QStringLiteral("reasoningSteps")).toArray();
        apply(flat);
        if (matched) {
            meta.insert(QStringLiteral("reasoningSteps"), flat);
            meta.insert(QStringLiteral("thinkingSegments"), segments);
            messages_[index].metadata = meta;
            notify();
            return;
        }
    }
    qCDebug(lcChat).noquote() << QStringLiteral("[ChatService] tool_result: no matching step for toolCallId=%1 — dropping").arg(toolCallId);
}

void ChatService::attachProgressToStep(const QString& messageId, const QString& toolCallId, const QJsonObject& source)
{
    if (indexOfMessage(messageId) < 0)
        return;
    QJsonArray& segments = thinkingSegmentsList(messageId);
    bool matched = false;
    for (qsizetype i = 0; i < segments.size(); ++i) {
        QJsonObject segment = segments.at(i).toObject();
        QJsonArray steps = segment.value(QStringLiteral("steps")).toArray();
        bool changed = false;
        for (qsizetype j = 0; j < steps.size(); ++j) {
            QJsonObject step = steps.at(j).toObject();
            if (step.value(QStringLiteral("toolCallId")) != QJsonValue(toolCallId))
                continue;
            QJsonArray sources = step.value(QStringLiteral("progressSources")).toArray();
            chatStreamMergeSource(sources, source);
            step.insert(QStringLiteral("progressSources"), sources);
            steps[j] = step;
            changed = true;
        }
        if (changed) {
            segment.insert(QStringLiteral("steps"), steps);
            segments[i] = segment;
            matched = true;
        }
    }
    if (!matched)
        return;
    writeSegments(messageId);
    notify();
}

void ChatService::applyReasoningText(const QJsonObject& chunk, const QString& placeholderId, bool reasoningToken)
{
    const QJsonObject metadata = chatStreamObject(chunk.value(QStringLiteral("metadata")));
    const QString text = chunk.value(QStringLiteral("text")).toString();
    const bool segmentBoundary = !reasoningToken && metadata.value(QStringLiteral("segmentBoundary")) == QJsonValue(true);
    const bool stepSinceLast = consumeStepSinceLastReasoningChunk(placeholderId);
    const int round = resolveRoundIndex(placeholderId, chunk, true, stepSinceLast || segmentBoundary);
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
    QJsonArray& segments = thinkingSegmentsList(messageId);
    const qsizetype position = ensureRoundSegmentIndex(segments, round);
    QJsonObject segment = segments.at(position).toObject();
    segment.insert(QStringLiteral("reasoning"),
                   joinReasoningChunk(segment.value(QStringLiteral("reasoning")).toString(), text, directConcat));
    segments[position] = segment;
    writeSegments(messageId);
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

QString ChatService::domainFromUrl(const QString& address)
{
    const QUrl parsed(address, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.host().isEmpty())
        return address;
    QString host = parsed.host();
    if (host.startsWith(QLatin1String("www.")))
        host.remove(0, 4);
    return host;
}

void ChatService::maybeEmitArtifactPreOpen(const QJsonObject& data, const QJsonObject& metadata)
{
    const QJsonValue status = chatStreamPresent(data.value(QStringLiteral("status"))) ? data.value(QStringLiteral("status"))
                                                                                      : metadata.value(QStringLiteral("status"));
    if (chatStreamPresent(status) && status != QJsonValue(QStringLiteral("executing")))
        return;
    const QJsonObject args = chatStreamObject(data.value(QStringLiteral("args")));
    const auto fileName = chatStreamText(args.value(QStringLiteral("fileName")));
    const auto kind = chatStreamText(args.value(QStringLiteral("kind")));
    if (!fileName || !kind || preOpenedFileNames_.contains(*fileName))
        return;
    preOpenedFileNames_.insert(*fileName);
    std::optional<QString> summary;
    if (args.value(QStringLiteral("summary")).isString())
        summary = args.value(QStringLiteral("summary")).toString();
    artifactPreOpen_.setValue(ArtifactPreOpenSignal { *fileName, *kind, summary });
    qCDebug(lcChat).noquote() << QStringLiteral("[ChatService] artifact pre-open: fileName=%1 kind=%2 summary=%3")
                      .arg(*fileName, *kind, summary ? QStringLiteral("<set>") : QStringLiteral("<none>"));
}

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
