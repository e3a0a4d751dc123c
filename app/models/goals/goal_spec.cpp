#include "models/goals/goal_spec.h"

#include "utils/json_writer.h"

#include <QJsonDocument>

#include "models/interrupts/proposal_payload.h"

#include <QJsonArray>
#include <QRegularExpression>

namespace {

QString goalTextForm(const QJsonObject& json, const char* key)
{
    const QJsonValue value = json.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return {};
    return proposal_payload::textFormOf(value);
}

std::optional<QString> goalText(const QJsonObject& json, const char* key)
{
    const QJsonValue value = json.value(QLatin1String(key));
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

std::optional<QString> goalLowerWire(const std::optional<QString>& wire)
{
    if (!wire)
        return std::nullopt;
    return wire->toLower();
}

} // namespace

GoalHorizonKind goalHorizonKindFromWire(const std::optional<QString>& wire)
{
    const auto word = goalLowerWire(wire);
    if (word == QLatin1String("window"))
        return GoalHorizonKind::window;
    if (word == QLatin1String("lifespan_of_anchor") || word == QLatin1String("lifespan-of-anchor"))
        return GoalHorizonKind::lifespanOfAnchor;
    return GoalHorizonKind::ongoing;
}

GoalTargetKind goalTargetKindFromWire(const std::optional<QString>& wire)
{
    return goalLowerWire(wire) == QLatin1String("qualitative") ? GoalTargetKind::qualitative : GoalTargetKind::numeric;
}

GoalMetricDirection goalMetricDirectionFromWire(const std::optional<QString>& wire)
{
    const auto word = goalLowerWire(wire);
    if (word == QLatin1String("lower_is_better") || word == QLatin1String("lower-is-better"))
        return GoalMetricDirection::lowerIsBetter;
    return GoalMetricDirection::higherIsBetter;
}

QString toWire(GoalHorizonKind kind)
{
    switch (kind) {
    case GoalHorizonKind::window:
        return QStringLiteral("window");
    case GoalHorizonKind::lifespanOfAnchor:
        return QStringLiteral("lifespan_of_anchor");
    case GoalHorizonKind::ongoing:
        break;
    }
    return QStringLiteral("ongoing");
}

QString toWire(GoalTargetKind kind)
{
    return kind == GoalTargetKind::qualitative ? QStringLiteral("qualitative") : QStringLiteral("numeric");
}

QString toWire(GoalMetricDirection direction)
{
    return direction == GoalMetricDirection::lowerIsBetter ? QStringLiteral("lower_is_better") : QStringLiteral("higher_is_better");
}

namespace goal_spec_dates {

std::optional<QDateTime> read(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    static const QRegularExpression dateOnly(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    if (dateOnly.match(text).hasMatch()) {
        const QDate date = QDate::fromString(text, Qt::ISODate);
        if (!date.isValid())
            return std::nullopt;
        return QDateTime(date, QTime(0, 0), Qt::LocalTime);
    }
    static const QRegularExpression zoned(QStringLiteral("(Z|[+-]\\d{2}:?\\d{2})$"), QRegularExpression::CaseInsensitiveOption);
    const bool hasZone = zoned.match(text).hasMatch();
    QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!time.isValid())
        return std::nullopt;
    if (hasZone)
        return time.toUTC();
    time.setTimeSpec(Qt::LocalTime);
    return time;
}

QString write(const QDateTime& time)
{
    const bool utc = time.timeSpec() == Qt::UTC;
    QString text = time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    if (utc)
        text += QLatin1Char('Z');
    return text;
}

} // namespace goal_spec_dates

GoalSpec GoalSpec::fromJson(const QJsonObject& json)
{
    GoalSpec blueprint;
    blueprint.name = goalTextForm(json, "name");
    blueprint.anchorSubjectId = goalTextForm(json, "anchorSubjectId");
    const QJsonValue touches = json.value(QLatin1String("touches"));
    if (touches.isArray())
        for (const QJsonValue& touch : touches.toArray())
            blueprint.touches.append(proposal_payload::textFormOf(touch));
    blueprint.parentGoalId = goalText(json, "parentGoalId");
    blueprint.metricName = goalTextForm(json, "metricName");
    blueprint.metricUnit = goalText(json, "metricUnit");
    blueprint.metricDirection = goalMetricDirectionFromWire(goalText(json, "metricDirection"));
    blueprint.targetKind = goalTargetKindFromWire(goalText(json, "targetKind"));
    const QJsonValue target = json.value(QLatin1String("targetValue"));
    if (target.isDouble())
        blueprint.targetValue = target.toDouble();
    blueprint.targetDescription = goalText(json, "targetDescription");
    blueprint.horizonKind = goalHorizonKindFromWire(goalText(json, "horizonKind"));
    blueprint.horizonStart = goal_spec_dates::read(json.value(QLatin1String("horizonStart")));
    blueprint.horizonEnd = goal_spec_dates::read(json.value(QLatin1String("horizonEnd")));
    blueprint.derivationRaw = goalText(json, "derivationRaw");
    const QJsonValue derivation = json.value(QLatin1String("derivation"));
    if (derivation.isObject())
        blueprint.derivation = derivation.toObject();
    blueprint.updatesGoalId = goalText(json, "updatesGoalId");
    return blueprint;
}

OrderedJsonObject GoalSpec::toOrderedJson() const
{
    OrderedJsonObject json;
    json.insert(QStringLiteral("name"), name);
    json.insert(QStringLiteral("anchorSubjectId"), anchorSubjectId);
    json.insert(QStringLiteral("touches"), touches);
    if (parentGoalId)
        json.insert(QStringLiteral("parentGoalId"), *parentGoalId);
    json.insert(QStringLiteral("metricName"), metricName);
    if (metricUnit && !metricUnit->isEmpty())
        json.insert(QStringLiteral("metricUnit"), *metricUnit);
    json.insert(QStringLiteral("metricDirection"), toWire(metricDirection));
    json.insert(QStringLiteral("targetKind"), toWire(targetKind));
    if (targetValue)
        json.insert(QStringLiteral("targetValue"), *targetValue);
    if (targetDescription && !targetDescription->isEmpty())
        json.insert(QStringLiteral("targetDescription"), *targetDescription);
    json.insert(QStringLiteral("horizonKind"), toWire(horizonKind));
    if (horizonStart)
        json.insert(QStringLiteral("horizonStart"), goal_spec_dates::write(*horizonStart));
    if (horizonEnd)
        json.insert(QStringLiteral("horizonEnd"), goal_spec_dates::write(*horizonEnd));
    if (derivationRaw)
        json.insert(QStringLiteral("derivationRaw"), *derivationRaw);
    json.insert(QStringLiteral("derivation"), derivation.value_or(QJsonObject()));
    if (updatesGoalId)
        json.insert(QStringLiteral("updatesGoalId"), *updatesGoalId);
    return json;
}

QJsonObject GoalSpec::toJson() const
{
    return QJsonDocument::fromJson(toOrderedJson().toJson()).object();
}

bool GoalSpec::isUpdate() const
{
    return updatesGoalId && !updatesGoalId->isEmpty();
}

GoalSpec GoalSpec::copyWith(const Changes& changes) const
{
    GoalSpec copy = *this;
    if (changes.name)
        copy.name = *changes.name;
    if (changes.metricName)
        copy.metricName = *changes.metricName;
    if (changes.metricUnit)
        copy.metricUnit = changes.metricUnit;
    if (changes.metricDirection)
        copy.metricDirection = *changes.metricDirection;
    if (changes.targetKind)
        copy.targetKind = *changes.targetKind;
    if (changes.targetValue)
        copy.targetValue = changes.targetValue;
    if (changes.targetDescription)
        copy.targetDescription = changes.targetDescription;
    if (changes.horizonKind)
        copy.horizonKind = *changes.horizonKind;
    return copy;
}
