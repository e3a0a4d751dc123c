// Pending actions of the approval card on the stand-in service (seed_approval_card.cpp), ids beginning
// "pa-card-". The rows live in one process-wide store; the routes read it at request time and change it
// as the service would (approve, decline, handled outside settle the row; regenerate and write replace
// the draft). A few rows behave on purpose:
//   pa-card-changes   the draft changes from the second read on
//   pa-card-gone      approving removes it: later reads answer 404
//   pa-card-held      the first approve settles the row but is never answered (the client's time-out ends it)
//   pa-card-flaky     once approved, every read answers 500
//   pa-card-refused   approve answers 200 with an envelope whose status is "error"
//   pa-card-writing   the first write-draft answers 409 {"outcome": "writing"}
//
// Routes (general API host), only for ids with the prefix:
//   GET  /pending-actions/<id>
//   POST /pending-actions/<id>/approve | reject | regenerate-draft | write-draft | handled-outside
#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

inline constexpr char kApprovalCardIdPrefix[] = "pa-card-";

// Adds or replaces rows by their "id"; clears what the behaviours counted for those ids.
void addApprovalCardRows(const QList<QJsonObject>& rows);
std::optional<QJsonObject> approvalCardRow(const QString& id);
void clearApprovalCardRows();
// An open e-mail reply with a four-slot card whose body is an editable field ("Hello Ann").
QJsonObject approvalCardClassicRow(const QString& id);
// The demo rows: the classic row under each behaving id.
QList<QJsonObject> approvalCardDemoRows();
