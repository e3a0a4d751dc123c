#include "widgets/proposals/picture_strip.h"

#include "theme/app_icons.h"
#include "theme/shimmer_loader.h"
#include "widgets/documents/picture_tile.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>

QString PictureStripOption::label() const
{
    QStringList parts;
    const QString shown = line.value_or(QString());
    parts.append(shown.isEmpty() ? QStringLiteral("A picture of yours") : shown);
    if (note && !note->isEmpty())
        parts.append(*note);
    if (badge && !badge->isEmpty())
        parts.append(*badge);
    return parts.join(QStringLiteral(". "));
}

PictureStrip::PictureStrip(PictureStripParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    setObjectName(QStringLiteral("pictureStrip"));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroller = new QScrollArea;
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroller->setWidgetResizable(true);
    scroller->viewport()->setAutoFillBackground(false);
    scroller->setStyleSheet(QString());
    auto* row = new QWidget;
    row->setAutoFillBackground(false);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kTileGap);

    const bool pickable = bool(params_.onPick);
    for (const PictureStripOption& option : params_.options) {
        const QString id = option.id;
        const auto pick = params_.onPick;
        auto* tile = new PictureTile({ .label = option.label(),
                                       .onTap = pickable && option.enabled ? std::function<void()>([pick, id] { pick(id); }) : std::function<void()>(),
                                       .thumbnailUrl = option.thumbnailUrl,
                                       .documentId = option.id,
                                       .selected = params_.selectedId && *params_.selectedId == option.id,
                                       .checkered = option.transparent,
                                       .enabled = option.enabled,
                                       .badge = option.badge,
                                       .size = kTileSize });
        tile->setObjectName(QStringLiteral("stripTile_") + option.id);
        layout->addWidget(tile);
        ++tileCount_;
    }
    if (params_.loading) {
        auto* placeholder = new ShimmerLoader({ .width = kTileSize, .height = kTileSize, .radius = OrloRadius::kMd });
        placeholder->setObjectName(QStringLiteral("stripLoading"));
        placeholder->setFixedSize(kTileSize, kTileSize);
        layout->addWidget(placeholder);
        ++tileCount_;
    }
    if (params_.blankLabel) {
        auto* blank = new BlankPictureTile({ .label = *params_.blankLabel,
                                             .onTap = pickable ? params_.onBlank : std::function<void()>(),
                                             .selected = !params_.selectedId.has_value(),
                                             .size = kTileSize });
        blank->setObjectName(QStringLiteral("stripBlank"));
        layout->addWidget(blank);
        ++tileCount_;
    }
    if (params_.onSeeAll && pickable) {
        BlankPictureTileParams seeAll { .label = QStringLiteral("See all"), .onTap = params_.onSeeAll, .size = kTileSize };
        if (params_.moreCount)
            seeAll.headline = QStringLiteral("+%1").arg(*params_.moreCount);
        else
            seeAll.icon = AppIcons::forActionIconKey(QStringLiteral("open"));
        auto* tile = new BlankPictureTile(seeAll);
        tile->setObjectName(QStringLiteral("stripSeeAll"));
        layout->addWidget(tile);
        ++tileCount_;
    }
    layout->addStretch(1);
    scroller->setWidget(row);
    scroller->setFixedHeight(kTileSize + scroller->horizontalScrollBar()->sizeHint().height());
    outer->addWidget(scroller);
    if (tileCount_ == 0) {
        setVisible(false);
        setFixedHeight(0);
    }
}
