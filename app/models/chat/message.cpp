#include "models/chat/message.h"

#include "utils/json_read.h"

#include <QRegularExpression>

#include <array>
#include <cmath>

namespace {

// Writes a held time: UTC with "Z" when it was read with a zone, local wall time otherwise.
QString messageWriteTime(const QDateTime& time)
{
    return BoundArtifact::writeTime(time);
}

QList<QJsonObject> messageMapsOf(const QJsonValue& value)
{
    QList<QJsonObject> maps;
    if (!value.isArray())
        return maps;
    for (const QJsonValue& element : value.toArray()) {
        if (element.isObject())
            maps.append(element.toObject());
    }
    return maps;
}

} // namespace

std::optional<ThinkingStep> ThinkingStep::fromJson(const QJsonObject& json, QString* error)
{
    StrictJsonReader r(json, QStringLiteral("step"));
    ThinkingStep step;
    if (auto type = r.optString(u"type"))
        step.type = *type;
    step.message = r.optString(u"message").value_or(QString());
    step.toolName = r.optString(u"toolName");
    step.icon = r.optString(u"icon");
    step.toolCallId = r.optString(u"toolCallId");
    step.argsDigest = r.optString(u"argsDigest");
    step.resultDigest = r.optString(u"resultDigest");
    step.status = r.optString(u"status");
    const QJsonValue duration = json.value(QStringLiteral("durationMs"));
    if (duration.isDouble())
        step.durationMs = qRound64(duration.toDouble());
    step.progressSources = messageMapsOf(json.value(QStringLiteral("progressSources")));
    if (!r.ok()) {
        if (error)
            *error = r.error();
        return std::nullopt;
    }
    return step;
}

std::optional<QString> Message::deriveReasoning(const std::optional<QJsonObject>& metadata, const QJsonValue& topLevel)
{
    if (metadata) {
        QStringList texts;
        for (const QJsonObject& segment : messageMapsOf(metadata->value(QStringLiteral("thinkingSegments")))) {
            const QJsonValue reasoning = segment.value(QStringLiteral("reasoning"));
            if (reasoning.isString() && !reasoning.toString().trimmed().isEmpty())
                texts.append(reasoning.toString());
        }
        if (!texts.isEmpty())
            return texts.join(QStringLiteral("\n\n"));
    }
    if (topLevel.isString())
        return topLevel.toString();
    return std::nullopt;
}

std::optional<Message> Message::fromJson(const QJsonObject& json, QString* error)
{
    StrictJsonReader r(json, QStringLiteral("message"));
    Message m;
    m.id = r.optString(u"id").value_or(QString());
    m.conversationId = r.optString(u"conversationId").value_or(QString());
    m.content = r.optString(u"content").value_or(QString());

    const std::optional<QString> typeText = r.optString(u"type");
    m.type = typeText ? fromWire<MessageType>(*typeText).value_or(MessageType::TEXT) : MessageType::TEXT;
    if (typeText)
        m.messageType = typeText;
    else if (json.value(QStringLiteral("messageType")).isString())
        m.messageType = json.value(QStringLiteral("messageType")).toString();

    const QJsonValue recordRole = json.value(QStringLiteral("role"));
    if (recordRole.isString())
        m.recordRole = recordRole.toString();
    if (auto direction = r.optString(u"direction")) {
        m.direction = fromWire<MessageDirection>(*direction).value_or(MessageDirection::OUTBOUND);
    } else {
        const QJsonValue role = json.value(QStringLiteral("role"));
        if (!role.isNull() && !role.isUndefined())
            m.direction = role == QJsonValue(QStringLiteral("user")) ? MessageDirection::OUTBOUND
                                                                     : MessageDirection::INBOUND;
    }

    const QJsonValue rawMetadata = json.value(QStringLiteral("metadata"));
    const QJsonValue topArtifacts = json.value(QStringLiteral("artifacts"));
    if (topArtifacts.isArray() && !topArtifacts.toArray().isEmpty()) {
        QJsonObject merged = rawMetadata.isObject() ? rawMetadata.toObject() : QJsonObject();
        QJsonArray artifacts;
        for (const QJsonValue& element : topArtifacts.toArray()) {
            if (element.isObject())
                artifacts.append(element);
        }
        merged.insert(QStringLiteral("artifacts"), artifacts);
        m.metadata = merged;
    } else if (rawMetadata.isObject()) {
        m.metadata = rawMetadata.toObject();
    }

    if (auto status = r.optString(u"status"))
        m.status = fromWire<Status>(*status).value_or(Status::ACTIVE);

    const QDateTime now = QDateTime::currentDateTime();
    for (auto [key, target] : { std::pair { u"createdAt", &m.createdAt }, std::pair { u"updatedAt", &m.updatedAt } }) {
        *target = now;
        if (auto text = r.optString(key)) {
            if (auto parsed = BoundArtifact::parseTime(*text))
                *target = *parsed;
            else
                r.fail(QStringLiteral("message.%1: not an ISO-8601 time").arg(QStringView(key)));
        }
    }

    if (m.metadata) {
        StrictJsonReader metadataReader(*m.metadata, QStringLiteral("message.metadata"));
        m.interruptId = metadataReader.optString(u"interruptId");
        r.adopt(metadataReader);
    }
    m.reasoning = deriveReasoning(m.metadata, json.value(QStringLiteral("reasoning")));

    if (auto attachments = r.optArray(u"attachments")) {
        QList<Attachment> list;
        for (qsizetype i = 0; i < attachments->size(); ++i) {
            QString attachmentError;
            const auto attachment = Attachment::fromJson(attachments->at(i).toObject(), &attachmentError);
            if (!attachment) {
                r.fail(QStringLiteral("message.attachments[%1]: %2").arg(i).arg(attachmentError));
                break;
            }
            list.append(*attachment);
        }
        m.attachments = list;
    }
    m.sentBy = r.optString(u"sentBy");
    m.senderName = r.optString(u"senderName");

    if (!r.ok()) {
        if (error)
            *error = r.error();
        return std::nullopt;
    }
    return m;
}

OrderedJsonObject Message::toJson() const
{
    OrderedJsonObject json {
        { QStringLiteral("id"), id },
        { QStringLiteral("conversationId"), conversationId },
        { QStringLiteral("content"), content },
        { QStringLiteral("type"), toWire(type) },
        { QStringLiteral("direction"), toWire(direction) },
    };
    json.insert(QStringLiteral("metadata"), metadata ? OrderedJsonValue(*metadata) : OrderedJsonValue(nullptr));
    json.insert(QStringLiteral("status"), toWire(status));
    json.insert(QStringLiteral("createdAt"), messageWriteTime(createdAt));
    json.insert(QStringLiteral("updatedAt"), messageWriteTime(updatedAt));
    json.insert(QStringLiteral("messageType"), messageType ? OrderedJsonValue(*messageType) : OrderedJsonValue(nullptr));
    json.insert(QStringLiteral("interruptId"), interruptId ? OrderedJsonValue(*interruptId) : OrderedJsonValue(nullptr));
    json.insertIf(QStringLiteral("reasoning"), reasoning);
    if (attachments) {
        OrderedJsonArray list;
        for (const Attachment& attachment : *attachments)
            list.append(attachment.toJson());
        json.insert(QStringLiteral("attachments"), list);
    }
    json.insertIf(QStringLiteral("sentBy"), sentBy);
    json.insertIf(QStringLiteral("senderName"), senderName);
    json.insertIf(QStringLiteral("role"), recordRole);
    return json;
}

Message Message::copyWith(const Changes& changes) const
{
    Message copy = *this;
    if (changes.content)
        copy.content = *changes.content;
    if (changes.conversationId)
        copy.conversationId = *changes.conversationId;
    if (changes.id)
        copy.id = *changes.id;
    if (changes.interruptId)
        copy.interruptId = changes.interruptId;
    if (changes.messageType)
        copy.messageType = changes.messageType;
    if (changes.metadata)
        copy.metadata = changes.metadata;
    if (changes.reasoning)
        copy.reasoning = changes.reasoning;
    if (changes.status)
        copy.status = *changes.status;
    if (changes.updatedAt)
        copy.updatedAt = *changes.updatedAt;
    return copy;
}

QJsonValue Message::meta(const QString& key) const
{
    return metadata ? metadata->value(key) : QJsonValue(QJsonValue::Undefined);
}

QString Message::role() const
{
    const QJsonValue role = meta(QStringLiteral("role"));
    if (role.isString())
        return role.toString();
    if (recordRole)
        return *recordRole;
    return direction == MessageDirection::OUTBOUND ? QStringLiteral("user") : QStringLiteral("assistant");
}

bool Message::isInterrupt() const { return messageType == QStringLiteral("interrupt"); }

bool Message::isPendingInterrupt() const
{
    if (!isInterrupt() || meta(QStringLiteral("retrying")) == QJsonValue(true))
        return false;
    const QJsonValue status = meta(QStringLiteral("interruptStatus"));
    return status.isUndefined() || status.isNull() || status == QJsonValue(QStringLiteral("PENDING"));
}

bool Message::isProgress() const
{
    return messageType == QStringLiteral("progress") || meta(QStringLiteral("type")) == QJsonValue(QStringLiteral("progress"));
}

bool Message::isMultiItemInterrupt() const { return isInterrupt() && !multiItemHitlItems().isEmpty(); }

QList<QJsonObject> Message::multiItemHitlItems() const { return messageMapsOf(meta(QStringLiteral("items"))); }

std::optional<QJsonObject> Message::multiItemMandateContext() const
{
    const QJsonValue value = meta(QStringLiteral("mandateContext"));
    return value.isObject() ? std::optional(value.toObject()) : std::nullopt;
}

std::optional<QString> Message::multiItemHeader() const
{
    const QJsonValue value = meta(QStringLiteral("header"));
    return value.isString() ? std::optional(value.toString()) : std::nullopt;
}

QStringList Message::suggestedPrompts() const
{
    QStringList prompts;
    for (const QJsonValue& element : meta(QStringLiteral("suggestedPrompts")).toArray()) {
        if (element.isString() && !element.toString().trimmed().isEmpty())
            prompts.append(element.toString());
    }
    return prompts;
}

QList<QJsonObject> Message::toolProgressSources() const
{
    return messageMapsOf(meta(QStringLiteral("toolProgressSources")));
}

std::optional<QList<ExecutionReceipt>> Message::executionReceipts() const
{
    return ExecutionReceipt::parseList(meta(QStringLiteral("executionReceipts")));
}

QList<BoundArtifact> Message::artifacts() const
{
    QList<BoundArtifact> list;
    for (const QJsonObject& map : messageMapsOf(meta(QStringLiteral("artifacts")))) {
        if (auto artifact = BoundArtifact::fromJson(map))
            list.append(*artifact);
    }
    return list;
}

std::optional<qint64> Message::thinkingDuration() const
{
    const QJsonValue value = meta(QStringLiteral("thinkingDuration"));
    if (!value.isDouble())
        return std::nullopt;
    if (auto whole = json::wholeNumber(value))
        return whole;
    return qRound64(value.toDouble());
}

std::optional<QString> Message::thinkingDurationLabel() const
{
    const auto duration = thinkingDuration();
    if (!duration)
        return std::nullopt;
    // Halves round away from zero.
    const qint64 seconds = static_cast<qint64>(std::round(static_cast<double>(*duration) / 1000.0));
    if (seconds < 60)
        return QStringLiteral("Thought for %1s").arg(seconds);
    const qint64 minutes = seconds / 60;
    const qint64 rest = seconds % 60;
    if (rest == 0)
        return QStringLiteral("Thought for %1m").arg(minutes);
    return QStringLiteral("Thought for %1m %2s").arg(minutes).arg(rest);
}

QString Message::humanizeToolName(const QString& name)
{
    if (name.isEmpty())
        return name;
    QStringList parts = name.split(QLatin1Char('_'));
    QString first = parts.takeFirst();
    if (!first.isEmpty())
        first[0] = first[0].toUpper();
    if (parts.isEmpty())
        return first;
    return first + QLatin1Char(' ') + parts.join(QLatin1Char(' '));
}

QString Message::iconForTool(const QString& name)
{
    static const std::array<std::pair<const char*, const char*>, 12> kToolIcons { {
        { "search", "search" },
        { "news", "news" },
        { "social", "social" },
        { "twitter", "social" },
        { "calendar", "calendar" },
        { "event", "calendar" },
        { "contact", "contact" },
        { "task", "task" },
        { "post", "post" },
        { "broadcast", "post" },
        { "analytic", "analytics" },
        { "stat", "analytics" },
    } };
    const QString lower = name.toLower();
    for (const auto& [part, icon] : kToolIcons) {
        if (lower.contains(QLatin1String(part)))
            return QLatin1String(icon);
    }
    return QStringLiteral("settings");
}

QList<QJsonObject> Message::reasoningSteps() const
{
    QList<QJsonObject> steps;
    for (const QJsonObject& segment : messageMapsOf(meta(QStringLiteral("thinkingSegments")))) {
        for (const QJsonObject& step : messageMapsOf(segment.value(QStringLiteral("steps")))) {
            if (step.value(QStringLiteral("message")).isString())
                steps.append(step);
        }
    }
    if (!steps.isEmpty())
        return steps;
    steps = messageMapsOf(meta(QStringLiteral("reasoningSteps")));
    if (!steps.isEmpty())
        return steps;
    for (const QJsonObject& call : messageMapsOf(meta(QStringLiteral("toolCalls")))) {
        const QString tool = call.value(QStringLiteral("tool")).toString();
        steps.append(QJsonObject { { QStringLiteral("message"), humanizeToolName(tool) },
                                   { QStringLiteral("icon"), iconForTool(tool) } });
    }
    return steps;
}

QList<ThinkingRound> Message::thinkingRounds() const
{
    QList<ThinkingRound> rounds;
    for (const QJsonObject& segment : messageMapsOf(meta(QStringLiteral("thinkingSegments")))) {
        ThinkingRound round;
        const QJsonValue index = segment.value(QStringLiteral("roundIndex"));
        round.roundIndex = index.isDouble() ? qRound64(index.toDouble()) : rounds.size();
        const QJsonValue reasoningText = segment.value(QStringLiteral("reasoning"));
        if (reasoningText.isString() && !reasoningText.toString().trimmed().isEmpty())
            round.reasoning = reasoningText.toString();
        for (const QJsonObject& step : messageMapsOf(segment.value(QStringLiteral("steps")))) {
            if (!step.value(QStringLiteral("message")).isString())
                continue;
            if (auto parsed = ThinkingStep::fromJson(step))
                round.steps.append(*parsed);
        }
        rounds.append(round);
    }
    if (!rounds.isEmpty()) {
        std::stable_sort(rounds.begin(), rounds.end(),
                         [](const ThinkingRound& a, const ThinkingRound& b) { return a.roundIndex < b.roundIndex; });
        return rounds;
    }
    ThinkingRound round;
    for (const QJsonObject& step : reasoningSteps()) {
        ThinkingStep converted;
        converted.type = step.value(QStringLiteral("type")).toString(QStringLiteral("thinking"));
        converted.message = step.value(QStringLiteral("message")).toString();
        if (step.value(QStringLiteral("icon")).isString())
            converted.icon = step.value(QStringLiteral("icon")).toString();
        if (step.value(QStringLiteral("toolName")).isString())
            converted.toolName = step.value(QStringLiteral("toolName")).toString();
        round.steps.append(converted);
    }
    if (reasoning && !reasoning->trimmed().isEmpty())
        round.reasoning = reasoning;
    if (!round.reasoning && round.steps.isEmpty())
        return {};
    return { round };
}
