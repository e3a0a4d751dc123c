// The series colours of the kit's stacked charts, one palette per size of chart and per theme: three
// colours for two or three series, six for four or more. Defined with the theme's other colours
// (app_theme.cpp).
#pragma once

#include <QColor>
#include <QList>

class QWidget;

namespace ChartPalette {
// The palette for `seriesCount` series in the theme in force at `context`.
QList<QColor> series(const QWidget* context, int seriesCount);
QList<QColor> series(bool dark, int seriesCount);
}
