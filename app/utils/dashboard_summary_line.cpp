#include "utils/dashboard_summary_line.h"

#include "models/decision_ref.h"
#include "models/home/widget_preview.h"

namespace {

std::optional<QString> summaryNonEmpty(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

std::optional<QString> summaryLineText(const HomeWidget& w, const QList<HomeWidgetPreviewItem>& rows, bool cardSubtitle)
{
    if (const auto analysis = HomeWidgetPreview::analysis(w)) {
        if (const auto lead = analysis->lead())
            return lead;
    }
    if (!rows.isEmpty()) {
        const HomeWidgetPreviewItem& first = rows.first();
        const QString title = first.title.trimmed();
        const QString subtitle = first.subtitle.value_or(QString()).trimmed();
        if (first.kind)
            return title.isEmpty() ? subtitle : title;
        return subtitle.isEmpty() ? title : subtitle;
    }
    const QList<DecisionRef> decisions = HomeWidgetPreview::decisions(w);
    if (!decisions.isEmpty())
        return decisions.first().label.trimmed();
    const bool hasDecisionsList = w.metadata && w.metadata->value(widget_meta::decisions).isArray();
    if (!hasDecisionsList) {
        const std::optional<ActionQueue> queue = HomeWidgetPreview::actionQueue(w);
        if (queue && !queue->items.isEmpty()) {
            const ActionItem& first = queue->items.first();
            const QString context = first.context.value_or(QString()).trimmed();
            return context.isEmpty() ? first.source.trimmed() : context;
        }
    }
    if (const auto lead = HomeWidgetPreview::leadSuggestion(w);
        lead && (lead->tone == PreviewTone::critical || lead->tone == PreviewTone::warning)
        && !lead->title.trimmed().isEmpty())
        return lead->title.trimmed();
    if (const auto reason = HomeWidgetPreview::emptyReason(w)) {
        switch (*reason) {
        case WidgetEmptyReason::notConnected:
            return QStringLiteral("Nothing connected yet.");
        case WidgetEmptyReason::connecting:
            return QStringLiteral("Connected. The first data is on its way.");
        case WidgetEmptyReason::notLive:
            return QStringLiteral("Nothing feeds this yet.");
        }
    }
    if (cardSubtitle && w.subtitle)
        return w.subtitle->trimmed();
    return std::nullopt;
}

} // namespace

DashboardSummaryLine summaryLineFor(const HomeWidget& widget, bool cardSubtitle)
{
    const QList<HomeWidgetPreviewItem> rows = HomeWidgetPreview::previewItems(widget);
    DashboardSummaryLine summary;
    if (const auto count = HomeWidgetPreview::previewCount(widget)) {
        summary.count = *count;
    } else {
        int listed = 0;
        for (const HomeWidgetPreviewItem& item : rows) {
            if (!item.meta || item.meta->value(QLatin1StringView("source")).toString() != u"system-notice")
                ++listed;
        }
        summary.count = HomeWidgetPreview::previewRemainder(widget) + listed + HomeWidgetPreview::decisionsTotal(widget);
    }
    const std::optional<QString> line = summaryLineText(widget, rows, cardSubtitle);
    summary.line = line ? summaryNonEmpty(*line) : std::nullopt;
    return summary;
}
