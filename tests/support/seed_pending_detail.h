// One pending action at a time on the stand-in service (seed_pending_detail.cpp): the rows the detail page
// reads and acts on. The rows live in one process-wide store keyed by "id"; every seed or test may add
// rows to it before or after the routes are seeded, and the routes read it at request time. Approve and
// decline change the stored row's status, as the service would.
//
// Routes (general API host), each taking only the ids the store holds (others go on to older routes):
//   GET  /pending-actions/<id>
//   POST /pending-actions/<id>/approve | reject | regenerate-draft | write-draft
//   POST /broadcast/pending-actions/<id>/approve | reject
//   GET  /auth/me (the demo user, whose id the managed rows carry as "leaderId")
#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// Adds or replaces rows by their "id" (rows without a text id are ignored).
void addPendingDetailRows(const QList<QJsonObject>& rows);
// The stored row, or none.
std::optional<QJsonObject> pendingDetailRow(const QString& id);
// Forgets every stored row (tests start from an empty store).
void clearPendingDetailRows();
// The demo rows: a direct-message reply with a card whose draft is still to be written, a broadcast post,
// a row of a type without a screen of its own, a recipients send, and a comment reply.
QList<QJsonObject> pendingDetailDemoRows();
