// A grid of vector icons with labels (the quick-create shortcuts): tiles of (W − (columns − 1) × spacing)
// / columns flow left to right and wrap. Each tile is a button named by its label; the tiles take one Tab
// stop and the arrow keys move between them.
#pragma once

#include "theme/orlo_tokens.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <functional>

class RovingFocus;

struct IconGridItem {
    QString iconName;                   // the asset "assets/icons/" + name + ".svg"
    QString label;
    std::function<void()> onTap;
};

struct IconGridParams {
    QList<IconGridItem> items;
    int columns = 4;
    qreal iconSize = 24;
    qreal spacing = OrloSpacing::kLg;                 // between tiles of a row
    qreal runSpacing = OrloSpacing::kXl;              // between rows
    qreal opacity = 0.8;                // of icons and labels
};

class IconGrid : public QWidget {
    Q_OBJECT
public:
    explicit IconGrid(IconGridParams params, QWidget* parent = nullptr);

    const IconGridParams& params() const { return params_; }
    qreal tileWidth(qreal width) const;
    qreal tileHeight() const;
    // The tiles' boxes in a grid `width` wide.
    QList<QRectF> tileRects(qreal width) const;
    int tileAt(const QPointF& point) const;
    // The tile buttons, in item order.
    QList<QWidget*> tiles() const { return tiles_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class Tile;

    IconGridParams params_;
    QList<QWidget*> tiles_;
    RovingFocus* focusStop_;
};
