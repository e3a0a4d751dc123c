// The goal as the assistant proposes it and as the goal screens read and write it: a name, the subject it
// is anchored to, a metric with its unit and direction, a numeric or qualitative target and a horizon.
//
// Reading never fails: a missing or mistyped value counts as absent (texts read their text form, empty
// when absent), enumerations fall back to their defaults, and horizon dates that do not read as ISO 8601
// are absent. Writing gives the keys in a fixed order, the optional ones only when they hold a value; an
// absent "derivation" is written as an empty object.
//
// Tests: tests/entity_proposals/goal_spec_test.cpp.
#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

class OrderedJsonObject;

// Lower-cased "window", "ongoing", "lifespan_of_anchor" or "lifespan-of-anchor"; anything else ongoing.
enum class GoalHorizonKind { window, ongoing, lifespanOfAnchor };
// Lower-cased "numeric" or "qualitative"; anything else numeric.
enum class GoalTargetKind { numeric, qualitative };
// Lower-cased "higher_is_better"/"higher-is-better" or "lower_is_better"/"lower-is-better"; else higher.
enum class GoalMetricDirection { higherIsBetter, lowerIsBetter };

GoalHorizonKind goalHorizonKindFromWire(const std::optional<QString>& wire);
GoalTargetKind goalTargetKindFromWire(const std::optional<QString>& wire);
GoalMetricDirection goalMetricDirectionFromWire(const std::optional<QString>& wire);
QString toWire(GoalHorizonKind kind);
QString toWire(GoalTargetKind kind);
QString toWire(GoalMetricDirection direction);

struct GoalSpec {
    QString name;
    QString anchorSubjectId;
    QStringList touches;
    std::optional<QString> parentGoalId;
    QString metricName;
    std::optional<QString> metricUnit;
    GoalMetricDirection metricDirection = GoalMetricDirection::higherIsBetter;
    GoalTargetKind targetKind = GoalTargetKind::numeric;
    std::optional<double> targetValue;
    std::optional<QString> targetDescription;
    GoalHorizonKind horizonKind = GoalHorizonKind::ongoing;
    std::optional<QDateTime> horizonStart;
    std::optional<QDateTime> horizonEnd;
    std::optional<QString> derivationRaw;
    std::optional<QJsonObject> derivation;
    std::optional<QString> updatesGoalId;

    static GoalSpec fromJson(const QJsonObject& json);
    // The keys in the wire order: name, anchorSubjectId, touches, parentGoalId, metricName, metricUnit,
    // metricDirection, targetKind, targetValue, targetDescription, horizonKind, horizonStart, horizonEnd,
    // derivationRaw, derivation, updatesGoalId (golden bytes in tests/entity_proposals/goal_spec_test.cpp).
    OrderedJsonObject toOrderedJson() const;
    QJsonObject toJson() const;

    // A present, non-empty updatesGoalId: the proposal changes an existing goal.
    bool isUpdate() const;

    struct Changes {
        std::optional<QString> name;
        std::optional<QString> metricName;
        std::optional<QString> metricUnit;
        std::optional<GoalMetricDirection> metricDirection;
        std::optional<GoalTargetKind> targetKind;
        std::optional<double> targetValue;
        std::optional<QString> targetDescription;
        std::optional<GoalHorizonKind> horizonKind;
    };
    // Each given change replaces its field; everything else is kept.
    GoalSpec copyWith(const Changes& changes) const;
};

namespace goal_spec_dates {
// A non-empty ISO 8601 date or date-time: local time without a zone designator, else held in UTC.
std::optional<QDateTime> read(const QJsonValue& value);
// ISO 8601 with milliseconds, "Z" appended for a time held in UTC.
QString write(const QDateTime& time);
} // namespace goal_spec_dates
