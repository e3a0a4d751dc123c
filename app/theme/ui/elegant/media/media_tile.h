// Thumbnails of media assets: the placeholder for a missing or broken picture and the rounded tile with
// a play mark for videos.
#pragma once

#include "theme/pressable_widget.h"
#include "theme/ui/elegant/media/media_asset.h"
#include "theme/orlo_tokens.h"

#include <QPointer>
#include <QSize>
#include <QWidget>

#include <functional>

class NetworkPicture;

// Glyphs of the media views (icon font code points).
struct MediaGlyphs {
    static constexpr char16_t kClose = 0xE1B2;
    static constexpr char16_t kPlay = 0xE13C;
    static constexpr char16_t kShare = 0xE155;
    static constexpr char16_t kSave = 0xE14D;
    static constexpr char16_t kExternalLink = 0xE0B9;
    static constexpr char16_t kBrokenPicture = 0xE1C0;
};

// A box in the neutral ink at 12 % with a centred missing-picture glyph; announced as the image "No media".
class MediaPlaceholder : public QWidget {
    Q_OBJECT
public:

    explicit MediaPlaceholder(qreal radius = 0, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal radius_;
};

class MediaTile : public PressableWidget {
    Q_OBJECT
public:
    static constexpr qreal kRadius = OrloRadius::kXs;

    MediaTile(MediaAsset asset, QSize size, std::function<void()> onTap, QWidget* parent = nullptr);

    const MediaAsset& asset() const { return asset_; }
    // The picture the tile shows (null when the address is empty).
    NetworkPicture* picture() const { return picture_; }
    // True while the placeholder stands in (empty address, loading or failed).
    bool showsPlaceholder() const;
    // "Video preview, tap to play" for a video, else "Media preview".
    static QString semanticLabel(const MediaAsset& asset);
    // The hover and press wash, drawn over the picture.
    void paintWash(QPainter& painter);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void trigger() override;

private:
    void refreshPlaceholder();

    MediaAsset asset_;
    std::function<void()> onTap_;
    NetworkPicture* picture_ = nullptr;
    MediaPlaceholder* placeholder_;
    QWidget* overlay_ = nullptr;
};
