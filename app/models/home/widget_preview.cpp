#include "models/home/widget_preview.h"

#include "models/decision_ref.h"

#include <QJsonArray>
#include <QJsonValue>

#include <cmath>
#include <limits>

std::optional<QJsonObject> buildWidgetMetadata(const std::optional<QJsonObject>& payload)
{
    if (!payload || payload->isEmpty())
        return std::nullopt;
    return *payload;
}

namespace HomeWidgetPreview {

QList<HomeWidgetPreviewItem> previewItems(const HomeWidget& widget)
{
    QList<HomeWidgetPreviewItem> items;
    if (!widget.metadata)
        return items;
    const QJsonValue list = widget.metadata->value(widget_meta::previewItems);
    if (!list.isArray())
        return items;
    for (const QJsonValue& entry : list.toArray()) {
        if (!entry.isObject())
            continue;
        if (auto item = HomeWidgetPreviewItem::fromJson(entry.toObject()))
            items.append(*item);
    }
    return items;
}

int previewRemainder(const HomeWidget& widget)
{
    if (!widget.metadata)
        return 0;
    const QJsonValue value = widget.metadata->value(widget_meta::previewRemainder);
    if (!value.isDouble())
        return 0;
    const double truncated = std::trunc(value.toDouble());
    if (!std::isfinite(truncated))
        return 0;
    return int(qBound(double(std::numeric_limits<int>::min()), truncated, double(std::numeric_limits<int>::max())));
}

std::optional<QString> previewRemainderRoute(const HomeWidget&) { return std::nullopt; }
std::optional<int> previewCount(const HomeWidget&) { return std::nullopt; }
std::optional<HomeWidgetPreviewVisual> previewVisual(const HomeWidget&) { return std::nullopt; }
std::optional<HomeWidgetAnalysis> analysis(const HomeWidget&) { return std::nullopt; }
QList<SuggestedAction> suggestedActions(const HomeWidget&) { return {}; }
std::optional<SuggestedAction> leadSuggestion(const HomeWidget&) { return std::nullopt; }
std::optional<QString> suggestedActionsFor(const HomeWidget&) { return std::nullopt; }
std::optional<int> suggestedActionsForCount(const HomeWidget&) { return std::nullopt; }
QList<DecisionRef> decisions(const HomeWidget&) { return {}; }
int decisionsTotal(const HomeWidget&) { return 0; }
std::optional<QString> decisionsRoute(const HomeWidget&) { return std::nullopt; }
QList<ActionRef> actions(const HomeWidget&) { return {}; }
QList<HomeWidgetStageBreakdownEntry> stageBreakdown(const HomeWidget&) { return {}; }
std::optional<WidgetTagline> tagline(const HomeWidget&) { return std::nullopt; }
std::optional<QString> emptyLine(const HomeWidget&, const QDateTime&) { return std::nullopt; }
std::optional<WidgetEmptyReason> emptyReason(const HomeWidget&) { return std::nullopt; }
bool hasRenderableContent(const HomeWidget&) { return false; }
QList<WidgetTileSize> supportedSizes(const HomeWidget&) { return { WidgetTileSize::small }; }
std::optional<WidgetCoveredRow> coveredRow(const HomeWidget&) { return std::nullopt; }
std::optional<WidgetUnhandledRow> unhandledRow(const HomeWidget&) { return std::nullopt; }
std::optional<QString> zoneNote(const HomeWidget&) { return std::nullopt; }
QList<HomeWidgetPreviewItem> trackingHealth(const HomeWidget&) { return {}; }
QList<HomeWidgetPreviewItem> pendingMemoryCaptures(const HomeWidget&) { return {}; }
std::optional<HomeWidgetPlaybar> playbar(const HomeWidget&) { return std::nullopt; }
QList<LaneRow> lane(const HomeWidget&) { return {}; }
int laneMore(const HomeWidget&) { return 0; }
int laneWireLength(const HomeWidget&) { return 0; }
std::optional<HomeWidgetNeed> need(const HomeWidget&) { return std::nullopt; }
std::optional<QString> actLabel(const HomeWidget&) { return std::nullopt; }

} // namespace HomeWidgetPreview
