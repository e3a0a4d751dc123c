// Standing rules on the stand-in service (seed_decisions.cpp): 150 rules over four areas, their runs,
// scope options and facets, and the writes of the decision pages. One rule ("rule-pending") has an
// action whose steps are still being worked out, updated 20 s before its first read.
#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>

class StandInService;

namespace seed_decisions {
// The 150 demo rules, newest first.
QList<QJsonObject> rules(const QDateTime& now);
// Serves every decision endpoint over `rules` (kept and changed by the writes).
void serve(StandInService& service, const QList<QJsonObject>& rules);
} // namespace seed_decisions
