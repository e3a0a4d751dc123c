#include "widgets/home_v2/rich_visual.h"

#include "theme/app_theme.h"
#include "theme/ui/elegant/figures/bar_breakdown_chart.h"
#include "theme/ui/elegant/figures/horizontal_bar_chart.h"
#include "theme/ui/elegant/figures/mini_chart.h"
#include "theme/ui/elegant/text/highlighted_text.h"
#include "utils/widget_visual_layout.h"
#include "widgets/home_v2/home_chart_series.h"
#include "widgets/home_v2/stat_grid.h"
#include "widgets/home_v2/status_strip_chart.h"
#include "widgets/home_v2/stream_poster.h"
#include "widgets/home_v2/trend_chart.h"

#include <QVBoxLayout>

namespace {

HighlightedText* summaryText(const QString& text, TextStyle style, int maxLines)
{
    HighlightedTextParams params;
    params.text = text;
    params.style = std::move(style);
    params.color = [](const QWidget* c) { return AppTheme::txtPrimary(c); };
    params.maxLines = maxLines;
    auto* view = new HighlightedText(params);
    view->setObjectName(QStringLiteral("visualSummary"));
    return view;
}

} // namespace

RichVisual::RichVisual(HomeWidgetPreviewVisual visual, QColor accent, QWidget* parent)
    : QWidget(parent)
    , visual_(std::move(visual))
    , accent_(std::move(accent))
{
    setObjectName(QStringLiteral("richVisual"));
    auto* column = new QVBoxLayout(this);
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    if (!richVisualDraws(visual_)) {
        setFixedHeight(0);
        return;
    }
    const ChartInk ink = [ink = accent_](const QWidget*) { return ink; };
    const bool hasSummary = visual_.summary && !visual_.summary->isEmpty();
    switch (visual_.kind) {
    case WidgetVisualKind::sparkline:
        column->setContentsMargins(16, 4, 16, 12);
        content_ = new MiniChart(visual_.series, ink, 64);
        column->addWidget(content_);
        break;
    case WidgetVisualKind::multiLine:
        column->setContentsMargins(16, 4, 16, 12);
        content_ = TrendChart::forVisual(visual_);
        column->addWidget(content_);
        break;
    case WidgetVisualKind::donut:
        break;
    case WidgetVisualKind::bars: {
        column->setContentsMargins(16, 8, 16, 12);
        if (hasSummary) {
            column->addWidget(summaryText(*visual_.summary, AppTheme::plainText(14, 600), 1));
            column->addSpacing(12);
        }
        if (visual_.horizontal) {
            HorizontalBarChartParams params;
            params.labels = *visual_.labels;
            params.values = visual_.series;
            params.series = barChartSeriesOf(visual_.multiSeries);
            params.color = ink;
            params.valueLabels = visual_.valueLabels;
            content_ = new HorizontalBarChart(params);
        } else {
            BarBreakdownChartParams params;
            params.categories = *visual_.labels;
            params.values = visual_.series;
            params.series = barChartSeriesOf(visual_.multiSeries);
            params.color = ink;
            params.valueLabels = visual_.valueLabels;
            params.height = 168;
            params.valueFormatter = visualValueFormatter(visual_.unit);
            content_ = new BarBreakdownChart(params);
        }
        column->addWidget(content_);
        if (!visual_.stats.isEmpty()) {
            column->addSpacing(12);
            column->addWidget(new StatGrid(visual_.stats));
        }
        break;
    }
    case WidgetVisualKind::stream:
        column->setContentsMargins(16, 4, 16, 12);
        content_ = new StreamPoster(visual_, accent_);
        column->addWidget(content_);
        break;
    case WidgetVisualKind::statGrid:
        column->setContentsMargins(16, 8, 16, 16);
        if (hasSummary) {
            column->addWidget(summaryText(*visual_.summary, AppTheme::plainText(17, 500, 1.45), 4));
            column->addSpacing(16);
        }
        content_ = new StatGrid(visual_.stats);
        column->addWidget(content_);
        break;
    case WidgetVisualKind::statusStrip:
        column->setContentsMargins(16, 8, 16, 16);
        content_ = new StatusStripChart(*visual_.strip);
        column->addWidget(content_);
        break;
    }
}
