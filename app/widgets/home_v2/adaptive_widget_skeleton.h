// The placeholder card shown while home cards load: a card (card background, radius 16, a 0.5 border in
// the neutral border colour at 30 %, the theme's card shadow) with 16 of margin across and 8 down, holding
// shimmering blocks for the icon (36 by 36), the title (150 by 16) and subtitle (100 by 14), and two body
// lines (full width and 200, 14 high).
//
// Tests: `tests/home_views/small_home_views_test.cpp`; shots in the home views gallery.
#pragma once

#include <QWidget>

class ShimmerLoader;

class AdaptiveWidgetSkeleton : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMarginX = 16;
    static constexpr int kMarginY = 8;
    static constexpr int kPadding = 16;
    static constexpr qreal kRadius = 16;

    explicit AdaptiveWidgetSkeleton(QWidget* parent = nullptr);

    // The card's box inside the margins.
    QRect cardRect() const;
    // The shimmer blocks: icon, title, subtitle, first body line, second body line.
    QList<ShimmerLoader*> blocks() const { return blocks_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<ShimmerLoader*> blocks_;
};
