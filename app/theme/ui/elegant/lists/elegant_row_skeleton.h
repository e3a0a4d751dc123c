// A shimmering placeholder for a row that is still loading: `lines` bars in a card (padding 12), the first
// 14 high, later ones 12, with 8 above the second bar and 6 above each later one; each bar is its width
// fraction of the card's inner width (the last fraction repeats).
#pragma once

#include <QList>
#include <QMargins>
#include <QRect>
#include <QWidget>

#include <optional>

class ElegantCard;
class ShimmerLoader;

class ElegantRowSkeleton : public QWidget {
    Q_OBJECT
public:
    explicit ElegantRowSkeleton(int lines, QList<qreal> widths = { 0.55, 0.85 },
                                std::optional<QMargins> margin = std::nullopt, QWidget* parent = nullptr);

    // The bars of `lines` lines in a box `width` wide, from its top left.
    static QList<QRect> barRects(int lines, const QList<qreal>& widths, int width);

    ElegantCard* card() const { return card_; }
    QList<ShimmerLoader*> bars() const { return bars_; }

private:
    ElegantCard* card_;
    QList<ShimmerLoader*> bars_;
};
