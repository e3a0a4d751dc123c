#include "models/mandates/mandate_spec.h"

#include "utils/json_writer.h"

#include <QJsonDocument>

#include "models/interrupts/proposal_payload.h"

#include <QHash>
#include <QJsonArray>
#include <QRegularExpression>

namespace {

QString mandateTextForm(const QJsonObject& json, const char* key)
{
    const QJsonValue value = json.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return {};
    return proposal_payload::textFormOf(value);
}

std::optional<QString> mandateText(const QJsonObject& json, const char* key)
{
    const QJsonValue value = json.value(QLatin1String(key));
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

QStringList mandateList(const QJsonObject& json, const char* key)
{
    QStringList list;
    const QJsonValue value = json.value(QLatin1String(key));
    if (value.isArray())
        for (const QJsonValue& element : value.toArray())
            list.append(proposal_payload::textFormOf(element));
    return list;
}

const char* const kMandateActionWires[] = { "EMPTY_ACTION", "NOTIFY", "ALERT", "DRAFT", "EXECUTE", "ESCALATE" };
const char* const kMandatePriorityWires[] = { "LOW", "MEDIUM", "HIGH", "URGENT" };

} // namespace

MandateActionType mandateActionTypeFromString(const std::optional<QString>& text)
{
    if (text) {
        const QString word = text->toUpper();
        for (int i = 0; i < 6; ++i)
            if (word == QLatin1String(kMandateActionWires[i]))
                return static_cast<MandateActionType>(i);
    }
    return MandateActionType::NOTIFY;
}

MandateSpecPriority mandateSpecPriorityFromString(const std::optional<QString>& text)
{
    if (text) {
        const QString word = text->toUpper();
        for (int i = 0; i < 4; ++i)
            if (word == QLatin1String(kMandatePriorityWires[i]))
                return static_cast<MandateSpecPriority>(i);
    }
    return MandateSpecPriority::MEDIUM;
}

QString toWire(MandateActionType type)
{
    return QString::fromLatin1(kMandateActionWires[static_cast<int>(type)]);
}

QString toWire(MandateSpecPriority priority)
{
    return QString::fromLatin1(kMandatePriorityWires[static_cast<int>(priority)]);
}

QString label(MandateActionType type)
{
    switch (type) {
    case MandateActionType::EMPTY_ACTION:
        return QStringLiteral("Observe only");
    case MandateActionType::NOTIFY:
        return QStringLiteral("Notify me");
    case MandateActionType::ALERT:
        return QStringLiteral("Alert me");
    case MandateActionType::DRAFT:
        return QStringLiteral("Draft a reply");
    case MandateActionType::EXECUTE:
        return QStringLiteral("Take action");
    case MandateActionType::ESCALATE:
        return QStringLiteral("Escalate to a human");
    }
    return QStringLiteral("Notify me");
}

QString label(MandateSpecPriority priority)
{
    switch (priority) {
    case MandateSpecPriority::LOW:
        return QStringLiteral("Low");
    case MandateSpecPriority::MEDIUM:
        return QStringLiteral("Medium");
    case MandateSpecPriority::HIGH:
        return QStringLiteral("High");
    case MandateSpecPriority::URGENT:
        return QStringLiteral("Urgent");
    }
    return QStringLiteral("Medium");
}

MandateSpec MandateSpec::fromJson(const QJsonObject& json)
{
    MandateSpec blueprint;
    blueprint.name = mandateTextForm(json, "name");
    blueprint.condition = mandateTextForm(json, "condition");
    blueprint.action = mandateTextForm(json, "action");
    blueprint.description = mandateText(json, "description");
    blueprint.boundTo = mandateList(json, "boundTo");
    blueprint.actionType = mandateActionTypeFromString(mandateText(json, "actionType"));
    blueprint.priority = mandateSpecPriorityFromString(mandateText(json, "priority"));
    blueprint.requiresApproval = json.value(QLatin1String("requiresApproval")).toBool(false);
    blueprint.anchorSubjectIds = mandateList(json, "anchorSubjectIds");
    blueprint.updatesMandateId = mandateText(json, "updatesMandateId");
    blueprint.extendsMandateId = mandateText(json, "extendsMandateId");
    blueprint.boundToAddenda = mandateList(json, "boundToAddenda");
    return blueprint;
}

OrderedJsonObject MandateSpec::toOrderedJson() const
{
    OrderedJsonObject json;
    json.insert(QStringLiteral("name"), name);
    json.insert(QStringLiteral("condition"), condition);
    json.insert(QStringLiteral("action"), action);
    if (description)
        json.insert(QStringLiteral("description"), *description);
    json.insert(QStringLiteral("boundTo"), boundTo);
    json.insert(QStringLiteral("actionType"), toWire(actionType));
    json.insert(QStringLiteral("priority"), toWire(priority));
    json.insert(QStringLiteral("requiresApproval"), requiresApproval);
    json.insert(QStringLiteral("anchorSubjectIds"), anchorSubjectIds);
    if (updatesMandateId)
        json.insert(QStringLiteral("updatesMandateId"), *updatesMandateId);
    if (extendsMandateId)
        json.insert(QStringLiteral("extendsMandateId"), *extendsMandateId);
    json.insert(QStringLiteral("boundToAddenda"), boundToAddenda);
    return json;
}

QJsonObject MandateSpec::toJson() const
{
    return QJsonDocument::fromJson(toOrderedJson().toJson()).object();
}

MandateSpec MandateSpec::copyWith(const Changes& changes) const
{
    MandateSpec copy = *this;
    if (changes.name)
        copy.name = *changes.name;
    if (changes.condition)
        copy.condition = *changes.condition;
    if (changes.action)
        copy.action = *changes.action;
    if (changes.actionType)
        copy.actionType = *changes.actionType;
    if (changes.priority)
        copy.priority = *changes.priority;
    if (changes.requiresApproval)
        copy.requiresApproval = *changes.requiresApproval;
    return copy;
}

namespace mandate_wording {

QString humanReadableBoundTo(const QString& entry)
{
    const QString trimmed = entry.trimmed();
    if (trimmed.isEmpty())
        return {};
    const QStringList pieces = trimmed.split(QLatin1Char('.'));
    const QString pipeline = pieces.first().toLower();
    const QString layer = pieces.size() > 1 ? pieces.at(1).toLower() : QString();
    if (pipeline.isEmpty())
        return entry;
    static const QHash<QString, QString> known {
        { QStringLiteral("twitter"), QStringLiteral("X") },          { QStringLiteral("news"), QStringLiteral("News") },
        { QStringLiteral("youtube"), QStringLiteral("YouTube") },    { QStringLiteral("linkedin"), QStringLiteral("LinkedIn") },
        { QStringLiteral("instagram"), QStringLiteral("Instagram") }, { QStringLiteral("facebook"), QStringLiteral("Facebook") },
    };
    const QString pipelineLabel = known.value(pipeline, pipeline.left(1).toUpper() + pipeline.mid(1));
    if (layer.isEmpty())
        return pipelineLabel;
    QString layerWording = layer;
    if (layer == QLatin1String("layer2"))
        layerWording = QStringLiteral("filter out");
    else if (layer == QLatin1String("layer3"))
        layerWording = QStringLiteral("alerts");
    return pipelineLabel + QStringLiteral(" (") + layerWording + QLatin1Char(')');
}

QString deriveActionLabel(const QString& action, MandateActionType type)
{
    QString text = action.trimmed();
    if (text.isEmpty())
        return label(type);
    static const QRegularExpression cut(QStringLiteral("[.,;]\\s"));
    const QRegularExpressionMatch at = cut.match(text);
    if (at.hasMatch())
        text = text.left(at.capturedStart()).trimmed();
    static const QRegularExpression leading(QStringLiteral("^(and|but|or)\\s+"), QRegularExpression::CaseInsensitiveOption);
    text.remove(leading);
    if (!text.isEmpty())
        text = text.left(1).toUpper() + text.mid(1);
    if (text.size() > 40) {
        text = text.left(40);
        const qsizetype space = text.lastIndexOf(QLatin1Char(' '));
        if (space > 0)
            text = text.left(space);
    }
    return text.isEmpty() ? label(type) : text;
}

QString extendSentence(const std::optional<QString>& extendedName, const QStringList& places)
{
    QStringList labels;
    for (const QString& place : places)
        if (const QString shown = humanReadableBoundTo(place); !shown.isEmpty())
            labels.append(shown);
    QString list;
    if (labels.isEmpty())
        list = QStringLiteral("a new channel");
    else if (labels.size() == 1)
        list = labels.first();
    else
        list = labels.mid(0, labels.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + labels.last();
    const QString name = extendedName.value_or(QString()).trimmed();
    if (name.isEmpty())
        return QStringLiteral("I'm extending this decision \u2014 adding ") + list + QLatin1Char('.');
    return QStringLiteral("I'm extending \"") + name + QStringLiteral("\" \u2014 adding ") + list + QLatin1Char('.');
}

} // namespace mandate_wording
