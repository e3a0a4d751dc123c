// The payload of a "broadcast-batch-approval-v1" interrupt: before the assistant sends a batch of posts or
// messages to several channels (a broadcast run, its "saga"), it asks the user to review the batch. A batch
// of several posts is reviewed in the artifact panel's review grid; a batch of exactly one post carries a
// preview of that post so that it can be sent from the card.
//
// Reading is all or nothing for the required keys (`sagaId`, `title`, `totalPosts`, `reviewState`): a
// payload missing one is unreadable (nothing). Numbers are JSON numbers truncated to integers; a value of
// another JSON type than expected counts as missing. Elements of the channel summary or of the preview's
// media that cannot be read are skipped; a preview without its platform or text is absent.
//
// The payload arrives as the interrupt's metadata "payload": a map, or a list whose first element is the
// map (`fromPayloadValue`).
#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// One channel of the batch: how many posts go out there. The element also names its "mode" (text), which
// must be present but is not used.
struct BroadcastChannelSummary {
    QString platform;
    int count = 0;

    static std::optional<BroadcastChannelSummary> fromJson(const QJsonObject& json);
    friend bool operator==(const BroadcastChannelSummary&, const BroadcastChannelSummary&) = default;
};

struct BroadcastSingleItemMedia {
    QString type;
    std::optional<QString> url;
    std::optional<QString> thumbnailUrl;

    static std::optional<BroadcastSingleItemMedia> fromJson(const QJsonObject& json);
    // The picture shown for the medium: the thumbnail, else the url; nothing when neither is given.
    std::optional<QString> pictureUrl() const;
    friend bool operator==(const BroadcastSingleItemMedia&, const BroadcastSingleItemMedia&) = default;
};

struct BroadcastSingleItemPreview {
    QString platform;
    QString text; // may be empty
    std::optional<QString> targetLabel;
    QList<BroadcastSingleItemMedia> media;

    static std::optional<BroadcastSingleItemPreview> fromJson(const QJsonObject& json);
    friend bool operator==(const BroadcastSingleItemPreview&, const BroadcastSingleItemPreview&) = default;
};

struct BroadcastBatchApprovalPayloadV1 {
    QString sagaId;
    QString title;
    QList<BroadcastChannelSummary> channelSummary;
    int totalPosts = 0;
    int flaggedCount = 0;
    QString reviewState;
    std::optional<BroadcastSingleItemPreview> singleItemPreview;

    static std::optional<BroadcastBatchApprovalPayloadV1> fromJson(const QJsonObject& json);
    // The metadata "payload" as it arrives: a map, or a list whose first element is a map.
    static std::optional<BroadcastBatchApprovalPayloadV1> fromPayloadValue(const QJsonValue& payload);

    // One post, nothing flagged, with a preview: the card sends it itself ("Send" / "Hold").
    bool isSinglePost() const { return totalPosts == 1 && flaggedCount == 0 && singleItemPreview.has_value(); }
    // "3 posts · 1 message" from the channel summary (else "4 items"), then " — 2 need a fix" when some
    // posts are flagged.
    QString summaryLine() const;
};

namespace broadcast_batch {

// The `sagaId` text of the payload (a map or a list whose first element is a map); nothing otherwise.
std::optional<QString> sagaIdOf(const QJsonValue& payload);
// The unit counted on a platform: "call" for voice, "post" for twitter and x, "message" for whatsapp and
// email, "item" for anything else (the platform is compared lower-cased).
QString unitFor(const QString& platform);
// "1 post", "3 posts".
QString countedUnits(int count, const QString& unit);
// How a platform is named to the user: "X", "Facebook", ..., "Voice call"; "This channel" for an empty
// platform; any other name with its first character in upper case.
QString platformLabel(const QString& platform);

} // namespace broadcast_batch
