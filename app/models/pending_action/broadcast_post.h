// What the broadcast post screen reads from a pending-action row: the post's text, its pictures, videos
// and documents, who asks, the meta line, and the wording of the manual-post panel and its downloads.
// Everything is read afresh from the raw row each time; a missing or mistyped value counts as absent and
// nothing here throws. Platform names, colours and addresses are in utils/pending_action_platform.h.
//
// `manualPostBody(now)` is what "Mark as posted" sends: `postedAt` is the moment in UTC with a "Z", so
// the server never has to guess the device's zone.
//
// Tests: tests/broadcast_models/broadcast_post_test.cpp.
#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

class QDateTime;
class OrderedJsonObject;

namespace broadcast_post {

// `content.text`, else `content.caption`, as text; the string form of `content` when it is not an object;
// empty when absent.
QString contentText(const QJsonObject& row);
// The object entries of `content.media` (others skipped); empty when absent or not a list.
QList<QJsonObject> mediaItems(const QJsonObject& row);
// The media items whose `type` is exactly "IMAGE" / "VIDEO".
QList<QJsonObject> imageItems(const QJsonObject& row);
QList<QJsonObject> videoItems(const QJsonObject& row);
// The object entries of `content.documents`.
QList<QJsonObject> documentItems(const QJsonObject& row);

// The tile picture: an image's `thumbnailUrl`, else its `url`; a video's `thumbnailUrl` only. Empty when
// there is none.
QString imageTileAddress(const QJsonObject& item);
QString videoTileAddress(const QJsonObject& item);
// A document's `filename`, else "Document <n>" (`number` counted from 1).
QString documentLabel(const QJsonObject& item, int number);

// "<who> is requesting your approval" (who: `leaderName`, else `invokingUserId`), else "Approval requested".
QString requesterHeading(const QJsonObject& row);
// The non-empty ones of `action` upper-cased, `campaignName` and `status`, joined by " • ".
QString metaLine(const QJsonObject& row);
// `reason` is "no_oauth_credentials".
bool needsReconnect(const QJsonObject& row);
// `expiresAt` as sent; empty when absent.
QString expiresText(const QJsonObject& row);

// The manual panel's hint for the platform's display name (the generic wording when it is empty).
QString manualPostHint(const QString& platformName);
// "Download Images (<n>)", "Download Videos (<n>)", "Download Documents (<n>)" for the words "images",
// "videos", "documents".
QString downloadButtonLabel(const QString& pluralWord, int count);
// "Downloaded <d> <word>", with " (<f> failed)" when something failed.
QString downloadToastText(int downloaded, int failed, const QString& pluralWord);

// {"manuallyPosted": true, "postedAt": "<UTC, milliseconds>Z"}.
OrderedJsonObject manualPostBody(const QDateTime& now);

} // namespace broadcast_post
