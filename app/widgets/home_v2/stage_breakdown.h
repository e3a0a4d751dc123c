// How a card's items spread over pipeline stages: a thin proportional bar (optional) over a wrapping legend
// of coloured dots, labels and counts. Closing and catch-all stages take the tertiary colour; the others
// the stage palette by position.
#pragma once

#include "models/home/widget_visual.h"

#include <QColor>
#include <QList>
#include <QWidget>

class StageBreakdownSection : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBarHeight = 7;

    StageBreakdownSection(QList<HomeWidgetStageBreakdownEntry> entries, bool showBar, QWidget* parent = nullptr);

    // The colour of entry `index` at this widget.
    QColor colorFor(int index) const;
    QWidget* bar() const { return bar_; }
    QWidget* legend() const { return legend_; }

private:
    QList<HomeWidgetStageBreakdownEntry> entries_;
    QWidget* bar_ = nullptr;
    QWidget* legend_ = nullptr;
};
