#include "widgets/home_v2/stage_breakdown.h"

StageBreakdownSection::StageBreakdownSection(QList<HomeWidgetStageBreakdownEntry> entries, bool, QWidget* parent)
    : QWidget(parent), entries_(std::move(entries)) {}
QColor StageBreakdownSection::colorFor(int) const { return {}; }
