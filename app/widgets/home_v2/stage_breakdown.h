// How a card's items spread over pipeline stages: a thin proportional bar (optional) over a wrapping legend
// of coloured dots, labels and counts. Closing and catch-all stages take the tertiary colour; the others
// the stage palette by position.
#pragma once

#include "models/home/widget_visual.h"
#include "theme/text_style.h"

#include <QColor>
#include <QList>
#include <QWidget>

#include <functional>

class StageLegendItem;

class StageBreakdownSection : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBarHeight = 7;

    StageBreakdownSection(QList<HomeWidgetStageBreakdownEntry> entries, bool showBar, QWidget* parent = nullptr);

    // The colour of entry `index` at this widget.
    QColor colorFor(int index) const;
    QWidget* bar() const { return bar_; }
    QWidget* legend() const { return legend_; }
    QList<StageLegendItem*> legendItems() const { return items_; }

private:
    QList<HomeWidgetStageBreakdownEntry> entries_;
    QWidget* bar_ = nullptr;
    QWidget* legend_ = nullptr;
    QList<StageLegendItem*> items_;
};

// One legend entry of a stage bar: a swatch (a circle, or a square with rounded corners), a gap and a line
// of text; colours resolve at paint time so the entry follows the theme.
struct StageLegendItemParams {
    QString text;
    std::function<QColor(const QWidget*)> swatch;
    std::function<QColor(const QWidget*)> color;
    std::function<TextStyle(const QWidget*)> style;
    qreal swatchSize = 6;
    qreal swatchRadius = 3;
    qreal gap = 4;
};

class StageLegendItem : public QWidget {
    Q_OBJECT
public:
    explicit StageLegendItem(StageLegendItemParams params, QWidget* parent = nullptr);
    const QString& text() const { return params_.text; }
    QColor swatchColor() const { return params_.swatch(this); }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    StageLegendItemParams params_;
};
