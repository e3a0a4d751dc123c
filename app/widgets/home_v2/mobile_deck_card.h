// The frame every content page of the mobile home deck shares, and its card decoration.
//
// `mobileDeckCardDecoration(context)`: card background, a 0.5 hairline border, radius 24; two soft shadows
// in the light theme, none in the dark one (also the tile's deck look and the deck's all-clear card use it).
//
// `MobileDeckContentCard(child)`: sits 8 in from the sides and 4 from the top and bottom of its page and
// takes the page's height; the card, clipped to its shape and aligned to the top, is as tall as its content
// up to that height, and taller content scrolls inside it. A 28 high fade at the top and at the bottom edge
// shows (over 140 ms) whenever there is more to scroll that way.
#pragma once

#include "theme/box_decoration.h"

#include <QPointer>
#include <QWidget>

class AnimatedValue;
class QScrollArea;

BoxDecoration mobileDeckCardDecoration(const QWidget* context);

class MobileDeckContentCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSideInset = 8;
    static constexpr int kVerticalInset = 4;
    static constexpr int kRadius = 24;
    static constexpr int kFadeHeight = 28;
    static constexpr int kFadeMs = 140;

    explicit MobileDeckContentCard(QWidget* child, QWidget* parent = nullptr);

    QWidget* child() const { return child_; }
    QScrollArea* scrollArea() const { return scroll_; }
    // The card's rectangle inside the frame (as tall as its content, up to the page).
    QRect cardRect() const;
    bool topFadeShown() const { return topFade_; }
    bool bottomFadeShown() const { return bottomFade_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layOut();
    void updateFades();

    QPointer<QWidget> child_;
    QScrollArea* scroll_ = nullptr;
    QWidget* fadeLayer_ = nullptr;
    AnimatedValue* topOpacity_ = nullptr;
    AnimatedValue* bottomOpacity_ = nullptr;
    bool topFade_ = false;
    bool bottomFade_ = false;
};
