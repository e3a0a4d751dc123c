// The tone mix bar: how a set splits between the three tone sides, as one rounded bar of segments in
// proportion to their counts, with a legend of dots and labels under it.
#pragma once

#include "theme/ui/elegant/figures/signal_line.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <QWidget>

struct ToneMixSlice {
    ToneSide side = ToneSide::neutral;
    int count = 0;
    QString label;
};

class ToneMixBar : public QWidget {
    Q_OBJECT
public:
    struct LegendEntry {
        int slice;         // index into keptSlices()
        QRectF dot;        // 8 across
        QRectF label;      // the label's box (may hold several lines)
        QStringList lines;
    };

    explicit ToneMixBar(QList<ToneMixSlice> slices = {}, qreal maxWidth = 360, QWidget* parent = nullptr);

    void setSlices(QList<ToneMixSlice> slices);
    const QList<ToneMixSlice>& slices() const { return slices_; }
    qreal maxWidth() const { return maxWidth_; }
    void setMaxWidth(qreal maxWidth);

    // The slices with a count above 0, in their order.
    QList<ToneMixSlice> keptSlices() const;
    // Segments of the bar (7 high at the top), one per kept slice, for a box `width` wide.
    QList<QRectF> segments(qreal width) const;
    // Legend entries for a box `width` wide; `height` receives the height of the whole control.
    QList<LegendEntry> legend(qreal width, qreal* height = nullptr) const;

    static QString accessibilityLabel(const QList<ToneMixSlice>& slices);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return { 0, 0 }; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    QList<ToneMixSlice> slices_;
    qreal maxWidth_;
};
