// Pending actions in the shapes the approval card draws (seed_approval_slots.cpp), all with ids starting
// "pa-slots-": a batch of items, three verb and thing pairs, a card with one-shot choices and an unpicked
// required mailbox, a why box with decision links, a door card, a row held back, a settled row with the
// media it made, and a failed row that may be retried. The rows live in one process-wide store that tests
// may change; the routes read it at request time and take only ids of this store.
//
// Routes (general API host):
//   GET  /pending-actions/<id>            the stored row
//   POST /pending-actions/<id>/approve    records the body, marks the row EXECUTED with an outcome line
//   POST /pending-actions/<id>/reject     marks the row REJECTED
#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

// The demo rows (a fresh copy each call).
QList<QJsonObject> approvalSlotsRows();
// The demo row with this id; empty when there is none.
QJsonObject approvalSlotsRow(const QString& id);
// Puts the demo rows back (tests start from them).
void resetApprovalSlotsRows();
// Adds or replaces a row by its "id" (which must start "pa-slots-").
void putApprovalSlotsRow(const QJsonObject& row);
