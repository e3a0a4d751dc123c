#include "theme/ui/elegant/media/media_carousel.h"
#include "toolkit/log_categories.h"

#include "platform/url_launcher.h"
#include "theme/ui/elegant/media/media_tile.h"
#include "theme/ui/elegant/media/media_viewer.h"
#include "utils/exception_text.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>

MediaCarousel::MediaCarousel(QList<MediaAsset> assets, QWidget* parent)
    : QWidget(parent)
    , assets_(std::move(assets))
{
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    if (assets_.isEmpty()) {
        setFixedHeight(0);
        return;
    }
    setFixedHeight(kTileSide);
    scroll_ = new QScrollArea;
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setWidgetResizable(false);
    scroll_->viewport()->setAutoFillBackground(false);
    scroll_->setStyleSheet(QString());
    auto* strip = new QWidget;
    strip->setAutoFillBackground(false);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kGap);
    for (int i = 0; i < assets_.size(); ++i) {
        auto* tile = new MediaTile(assets_[i], QSize(kTileSide, kTileSide), [this, i] { openAt(i); });
        tile->setObjectName(QStringLiteral("mediaTile%1").arg(i));
        tiles_.append(tile);
        row->addWidget(tile);
    }
    strip->adjustSize();
    scroll_->setWidget(strip);
    outer->addWidget(scroll_);
}

QSize MediaCarousel::sizeHint() const
{
    if (assets_.isEmpty())
        return QSize(0, 0);
    const int count = int(assets_.size());
    return QSize(count * kTileSide + (count - 1) * kGap, kTileSide);
}

void MediaCarousel::openAt(int index)
{
    if (index < 0 || index >= assets_.size())
        return;
    const MediaAsset& asset = assets_[index];
    if (asset.isVideo()) {
        if (const auto address = parseWebAddress(asset.url))
            try {
                UrlLauncher::open(*address);
            } catch (...) {
                qCDebug(lcUi).noquote() << QStringLiteral("[MediaCarousel] open failed: ") + exceptionText(std::current_exception());
            }
        return;
    }
    MediaViewer::open(this, assets_, index);
}
