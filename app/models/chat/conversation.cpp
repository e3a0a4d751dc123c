#include "models/chat/conversation.h"

#include "utils/json_read.h"

#include <array>

namespace {

std::optional<QString> conversationNonEmptyText(const QJsonValue& value)
{
    if (value.isString() && !value.toString().isEmpty())
        return value.toString();
    return std::nullopt;
}

} // namespace

SetupSessionContext SetupSessionContext::fromMetadata(const QJsonObject& metadata)
{
    SetupSessionContext context;
    const QJsonValue kind = metadata.value(QStringLiteral("kind"));
    if (!kind.isUndefined() && !kind.isNull())
        context.kind = kind.toString();
    context.originHint = conversationNonEmptyText(metadata.value(QStringLiteral("originHint")));
    const QJsonValue inner = metadata.value(QStringLiteral("context"));
    if (inner.isObject())
        context.goalName = conversationNonEmptyText(inner.toObject().value(QStringLiteral("goalName")));
    return context;
}

QString SetupSessionContext::kindLabel() const
{
    if (kind.isEmpty())
        return QStringLiteral("Setup");
    return kind.left(1).toUpper() + kind.mid(1);
}

QString SetupSessionContext::originLabel() const
{
    if (originHint == QLatin1String("new"))
        return QStringLiteral("New");
    if (originHint == QLatin1String("edit"))
        return QStringLiteral("Edit");
    if (originHint == QLatin1String("dashboard-typed"))
        return QStringLiteral("From dashboard");
    return QStringLiteral("Setup");
}

std::optional<Conversation> Conversation::fromJson(const QJsonObject& json, QString* error)
{
    StrictJsonReader r(json, QStringLiteral("conversation"));
    Conversation c;
    c.id = r.optString(u"id").value_or(QString());
    c.userId = r.optString(u"userId").value_or(QString());
    c.title = r.optString(u"title").value_or(QString());
    if (auto source = r.optString(u"source"))
        c.source = fromWire<ConversationSource>(*source).value_or(ConversationSource::OTHERS);
    c.sourceUrl = r.optString(u"sourceUrl");
    c.sourceId = r.optString(u"sourceId");
    if (auto status = r.optString(u"status"))
        c.status = fromWire<Status>(*status).value_or(Status::ACTIVE);
    const QDateTime now = QDateTime::currentDateTime();
    c.createdAt = now;
    c.updatedAt = now;
    for (auto [key, target] : { std::pair { u"createdAt", &c.createdAt }, std::pair { u"updatedAt", &c.updatedAt } }) {
        if (auto text = r.optString(key)) {
            if (auto parsed = BoundArtifact::parseTime(*text))
                *target = *parsed;
            else
                r.fail(QStringLiteral("conversation.%1: not an ISO-8601 time").arg(QStringView(key)));
        }
    }
    if (auto messages = r.optArray(u"messages")) {
        QList<Message> list;
        list.reserve(messages->size());
        for (qsizetype i = 0; i < messages->size() && r.ok(); ++i) {
            QString messageError;
            const auto message = Message::fromJson(messages->at(i).toObject(), &messageError);
            if (!message)
                r.fail(QStringLiteral("conversation.messages[%1]: %2").arg(i).arg(messageError));
            else
                list.append(*message);
        }
        c.messages = list;
    }
    c.totalMessages = r.optInt64(u"totalMessages");
    c.page = r.optInt64(u"page");
    c.limit = r.optInt64(u"limit");
    const QJsonValue open = json.value(QStringLiteral("openArtifacts"));
    if (open.isArray()) {
        QString artifactError;
        if (auto artifacts = BoundArtifact::listFromJson(open.toArray(), &artifactError))
            c.openArtifacts = *artifacts;
        else
            r.fail(artifactError);
    }
    const QJsonValue metadata = json.value(QStringLiteral("metadata"));
    if (metadata.isObject())
        c.metadata = metadata.toObject();
    if (json.value(QStringLiteral("draftEntityType")).isString())
        c.draftEntityType = json.value(QStringLiteral("draftEntityType")).toString();
    if (json.value(QStringLiteral("draftEntityId")).isString())
        c.draftEntityId = json.value(QStringLiteral("draftEntityId")).toString();
    if (!r.ok()) {
        if (error)
            *error = r.error();
        return std::nullopt;
    }
    return c;
}

OrderedJsonObject Conversation::toJson() const
{
    const auto nullable = [](const std::optional<QString>& text) {
        return text ? OrderedJsonValue(*text) : OrderedJsonValue(nullptr);
    };
    OrderedJsonObject json {
        { QStringLiteral("id"), id },
        { QStringLiteral("userId"), userId },
        { QStringLiteral("title"), title },
        { QStringLiteral("source"), toWire(source) },
    };
    json.insert(QStringLiteral("sourceUrl"), nullable(sourceUrl));
    json.insert(QStringLiteral("sourceId"), nullable(sourceId));
    json.insert(QStringLiteral("status"), toWire(status));
    json.insert(QStringLiteral("createdAt"), BoundArtifact::writeTime(createdAt));
    json.insert(QStringLiteral("updatedAt"), BoundArtifact::writeTime(updatedAt));
    if (messages) {
        OrderedJsonArray list;
        for (const Message& message : *messages)
            list.append(message.toJson());
        json.insert(QStringLiteral("messages"), list);
    } else {
        json.insert(QStringLiteral("messages"), nullptr);
    }
    json.insertIf(QStringLiteral("totalMessages"), totalMessages);
    json.insertIf(QStringLiteral("page"), page);
    json.insertIf(QStringLiteral("limit"), limit);
    if (!openArtifacts.isEmpty()) {
        OrderedJsonArray list;
        for (const BoundArtifact& artifact : openArtifacts)
            list.append(artifact.toJson());
        json.insert(QStringLiteral("openArtifacts"), list);
    }
    json.insertIf(QStringLiteral("metadata"), metadata);
    json.insertIf(QStringLiteral("draftEntityType"), draftEntityType);
    json.insertIf(QStringLiteral("draftEntityId"), draftEntityId);
    return json;
}

std::optional<ScreenSnapshot> Conversation::screenSnapshot() const
{
    if (!metadata)
        return std::nullopt;
    const QJsonValue value = metadata->value(QStringLiteral("screenSnapshot"));
    if (!value.isObject())
        return std::nullopt;
    return ScreenSnapshot::fromJson(value.toObject());
}

std::optional<SetupSessionContext> Conversation::setupSessionContext() const
{
    const bool setupSession = source == ConversationSource::SETUP_SESSION
        || (draftEntityType == QStringLiteral("setup-run") && draftEntityId.has_value());
    if (!setupSession || !metadata)
        return std::nullopt;
    const QJsonValue kind = metadata->value(QStringLiteral("kind"));
    if (!kind.isString() || kind.toString().isEmpty())
        return std::nullopt;
    return SetupSessionContext::fromMetadata(*metadata);
}
