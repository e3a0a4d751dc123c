// Campaign reviews on the stand-in service (general API host), under "/broadcast/saga/:id":
// - GET review: {status: "success", data: {saga, sections, page}} of the stored campaign (an unknown id gets the
//   demo campaign made for it on first use). A moving campaign advances once per read: posts going out
//   ("EXECUTING") are done ("COMPLETED", with a result), and when nothing is waiting or going out any more the
//   campaign is "COMPLETED" too.
// - POST release: "selected" (the listed ready posts), "all-unflagged" (the first `canaryCount` ready posts) or
//   "remainder" (every ready post) start going out; the released count grows.
// - PATCH posts/:postId: "fields" replace the post's variables (as sent, texts), "skip": true holds it ("EXPIRED").
// - POST cancel: every waiting post is held and the campaign "ABANDONED".
// - POST regenerate: the listed posts get a new text that mentions the guidance, and lose their flags.
// A campaign stored with `campaignReviewSeedFailNext` answers its next read with HTTP 500.
#pragma once

#include <QJsonObject>
#include <QString>

class StandInService;

// The demo campaign: emails with a script header (one flagged), and 24 calls with a brief (a first-batch banner).
QJsonObject campaignReviewSeedDemo(const QString& sagaId);
// Stores a campaign {saga, sections} (replaces one with the same id); `moving`: it advances on every read.
void campaignReviewSeedPut(const QString& sagaId, const QJsonObject& campaign, bool moving = false);
QJsonObject campaignReviewSeedGet(const QString& sagaId);
void campaignReviewSeedFailNext(const QString& sagaId);
void campaignReviewSeedClear();
// Adds the routes to `service`.
void seedCampaignReviewRoutes(StandInService& service);
