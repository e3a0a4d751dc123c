// Pending actions around the approval card on the stand-in service (seed_approval_around.cpp), ids
// beginning "pa-around-": a row per call status (the payload's `call`), rows whose payload points at a
// source thread, and the rows a record page's decisions section shows. Served only for that prefix:
//   GET /pending-actions/<id>
//   GET /pending-actions/<id>/source-thread
// Threads: "pa-around-thread" (three messages, the most recent of twelve), "pa-around-thread-one" (one
// message), "pa-around-thread-empty" (available, no messages), "pa-around-thread-gone" (rows no longer
// reachable), "pa-around-thread-missing" (404 with a message), "pa-around-thread-failing" (500 without one).
#pragma once

#include "models/decision_ref.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

class StandInService;

namespace seed_approval_around {
// The call objects of the call rows by status, relative to `now` ("dialing", "dialing-stale", "answered",
// "no_answer", "failed", "blocked").
QList<std::pair<QString, QJsonObject>> calls(const QDateTime& now);
// Every row this seed serves.
QList<QJsonObject> rows(const QDateTime& now);
// The decisions about one record: two with in-app routes, one with an outside address.
QList<DecisionRef> decisionRefs();
} // namespace seed_approval_around
