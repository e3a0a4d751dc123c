// One picture or video that comes with ads, chat attachments and link cards.
//
// Media: `MediaAsset` (`fromJson`/`toJson`), `MediaTile(asset, size, onTap)`, `MediaPlaceholder(radius)`,
// `MediaCarousel(assets)` (videos open through `UrlLauncher`), `MediaViewer(assets, start)` and
// `MediaViewer::open(context, assets, start)`. Saving and sharing go through `MediaPlatform` (`setGallerySaver`,
// `setSharer`, `setFetcher`; defaults: the pictures folder, and a temporary file put on the clipboard in place of a
// share sheet).
//
// Tests: `tests/kit_media/` (loader and views against the stand-in service serving PNG bytes); shots `media_kit_*`,
// `inline_image_viewer_*`, `media_viewer_{picture,video}_*`.
#pragma once

#include "utils/json_writer.h"

#include <QJsonObject>
#include <QString>

#include <optional>

enum class MediaAssetType { image, video };

struct MediaAsset {
    MediaAssetType type = MediaAssetType::image;
    QString url;
    std::optional<QString> thumbnailUrl;  // still picture of a video
    std::optional<double> aspectRatio;    // carried for the data's owners; the views do not use it

    bool isVideo() const { return type == MediaAssetType::video; }
    // The picture a tile or page shows: a video's non-empty thumbnail, else the address itself.
    QString pictureUrl() const;

    // `type` "video" gives a video and anything else a picture; no asset without a non-empty `url`.
    static std::optional<MediaAsset> fromJson(const QJsonObject& object);
    // `type`, `url`, then `thumbnailUrl` and `aspectRatio` when present.
    OrderedJsonObject toJson() const;

    bool operator==(const MediaAsset&) const = default;
};
