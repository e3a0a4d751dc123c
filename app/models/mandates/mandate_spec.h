// The standing rule (shown to the user as a decision) as the assistant proposes it: a condition to watch
// for, what to do then, where it applies, how urgent it is, how to act and whether to ask first.
//
// Reading never fails: texts read their text form (empty when absent), lists each element's text form,
// enumerations compare the upper-cased word with a fixed default, and a mistyped optional text or flag
// counts as absent. Writing gives every required key and each optional one only when present.
//
// Tests: tests/entity_proposals/mandate_spec_test.cpp.
#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

class OrderedJsonObject;

enum class MandateActionType { EMPTY_ACTION, NOTIFY, ALERT, DRAFT, EXECUTE, ESCALATE };
enum class MandateSpecPriority { LOW, MEDIUM, HIGH, URGENT };

// Upper-cased value name; anything else NOTIFY.
MandateActionType mandateActionTypeFromString(const std::optional<QString>& text);
// Upper-cased value name; anything else MEDIUM.
MandateSpecPriority mandateSpecPriorityFromString(const std::optional<QString>& text);
QString toWire(MandateActionType type);
QString toWire(MandateSpecPriority priority);
// "Observe only", "Notify me", "Alert me", "Draft a reply", "Take action", "Escalate to a human".
QString label(MandateActionType type);
// "Low", "Medium", "High", "Urgent".
QString label(MandateSpecPriority priority);

struct MandateSpec {
    QString name;
    QString condition;
    QString action;
    std::optional<QString> description;
    QStringList boundTo;
    MandateActionType actionType = MandateActionType::NOTIFY;
    MandateSpecPriority priority = MandateSpecPriority::MEDIUM;
    bool requiresApproval = false;
    QStringList anchorSubjectIds;
    std::optional<QString> updatesMandateId;
    std::optional<QString> extendsMandateId;
    QStringList boundToAddenda;

    static MandateSpec fromJson(const QJsonObject& json);
    // The keys in the wire order: name, condition, action, description, boundTo, actionType, priority,
    // requiresApproval, anchorSubjectIds, updatesMandateId, extendsMandateId, boundToAddenda (golden bytes
    // in tests/entity_proposals/mandate_spec_test.cpp).
    OrderedJsonObject toOrderedJson() const;
    QJsonObject toJson() const;

    struct Changes {
        std::optional<QString> name;
        std::optional<QString> condition;
        std::optional<QString> action;
        std::optional<MandateActionType> actionType;
        std::optional<MandateSpecPriority> priority;
        std::optional<bool> requiresApproval;
    };
    MandateSpec copyWith(const Changes& changes) const;
};

namespace mandate_wording {
// The label of one place the rule applies to: "twitter.layer2" is "X (filter out)".
QString humanReadableBoundTo(const QString& entry);
// A short chip label from the action text, or the action type's label when none can be made.
QString deriveActionLabel(const QString& action, MandateActionType type);
// The sentence of the extend badge.
QString extendSentence(const std::optional<QString>& extendedName, const QStringList& places);
} // namespace mandate_wording
