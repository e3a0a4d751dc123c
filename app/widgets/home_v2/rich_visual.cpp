#include "widgets/home_v2/rich_visual.h"

void RichVisual::setTrendChartBuilder(TrendChartBuilder) {}
RichVisual::RichVisual(HomeWidgetPreviewVisual visual, QColor accent, QWidget* parent)
    : QWidget(parent), visual_(std::move(visual)), accent_(std::move(accent)) {}
