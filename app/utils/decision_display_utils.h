// The words every decision page uses for a rule: importance, places, how much an action may do alone,
// what it did lately, older scope tags, the autonomy bar choices and the rule label. Pure functions.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct ActionOutcomes;
struct DecisionAction;

// "Low" (1-3), "Medium" (4-6), "High" (7-9), "Urgent" (10), after clamping to 1..10.
QString decisionImportanceWord(int relevanceScore);
// "A, B" or "A, B +3 more".
QString decisionPlacesSummary(const QStringList& labels);
QString decisionActionAutonomyPhrase(const DecisionAction& action);
// The tag an action card shows only when the action departs from the plain case.
std::optional<QString> decisionActionAutonomyException(const DecisionAction& action);
// `now` measures the "last ..." part (default: the current time).
std::optional<QString> decisionActionOutcomeLine(const std::optional<ActionOutcomes>& outcomes,
                                                 const std::optional<QDateTime>& now = std::nullopt);
bool decisionCanSendOnItsOwn(const QList<DecisionAction>& actions);
QString humanizeScopeTag(const QString& tag);
QList<int> autonomyBarOptions(const std::optional<int>& currentBar);
QString decisionActionLabel(bool filtersOut);
// Title case: "-" and "_" become blanks, each word capitalised, single blanks.
QString decisionTitleCase(const QString& text);

// Whether a route or address that a server answer offers may be followed: an in-app route under one of
// the known prefixes (no "..", no scheme), or an https address. Anything else is not opened.
bool isFollowableDecisionRoute(const QString& route);
