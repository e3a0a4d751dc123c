// Statistics as cards in a responsive grid (`StatGrid`, at most six, columns by `statGridColumns`) and one
// statistic's card (`StatCard`: value scaled down to fit, label, delta as a tone chip or plain text).
#pragma once

#include "models/home/widget_visual.h"

#include <QList>
#include <QWidget>

class HighlightedText;

class StatCard : public QWidget {
    Q_OBJECT
public:
    explicit StatCard(HomeWidgetStat stat, QWidget* parent = nullptr);

    const HomeWidgetStat& stat() const { return stat_; }
    QColor valueColor() const;
    // The value's point size after scaling down to the card's width.
    qreal fittedValueSize() const;
    HighlightedText* labelLabel() const { return label_; }
    // The delta chip (warning, critical) or plain delta text; nullptr without a delta.
    QWidget* deltaView() const { return delta_; }
    bool deltaIsChip() const { return deltaChip_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    HomeWidgetStat stat_;
    QWidget* value_ = nullptr;
    HighlightedText* label_ = nullptr;
    QWidget* delta_ = nullptr;
    bool deltaChip_ = false;
};

class StatGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxStats = 6;

    explicit StatGrid(QList<HomeWidgetStat> stats, QWidget* parent = nullptr);

    int columns() const { return columns_; }
    int rows() const;
    QList<StatCard*> cards() const { return cards_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void relayout(int width);

    QList<HomeWidgetStat> stats_;
    QList<StatCard*> cards_;
    int columns_ = 0;
};
