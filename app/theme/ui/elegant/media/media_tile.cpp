#include "theme/ui/elegant/media/media_tile.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/color_math.h"
#include "theme/ui/elegant/media/network_picture.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Drawn over the picture: a video's play mark and the tile's press wash.
class MediaTileOverlay : public QWidget {
public:
    explicit MediaTileOverlay(MediaTile* tile)
        : QWidget(tile)
        , tile_(tile)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), MediaTile::kRadius, MediaTile::kRadius);
        painter.setClipPath(clip);
        if (tile_->asset().isVideo()) {
            QRectF circle(0, 0, 32, 32);
            circle.moveCenter(QRectF(rect()).center());
            painter.setPen(Qt::NoPen);
            painter.setBrush(ColorMath::withAlpha(AppTheme::color(this, OrloColor::mediaStage), 0.4));
            painter.drawEllipse(circle);
            AppIcons::paintGlyph(painter, circle, QChar(MediaGlyphs::kPlay), 18, AppTheme::color(this, OrloColor::inkOnMedia));
        }
        tile_->paintWash(painter);
    }

private:
    MediaTile* tile_;
};

} // namespace

MediaPlaceholder::MediaPlaceholder(qreal radius, QWidget* parent)
    : QWidget(parent)
    , radius_(radius)
{
    setAccessibleName(QStringLiteral("No media"));
    setAccessibleDescription(QStringLiteral("image"));
}

void MediaPlaceholder::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), radius_, radius_);
    const QColor ink = AppTheme::color(this, OrloColor::neutralInk);
    painter.fillPath(box, ColorMath::withAlpha(ink, 0.12));
    AppIcons::paintGlyph(painter, QRectF(rect()), QChar(MediaGlyphs::kBrokenPicture), 20, ink);
}

MediaTile::MediaTile(MediaAsset asset, QSize size, std::function<void()> onTap, QWidget* parent)
    : PressableWidget(parent)
    , asset_(std::move(asset))
    , onTap_(std::move(onTap))
{
    setFixedSize(size);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(semanticLabel(asset_));
    setAccessibleDescription(QStringLiteral("image, button"));
    setToolTip(QString());
    placeholder_ = new MediaPlaceholder(kRadius, this);
    const QString address = asset_.pictureUrl();
    if (!address.isEmpty()) {
        picture_ = new NetworkPicture(address, NetworkPictureFit::cover, NetworkPictureBackdrop::none, false, this);
        picture_->setCornerRadius(kRadius);
        picture_->setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(picture_, &NetworkPicture::ready, this, &MediaTile::refreshPlaceholder);
        connect(picture_, &NetworkPicture::failed, this, &MediaTile::refreshPlaceholder);
    }
    placeholder_->setAttribute(Qt::WA_TransparentForMouseEvents);
    overlay_ = new MediaTileOverlay(this);
    refreshPlaceholder();
}

QString MediaTile::semanticLabel(const MediaAsset& asset)
{
    return asset.isVideo() ? QStringLiteral("Video preview, tap to play") : QStringLiteral("Media preview");
}

bool MediaTile::showsPlaceholder() const { return !placeholder_->isHidden(); }

void MediaTile::refreshPlaceholder()
{
    const bool ready = picture_ && picture_->state() == NetworkPictureState::ready;
    placeholder_->setVisible(!ready);
    if (picture_)
        picture_->setVisible(ready);
    update();
}

void MediaTile::resizeEvent(QResizeEvent*)
{
    placeholder_->setGeometry(rect());
    if (picture_)
        picture_->setGeometry(rect());
    overlay_->setGeometry(rect());
    overlay_->raise();
}

void MediaTile::paintEvent(QPaintEvent*)
{
    // The pointer state changed: the wash is drawn by the overlay above the picture.
    overlay_->update();
}

void MediaTile::paintWash(QPainter& painter) { paintPressWash(painter, kRadius); }

void MediaTile::trigger()
{
    if (onTap_)
        onTap_();
}
