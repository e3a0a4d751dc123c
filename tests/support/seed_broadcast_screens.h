// The broadcast post and multi-recipient screens on the stand-in service (seed_broadcast_screens.cpp),
// general API host:
// - GET /pending-actions/:id/recipients-summary: {recipientsHash, channelMix, totalCount} of the row's
//   current recipient list (the hash is a digest of the recipients' keys and channels, in order);
// - POST /pending-actions/:id/approve-recipients: marks the listed keys approved;
// - POST /pending-actions/:id/approve-all: 409 when a `recipientsHash` is sent and differs from the current
//   list's; otherwise every recipient is approved and the row EXECUTED;
// - GET /broadcast-media/:name: a few bytes for any name ("missing-*" gives 404, "thumb-<hue>.png" a picture).
// The rows live in the detail rows' store (seed_pending_detail.h), whose GET /pending-actions/<id> serves them.
#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

class StandInService;

// The demo rows: "bc-manual" (a hand-posted platform with pictures, a video and documents), "bc-api"
// (a platform the service posts to), "rp-21" (21 recipients), "rp-20" (20 recipients), "rp-settled".
QList<QJsonObject> broadcastSeedDemoRows(const QString& mediaBase);
// The current rows of the store, by id.
QJsonObject broadcastSeedRow(const QString& id);
// Puts rows into the store (an existing id is replaced).
void broadcastSeedPutRows(const QList<QJsonObject>& rows);
// The summary hash of a recipient list as the seed computes it.
QString broadcastSeedHash(const QJsonObject& row);
// Adds the routes to `service` (any host; the seed list adds them on the general API host).
void seedBroadcastScreenRoutes(StandInService& service);
