// The card's chart series in the kit charts' terms: a `HomeWidgetMultiSeries` becomes a `BarChartSeries`
// (same label and points) and its `PreviewTone` the kit tone of the same name, so the horizontal bars and
// the bar breakdown colour, hatch and halve series by the card's tones.
#pragma once

#include "models/home/widget_visual.h"
#include "theme/ui/elegant/figures/bar_breakdown_chart.h"

ElegantTone elegantToneOf(PreviewTone tone);
QList<BarChartSeries> barChartSeriesOf(const QList<HomeWidgetMultiSeries>& series);
