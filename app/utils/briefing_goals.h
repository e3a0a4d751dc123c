// How a goal row of the briefing's "Where you stand" band reads its preview row: the goal's status and its
// word, and the days left to the goal's horizon ("3d to go", "today", "overdue 2d").
#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

// meta `status` when it is text, else "active".
QString briefingGoalStatus(const std::optional<QJsonObject>& meta);
// "On track" for "on_pace" ...; none for a status outside the table.
std::optional<QString> briefingGoalStatusWord(const QString& status);
// Whether the status is drawn in the primary text colour ("on_pace", "achieved", "active"), the warning
// colour ("off_pace") or the tertiary one (anything else).
enum class BriefingGoalTone { primary, warning, tertiary };
BriefingGoalTone briefingGoalTone(const QString& status);
// From meta `horizonEnd` (a date or date-time): whole days from `now`, truncated toward zero; none when
// absent or unparsable.
std::optional<QString> briefingDaysToHorizonLabel(const std::optional<QJsonObject>& meta, const QDateTime& now);
