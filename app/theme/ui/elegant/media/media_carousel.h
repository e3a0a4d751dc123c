// A horizontal strip of 48 by 48 media tiles, 8 apart. A tapped video opens in the system's handler for
// its address; a tapped picture opens the full-screen media viewer on the whole list.
#pragma once

#include "theme/ui/elegant/media/media_asset.h"
#include "theme/orlo_tokens.h"

#include <QList>
#include <QWidget>

class MediaTile;
class QScrollArea;

class MediaCarousel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTileSide = 48;
    static constexpr int kGap = OrloSpacing::kSm;

    explicit MediaCarousel(QList<MediaAsset> assets, QWidget* parent = nullptr);

    const QList<MediaAsset>& assets() const { return assets_; }
    QList<MediaTile*> tiles() const { return tiles_; }
    // What a tap on tile `index` does (also the tiles' tap action).
    void openAt(int index);

    QSize sizeHint() const override;

private:
    QList<MediaAsset> assets_;
    QList<MediaTile*> tiles_;
    QScrollArea* scroll_ = nullptr;
};
