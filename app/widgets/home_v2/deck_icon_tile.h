// The tinted icon square at the start of every pointer row of the mobile deck: 34 by 34, radius 10, the
// card colour's tint behind the card's SVG icon (18 by 18) or its glyph (18), in the colour's text shade.
// `installMobileDeckIconTile()` makes it the pointer rows' icon tile.
#pragma once

#include "models/home_widget.h"

#include <QWidget>

class MobileDeckIconTile : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSize = 34;

    explicit MobileDeckIconTile(HomeWidget widget, QWidget* parent = nullptr);

    QColor tintColor() const;
    QColor iconColor() const;
    bool drawsAsset() const;
    QSize sizeHint() const override { return { kSize, kSize }; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    HomeWidget widget_;
};

void installMobileDeckIconTile();
