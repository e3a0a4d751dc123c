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
// Answers POST "/pending-actions/bulk-approve" (`approve`) or "/bulk-reject" over `rows`: each id of
// "pendingActionIds" that is waiting turns APPROVED or REJECTED and is listed under "approvedActionIds" or
// "rejectedActionIds", the others under "skippedActionIds". A "bulkToken" (approve only) sends every
// waiting bulk-approvable row for the token "demo-group", answers 410 for "stale" and 403 for any other.
void servePendingBulk(QList<QJsonObject>& rows, const StandInRequest& request, StandInReply& reply, bool approve);
// {"facets": waiting rows per node (the first two parts of "node"), "unplacedCount": waiting rows without one}.
QJsonObject pendingFacetsBody(const QList<QJsonObject>& rows);
// The demo rows: waiting actions of several types and places, and two recent failures.
QList<QJsonObject> pendingQueueDemoRows(const QDateTime& now);
