#include "widgets/home_v2/analysis_zone.h"

#include "models/home/widget_signals.h"

AnalysisZone::AnalysisZone(const HomeWidgetAnalysis& analysis, bool pointsOnly, QWidget* parent)
    : AnalysisZone(tileAnalysisOf(analysis), pointsOnly, parent) {}
AnalysisZone::AnalysisZone(TileAnalysis analysis, bool pointsOnly, QWidget* parent)
    : QWidget(parent), analysis_(std::move(analysis)), pointsOnly_(pointsOnly) {}
void AnalysisZone::paintEvent(QPaintEvent*) {}
void AnalysisZone::build() {}
