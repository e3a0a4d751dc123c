// Pieces the bar charts share: the colour a series with a tone is drawn in, and how a legend's entries flow
// into lines.
#pragma once

#include <QColor>
#include <QList>

class QWidget;
enum class ElegantTone;

namespace ChartParts {

// neutral the tertiary text colour, warning the theme's warning colour, critical the danger colour; every
// other tone the secondary text colour.
QColor seriesToneColor(const QWidget* context, ElegantTone tone);

// Where each legend entry (its width in `entries`) goes when the entries flow left to right into lines
// `width` wide, `spacing` apart: its line (from 0) and its left edge. An entry too wide for any line
// takes a line of its own.
struct LegendPlace {
    int line = 0;
    qreal left = 0;
};
QList<LegendPlace> flowLegend(const QList<qreal>& entries, qreal width, qreal spacing);
// How many lines the flowed legend takes: 1 at the least.
int legendLineCount(const QList<LegendPlace>& places);

} // namespace ChartParts
