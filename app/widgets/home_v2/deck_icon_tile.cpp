#include "widgets/home_v2/deck_icon_tile.h"

MobileDeckIconTile::MobileDeckIconTile(HomeWidget widget, QWidget* parent) : QWidget(parent), widget_(std::move(widget)) {}
QColor MobileDeckIconTile::tintColor() const { return {}; }
QColor MobileDeckIconTile::iconColor() const { return {}; }
bool MobileDeckIconTile::drawsAsset() const { return false; }
void MobileDeckIconTile::paintEvent(QPaintEvent*) {}
void installMobileDeckIconTile() {}
