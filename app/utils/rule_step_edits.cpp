#include "utils/rule_step_edits.h"

#include "config/action_catalog.h"
#include "models/decision.h"

namespace rule_step_edits {

namespace {

const QString kStepEditsTellPrefix = QStringLiteral("notify:operator:");

bool stepEditsHasKey(const QList<RuleActionStep>& steps, const QString& key)
{
    for (const RuleActionStep& step : steps) {
        if (step.key() == key)
            return true;
    }
    return false;
}

} // namespace

QString actionGroupWord(const QString& group)
{
    if (group == QLatin1String("reach"))
        return QStringLiteral("Reach out");
    if (group == QLatin1String("make"))
        return QStringLiteral("Make or change");
    if (group == QLatin1String("decide"))
        return QStringLiteral("Decide");
    if (group == QLatin1String("look"))
        return QStringLiteral("Look");
    if (group == QLatin1String("setup"))
        return QStringLiteral("Set up");
    if (group.isEmpty())
        return QStringLiteral("Other");
    return group.left(1).toUpper() + group.mid(1);
}

QList<QPair<QString, QList<RuleActionStep>>> offeredGroups(const DecisionAction& action)
{
    QList<QPair<QString, QList<RuleActionStep>>> groups;
    const bool notice = action.kind == RuleActionKind::notice;
    for (const RuleActionStep& step : RuleActionStep::offered()) {
        if (action.kind && step.isTellMe())
            continue;
        if (notice && step.isIgnore())
            continue;
        const ActionVerbDef* verb = ActionCatalog::verb(step.verb);
        const QString word = verb ? verb->group : QString();
        qsizetype at = -1;
        for (qsizetype i = 0; i < groups.size(); ++i) {
            if (groups[i].first == word) {
                at = i;
                break;
            }
        }
        if (at < 0) {
            groups.append({ word, {} });
            at = groups.size() - 1;
        }
        groups[at].second.append(step);
    }
    return groups;
}

QList<RuleActionStep> applyChipChange(const QList<RuleActionStep>& current, const QList<RuleActionStep>& group,
                                      const QSet<QString>& chosenKeys)
{
    QSet<QString> keep = chosenKeys;
    std::optional<QString> lastTell;
    for (const RuleActionStep& step : group) {
        const QString key = step.key();
        if (step.isTellMe() && chosenKeys.contains(key) && !stepEditsHasKey(current, key))
            lastTell = key;
    }
    if (lastTell) {
        for (auto it = keep.begin(); it != keep.end();) {
            if (it->startsWith(kStepEditsTellPrefix) && *it != *lastTell)
                it = keep.erase(it);
            else
                ++it;
        }
    }
    QSet<QString> groupKeys;
    for (const RuleActionStep& step : group)
        groupKeys.insert(step.key());
    QList<RuleActionStep> result;
    for (const RuleActionStep& step : current) {
        if (groupKeys.contains(step.key()) && !keep.contains(step.key()))
            continue;
        result.append(step);
    }
    for (const RuleActionStep& step : group) {
        if (keep.contains(step.key()) && !stepEditsHasKey(result, step.key()))
            result.append(step);
    }
    return result;
}

QList<RuleActionStep> insertMissingStep(const MissingStep& missing, const QList<RuleActionStep>& steps)
{
    QList<RuleActionStep> result = removeStepKey(steps, missing.pair.key());
    for (qsizetype i = 0; i < result.size(); ++i) {
        if (result[i].pairKey() == missing.forKey) {
            result.insert(i, missing.pair);
            return result;
        }
    }
    result.append(missing.pair);
    return result;
}

std::optional<QString> autonomyReasonLine(const DecisionAction* action)
{
    if (!action || action->onlyTellsOrIgnores)
        return std::nullopt;
    if (action->goAheadVoided)
        return QStringLiteral("Your go-ahead was for the old words. Turn this off again to confirm it.");
    if (action->runsAlone || action->requiresApproval != std::optional<bool>(false) || !action->asksBecause)
        return std::nullopt;
    switch (*action->asksBecause) {
    case AsksBecause::alwaysAsks:
        return QStringLiteral("This step always asks you first.");
    case AsksBecause::orloAdded:
        return QStringLiteral("Orlo added a step here, and that one asks you first.");
    case AsksBecause::noSteps:
        if (action->stepsPending)
            return std::nullopt;
        return QStringLiteral("No steps yet — nothing here runs on its own.");
    }
    return std::nullopt;
}

QList<RuleActionStep> removeStepKey(const QList<RuleActionStep>& steps, const QString& key)
{
    QList<RuleActionStep> result;
    for (const RuleActionStep& step : steps) {
        if (step.key() != key)
            result.append(step);
    }
    return result;
}

} // namespace rule_step_edits
