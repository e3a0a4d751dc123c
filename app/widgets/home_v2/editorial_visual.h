// The editorial renderer of a card's preview visual: a large serif figure with a muted caption, an alert
// line, one stacked bar per stage or a proportion bar, and a two-column hairline grid of up to four
// statistics. Used for bars visuals with a summary and, in the editorial look, for stat-grid visuals.
// The arithmetic lives in `utils/widget_visual_layout.h`. Tests: `tests/home_visuals/`.
#pragma once

#include "models/home/widget_visual.h"

#include <QList>
#include <QWidget>

class QLabel;

class EditorialVisual : public QWidget {
    Q_OBJECT
public:
    static constexpr int kStageGap = 13;

    explicit EditorialVisual(HomeWidgetPreviewVisual visual, QWidget* parent = nullptr);

    static bool handles(const HomeWidgetPreviewVisual& visual, bool editorial);

    const HomeWidgetPreviewVisual& visual() const { return visual_; }
    // The parts shown (nullptr / empty when absent).
    QLabel* figureLabel() const { return figure_; }
    QLabel* alertLabel() const { return alert_; }
    QLabel* bodyLabel() const { return body_; }
    QWidget* proportionBar() const { return proportion_; }
    QList<QWidget*> stageRows() const { return stageRows_; }
    QWidget* legend() const { return legend_; }
    QWidget* grid() const { return grid_; }

private:
    void buildBars();
    void buildStats();

    HomeWidgetPreviewVisual visual_;
    QLabel* figure_ = nullptr;
    QLabel* alert_ = nullptr;
    QLabel* body_ = nullptr;
    QWidget* proportion_ = nullptr;
    QList<QWidget*> stageRows_;
    QWidget* legend_ = nullptr;
    QWidget* grid_ = nullptr;
};

// One editorial stage bar, painted from `stageBarLayout` at its width.
class EditorialStageBar : public QWidget {
    Q_OBJECT
public:
    EditorialStageBar(QList<double> points, double largest, QList<QColor> fills, QWidget* parent = nullptr);
    QSize sizeHint() const override { return { 120, 6 }; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<double> points_;
    double largest_;
    QList<QColor> fills_;
};
