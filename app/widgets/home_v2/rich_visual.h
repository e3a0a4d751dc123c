// The plain renderer of a card's preview visual, by kind: a mini line chart, a trend chart, a bar
// breakdown (or horizontal bars), a stream poster, a stat grid or a status strip. A visual with nothing
// worth drawing for its kind draws nothing and takes no space (`drawsAnything`).
#pragma once

#include "models/home/widget_visual.h"

#include <QColor>
#include <QWidget>


class RichVisual : public QWidget {
    Q_OBJECT
public:
    RichVisual(HomeWidgetPreviewVisual visual, QColor accent, QWidget* parent = nullptr);

    bool drawsAnything() const { return content_ != nullptr; }
    // The chart, poster, grid or strip placed (nullptr when nothing is drawn).
    QWidget* content() const { return content_; }

private:
    HomeWidgetPreviewVisual visual_;
    QColor accent_;
    QWidget* content_ = nullptr;
};
