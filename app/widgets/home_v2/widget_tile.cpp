#include "widgets/home_v2/widget_tile.h"

#include "widgets/home_v2/refreshing_overlay.h"

#include <QStackedLayout>

WidgetTileSheets& WidgetTileSheets::hooks()
{
    static WidgetTileSheets sheets;
    return sheets;
}

WidgetTile::WidgetTile(WidgetTileParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    stack_ = new QStackedLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

WidgetTile::~WidgetTile() = default;

void WidgetTile::setParams(WidgetTileParams params)
{
    params_ = std::move(params);
    rebuild();
}

int WidgetTile::effectiveMaxRows() const
{
    if (params_.maxRows)
        return *params_.maxRows;
    return params_.size == WidgetTileSize::large ? 7 : 3;
}

std::function<void()> WidgetTile::settingsAction() const { return {}; }

std::function<void(BriefingTimeWindow)> WidgetTile::digestOpener() const { return {}; }

void WidgetTile::rebuild()
{
    if (body_) {
        stack_->removeWidget(body_);
        body_->deleteLater();
    }
    body_ = new QWidget(this);
    stack_->addWidget(body_);
}
