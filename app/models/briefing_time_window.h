// The windows a card's activity digest covers: today, yesterday, last week and last month, in this
// order. Per-module reports exist for the last three only, on the wire as "yesterday", "last_week" and
// "last_month"; `label` is the wording of menus and sheet titles.
#pragma once

#include "models/wire_enum.h"

#include <QString>

enum class BriefingTimeWindow { today, yesterday, lastWeek, lastMonth };

QString toWire(BriefingTimeWindow window);
template <>
std::optional<BriefingTimeWindow> fromWire<BriefingTimeWindow>(const QString& wire);
// "Today", "Yesterday", "Last week", "Last month".
QString label(BriefingTimeWindow window);
