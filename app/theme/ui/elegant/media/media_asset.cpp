#include "theme/ui/elegant/media/media_asset.h"

#include <QJsonValue>

QString MediaAsset::pictureUrl() const
{
    if (isVideo() && thumbnailUrl && !thumbnailUrl->isEmpty())
        return *thumbnailUrl;
    return url;
}

std::optional<MediaAsset> MediaAsset::fromJson(const QJsonObject& object)
{
    const QJsonValue url = object.value(QStringLiteral("url"));
    if (!url.isString() || url.toString().isEmpty())
        return std::nullopt;
    MediaAsset asset;
    asset.type = object.value(QStringLiteral("type")).toString() == QLatin1String("video") ? MediaAssetType::video : MediaAssetType::image;
    asset.url = url.toString();
    const QJsonValue thumbnail = object.value(QStringLiteral("thumbnailUrl"));
    if (thumbnail.isString())
        asset.thumbnailUrl = thumbnail.toString();
    const QJsonValue ratio = object.value(QStringLiteral("aspectRatio"));
    if (ratio.isDouble())
        asset.aspectRatio = ratio.toDouble();
    return asset;
}

OrderedJsonObject MediaAsset::toJson() const
{
    OrderedJsonObject out { { "type", isVideo() ? "video" : "image" }, { "url", url } };
    out.insertIf("thumbnailUrl", thumbnailUrl);
    out.insertIf("aspectRatio", aspectRatio);
    return out;
}
