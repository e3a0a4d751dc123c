// How the user's step edits of a rule action turn into a new step list, without widgets: the headings of
// the offered step groups, the groups themselves, a chip change inside one group, placing a missing step
// before the step that needs it, and the line that explains why an action set to run alone still asks.
// The "How Orlo reads this" block (widgets/decisions/how_orlo_reads_this.h) calls these; tests in
// `tests/decision_edit/`.
#pragma once

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

#include <optional>

struct DecisionAction;
struct MissingStep;
struct RuleActionStep;

namespace rule_step_edits {

// The heading of a group of offered steps: "Reach out", "Make or change", "Decide", "Look", "Set up",
// "Other" for no group, any other word with its first letter upper-cased.
QString actionGroupWord(const QString& group);

// The steps the user may add to `action`, grouped by their verb's group, groups in the order of their first
// step. Tell-me steps are left out for an action with a kind (its tell row stands for them), and the ignore
// step for a notice action.
QList<QPair<QString, QList<RuleActionStep>>> offeredGroups(const DecisionAction& action);

// The new step list after the chosen chips of one group changed: steps of other groups keep their places,
// unchosen steps of the group go, newly chosen ones are appended in group order. At most one tell-me step
// survives, and one chosen now wins over an older one.
QList<RuleActionStep> applyChipChange(const QList<RuleActionStep>& current, const QList<RuleActionStep>& group,
                                      const QSet<QString>& chosenKeys);

// `steps` with `missing.pair` placed just before the first step whose pair key is `missing.forKey` (or at
// the end); an older copy of the missing step is moved, not duplicated.
QList<RuleActionStep> insertMissingStep(const MissingStep& missing, const QList<RuleActionStep>& steps);

// Why an action the user let run alone still asks first, or none.
std::optional<QString> autonomyReasonLine(const DecisionAction* action);

// `steps` without every step whose key equals `key`.
QList<RuleActionStep> removeStepKey(const QList<RuleActionStep>& steps, const QString& key);

} // namespace rule_step_edits
