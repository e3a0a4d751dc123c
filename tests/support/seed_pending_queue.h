// The pending-action queue on the stand-in service (seed_pending_queue.cpp): GET "/pending-actions" pages
// a list of rows with the queue's filters. Tests serve rows of their own through `servePendingRows`.
#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>

struct StandInRequest;
class StandInReply;

// Answers one queue read from `rows`: "status" (one word or a "," list, compared upper-cased),
// "actionType", "excludeActionType", "node" ("none": rows without a node label), "ids" and
// "resolvedSince" (rows created since) filter; "page" and "limit" page, with "pagination" totals.
void servePendingRows(const QList<QJsonObject>& rows, const StandInRequest& request, StandInReply& reply);
// The demo rows: waiting actions of several types and places, and two recent failures.
QList<QJsonObject> pendingQueueDemoRows(const QDateTime& now);
