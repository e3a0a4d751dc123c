#include "models/home/dashboard_need_line.h"

#include "models/home/widget_preview.h"
#include "utils/dashboard_summary_line.h"

std::optional<DashboardNeedLine> DashboardNeedLine::of(const HomeWidget& card)
{
    const std::optional<DashboardNeed> need = dashboardNeedOf(card);
    const std::optional<HomeWidgetNeed> judged = HomeWidgetPreview::need(card);
    if (!need && !(judged && judged->asks))
        return std::nullopt;

    const std::optional<SuggestedAction> lead = HomeWidgetPreview::leadSuggestion(card);
    const bool urgent = lead && (need == DashboardNeed::critical || need == DashboardNeed::warning);
    const DashboardSummaryLine summary = summaryLineFor(card, /*cardSubtitle=*/false);

    DashboardNeedLine line { .card = card, .need = need };
    const QString leadTitle = lead ? lead->title.trimmed() : QString();
    line.text = urgent && !leadTitle.isEmpty() ? leadTitle : summary.line.value_or(QString());

    const QList<HomeWidgetPreviewItem> rows = HomeWidgetPreview::previewItems(card);
    if (!rows.isEmpty()) {
        const HomeWidgetPreviewItem& first = rows.first();
        if (first.kind == QLatin1StringView("story") && first.goalLine && line.text == first.title.trimmed())
            line.goalLine = first.goalLine;
    }
    line.waiting = HomeWidgetPreview::decisionsTotal(card);
    line.count = summary.count;
    if (urgent && !lead->route.isEmpty())
        line.suggestion = lead;
    return line;
}

std::optional<QString> DashboardNeedLine::fromTail() const
{
    if (waiting > 0)
        return QString::number(waiting) + QStringLiteral(" waiting");
    if (!need && count > 0)
        return QString::number(count);
    return std::nullopt;
}

std::optional<QString> DashboardNeedLine::actionLabel() const
{
    if (suggestion)
        return suggestion->actionLabel;
    return HomeWidgetPreview::actLabel(card);
}
