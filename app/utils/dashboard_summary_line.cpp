#include "utils/dashboard_summary_line.h"

namespace {

std::optional<QString> summaryNonEmpty(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

std::optional<QString> summaryLineText(const HomeWidgetPreview& w, bool cardSubtitle)
{
    if (w.analysisLead)
        return w.analysisLead->trimmed();
    if (!w.previewItems.isEmpty()) {
        const HomeWidgetPreview::Item& first = w.previewItems.first();
        const QString title = first.title.trimmed();
        const QString subtitle = first.subtitle.trimmed();
        if (first.kind)
            return title.isEmpty() ? subtitle : title;
        return subtitle.isEmpty() ? title : subtitle;
    }
    if (!w.decisionLabels.isEmpty())
        return w.decisionLabels.first().trimmed();
    if (!w.hasDecisionsList && !w.actionQueue.isEmpty()) {
        const QString context = w.actionQueue.first().context.trimmed();
        return context.isEmpty() ? w.actionQueue.first().source.trimmed() : context;
    }
    if (w.leadSuggestion && (w.leadSuggestion->tone == u"critical" || w.leadSuggestion->tone == u"warning")
        && !w.leadSuggestion->title.trimmed().isEmpty())
        return w.leadSuggestion->title.trimmed();
    if (w.emptyReason) {
        switch (*w.emptyReason) {
        case HomeWidgetEmptyReason::notConnected:
            return QStringLiteral("Nothing connected yet.");
        case HomeWidgetEmptyReason::connecting:
            return QStringLiteral("Connected. The first data is on its way.");
        case HomeWidgetEmptyReason::notLive:
            return QStringLiteral("Nothing feeds this yet.");
        }
    }
    if (cardSubtitle && w.subtitle)
        return w.subtitle->trimmed();
    return std::nullopt;
}

} // namespace

DashboardSummaryLine summaryLineFor(const HomeWidgetPreview& widget, bool cardSubtitle)
{
    DashboardSummaryLine summary;
    if (widget.previewCount) {
        summary.count = *widget.previewCount;
    } else {
        int listed = 0;
        for (const HomeWidgetPreview::Item& item : widget.previewItems) {
            if (item.meta.value(QLatin1StringView("source")).toString() != u"system-notice")
                ++listed;
        }
        summary.count = widget.previewRemainder + listed + widget.decisionsTotal;
    }
    const std::optional<QString> line = summaryLineText(widget, cardSubtitle);
    summary.line = line ? summaryNonEmpty(*line) : std::nullopt;
    return summary;
}
