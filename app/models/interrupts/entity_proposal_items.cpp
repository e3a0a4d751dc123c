#include "models/interrupts/entity_proposal_items.h"

#include "models/proposals/blueprint_key.h"
#include "models/interrupts/proposal_payload.h"

using proposal_payload::textOf;

namespace {

std::optional<QJsonObject> entitySpecOf(const QJsonObject& entry)
{
    const QJsonValue blueprint = entry.value(blueprintKey());
    if (blueprint.isObject())
        return blueprint.toObject();
    return std::nullopt;
}

QString entityLower(const std::optional<QString>& wire)
{
    return wire ? wire->toLower() : QString();
}

std::optional<QString> entityWire(const QJsonObject& entry)
{
    return textOf(entry, QStringLiteral("disposition"));
}

} // namespace

MandateProposalDisposition mandateProposalDispositionFromWire(const std::optional<QString>& wire)
{
    const QString word = entityLower(wire);
    if (word == QLatin1String("update"))
        return MandateProposalDisposition::update;
    if (word == QLatin1String("extend"))
        return MandateProposalDisposition::extend;
    return MandateProposalDisposition::create;
}

InputStreamProposalDisposition inputStreamProposalDispositionFromWire(const std::optional<QString>& wire)
{
    return entityLower(wire) == QLatin1String("update") ? InputStreamProposalDisposition::update
                                                        : InputStreamProposalDisposition::create;
}

WidgetProposalDisposition widgetProposalDispositionFromWire(const std::optional<QString>& wire)
{
    return entityLower(wire) == QLatin1String("update") ? WidgetProposalDisposition::update : WidgetProposalDisposition::create;
}

SubjectProposalDisposition subjectProposalDispositionFromWire(const std::optional<QString>& wire)
{
    const QString word = entityLower(wire);
    if (word == QLatin1String("match-existing") || word == QLatin1String("matchexisting"))
        return SubjectProposalDisposition::matchExisting;
    return SubjectProposalDisposition::create;
}

PlaybookProposalDisposition playbookProposalDispositionFromWire(const std::optional<QString>& wire)
{
    if (wire == QLatin1String("merge-into-existing"))
        return PlaybookProposalDisposition::mergeIntoExisting;
    if (wire == QLatin1String("conflicts-with-existing"))
        return PlaybookProposalDisposition::conflictsWithExisting;
    return PlaybookProposalDisposition::create;
}

std::optional<GoalProposalItem> GoalProposalItem::read(const QJsonObject& entry)
{
    if (const auto blueprint = entitySpecOf(entry))
        return GoalProposalItem { textOf(entry, QStringLiteral("existingGoalName")), *blueprint };
    if (entry.contains(QStringLiteral("name")) && entry.contains(QStringLiteral("anchorSubjectId")))
        return GoalProposalItem { std::nullopt, entry };
    return std::nullopt;
}

std::optional<MandateProposalEnvelope> MandateProposalEnvelope::read(const QJsonObject& entry)
{
    const auto blueprint = entitySpecOf(entry);
    if (!blueprint)
        return std::nullopt;
    MandateProposalEnvelope envelope;
    envelope.blueprint = *blueprint;
    envelope.disposition = mandateProposalDispositionFromWire(entityWire(entry));
    envelope.existingMandateName = textOf(entry, QStringLiteral("existingMandateName"));
    envelope.extendsMandateName = textOf(entry, QStringLiteral("extendsMandateName"));
    for (const QJsonValue& addendum : entry.value(QStringLiteral("boundToAddenda")).toArray())
        envelope.boundToAddenda.append(proposal_payload::textFormOf(addendum));
    return envelope;
}

std::optional<InputStreamEnvelope> InputStreamEnvelope::read(const QJsonObject& entry)
{
    const auto blueprint = entitySpecOf(entry);
    if (!blueprint)
        return std::nullopt;
    return InputStreamEnvelope { *blueprint, inputStreamProposalDispositionFromWire(entityWire(entry)),
                                 textOf(entry, QStringLiteral("existingStreamName")) };
}

std::optional<WidgetEnvelope> WidgetEnvelope::read(const QJsonObject& entry)
{
    const auto blueprint = entitySpecOf(entry);
    if (!blueprint)
        return std::nullopt;
    return WidgetEnvelope { *blueprint, widgetProposalDispositionFromWire(entityWire(entry)),
                            textOf(entry, QStringLiteral("existingWidgetName")), textOf(entry, QStringLiteral("headline")) };
}

std::optional<SubjectEnvelope> SubjectEnvelope::read(const QJsonObject& entry)
{
    const auto blueprint = entitySpecOf(entry);
    if (!blueprint)
        return std::nullopt;
    SubjectEnvelope envelope;
    envelope.blueprint = *blueprint;
    envelope.disposition = subjectProposalDispositionFromWire(entityWire(entry));
    envelope.matchesExistingSubjectName = textOf(entry, QStringLiteral("matchesExistingSubjectName"));
    for (const QJsonValue& watch : entry.value(QStringLiteral("watchOn")).toArray()) {
        const QJsonValue platform = watch.toObject().value(QStringLiteral("platform"));
        if (!watch.isObject() || !platform.isString())
            continue;
        const QString mark = platform.toString().trimmed().toLower();
        if (!mark.isEmpty())
            envelope.platforms.append(mark);
    }
    return envelope;
}

std::optional<PlaybookEnvelope> PlaybookEnvelope::read(const QJsonObject& entry)
{
    const auto blueprint = entitySpecOf(entry);
    if (!blueprint)
        return std::nullopt;
    PlaybookEnvelope envelope;
    envelope.blueprint = *blueprint;
    envelope.disposition = playbookProposalDispositionFromWire(entityWire(entry));
    envelope.existingNoteContent = textOf(entry, QStringLiteral("existingNoteContent"));
    for (const QJsonValue& conflict : entry.value(QStringLiteral("conflictsWith")).toArray()) {
        if (conflict.isObject())
            envelope.conflictsWith.append(conflict.toObject());
    }
    return envelope;
}

std::optional<ProjectProposalItem> ProjectProposalItem::read(const QJsonObject& entry)
{
    const auto blueprint = entitySpecOf(entry);
    const auto indexId = textOf(entry, QStringLiteral("proposalIndexId"));
    if (!blueprint || !indexId)
        return std::nullopt;
    return ProjectProposalItem { *blueprint, *indexId, textOf(entry, QStringLiteral("reasoning")),
                                 entry.value(QStringLiteral("ambiguities")).toArray() };
}

QString ProjectProposalItem::name() const
{
    return textOf(blueprint, QStringLiteral("name")).value_or(QString());
}

std::optional<QString> ProjectProposalItem::brief() const
{
    return textOf(blueprint, QStringLiteral("brief"));
}

std::optional<RoutineProposalItem> RoutineProposalItem::read(const QJsonObject& entry)
{
    const auto blueprint = entitySpecOf(entry);
    const auto indexId = textOf(entry, QStringLiteral("proposalIndexId"));
    if (!blueprint || !indexId)
        return std::nullopt;
    RoutineProposalItem item;
    item.blueprint = *blueprint;
    item.proposalIndexId = *indexId;
    item.adjustsExisting = entry.value(QStringLiteral("disposition")) == QLatin1String("adjust-existing");
    item.reasoning = textOf(entry, QStringLiteral("reasoning"));
    item.ambiguities = entry.value(QStringLiteral("ambiguities")).toArray();
    item.existingRoutineName = textOf(entry, QStringLiteral("existingRoutineName"));
    item.adjustmentNote = textOf(entry, QStringLiteral("adjustmentNote"));
    return item;
}

QString RoutineProposalItem::disposition() const
{
    return adjustsExisting ? QStringLiteral("adjust-existing") : QStringLiteral("create");
}

QString RoutineProposalItem::name() const
{
    return textOf(blueprint, QStringLiteral("name")).value_or(QString());
}

QString RoutineProposalItem::clockCron() const
{
    return textOf(blueprint, QStringLiteral("clockCron")).value_or(QString());
}

QString RoutineProposalItem::cadenceLabel() const
{
    return textOf(blueprint, QStringLiteral("cadenceLabel")).value_or(QString());
}

QJsonObject RoutineProposalItem::specJson() const
{
    QJsonObject json;
    for (const char* key : { "name", "intent", "action", "clockCron", "timezone", "cadenceLabel" }) {
        const QString name = QLatin1String(key);
        const QJsonValue value = blueprint.value(name);
        json.insert(name, value.isString() ? value : QJsonValue(QJsonValue::Null));
    }
    return json;
}
