#include "models/home/widget_preview.h"

#include "models/decision_group.h"
#include "models/decision_ref.h"
#include "models/home/widget_json.h"
#include "toolkit/log_categories.h"

#include <QJsonArray>
#include <QJsonValue>

#include <array>

namespace {

enum class CardMetaKind { text, number, boolean, map, list };

struct CardMetaKey {
    QLatin1StringView key;
    CardMetaKind kind;
};

// The keys a card's metadata keeps, in the order they are copied, with the JSON type each must have.
// `suggestedActions` is handled at its place on its own.
const std::array<CardMetaKey, 44> kCardMetadataKeys { {
    { widget_meta::shapeId, CardMetaKind::text },
    { widget_meta::module, CardMetaKind::text },
    { widget_meta::areaKey, CardMetaKind::text },
    { widget_meta::actLabel, CardMetaKind::text },
    { widget_meta::tagline, CardMetaKind::map },
    { widget_meta::emptyLines, CardMetaKind::list },
    { widget_meta::suggestedActionsFor, CardMetaKind::text },
    { widget_meta::suggestedActionsForCount, CardMetaKind::number },
    { widget_meta::narrowing, CardMetaKind::map },
    { widget_meta::previewItems, CardMetaKind::list },
    { widget_meta::previewRemainder, CardMetaKind::number },
    { widget_meta::previewRemainderRoute, CardMetaKind::text },
    { widget_meta::count, CardMetaKind::number },
    { widget_meta::emptyState, CardMetaKind::map },
    { widget_meta::zoneNote, CardMetaKind::text },
    { widget_meta::pendingMemoryCaptures, CardMetaKind::list },
    { widget_meta::pendingMemoryCapturesCount, CardMetaKind::number },
    { widget_meta::trackingHealth, CardMetaKind::list },
    { widget_meta::trackingHealthCount, CardMetaKind::number },
    { widget_meta::supportedSizes, CardMetaKind::list },
    { widget_meta::previewVisual, CardMetaKind::map },
    { widget_meta::actionRow, CardMetaKind::map },
    { widget_meta::suggestedActions, CardMetaKind::list },
    { widget_meta::actions, CardMetaKind::list },
    { widget_meta::actionQueue, CardMetaKind::map },
    { widget_meta::decisions, CardMetaKind::list },
    { widget_meta::decisionGroups, CardMetaKind::list },
    { widget_meta::lane, CardMetaKind::list },
    { widget_meta::laneMore, CardMetaKind::number },
    { widget_meta::decisionsTotal, CardMetaKind::number },
    { widget_meta::decisionsRoute, CardMetaKind::text },
    { widget_meta::playbar, CardMetaKind::map },
    { widget_meta::analysis, CardMetaKind::map },
    { widget_meta::yesterday, CardMetaKind::map },
    { widget_meta::widgetInstance, CardMetaKind::map },
    { widget_meta::subject, CardMetaKind::map },
    { widget_meta::supportsResync, CardMetaKind::boolean },
    { widget_meta::drillTarget, CardMetaKind::map },
    { widget_meta::destination, CardMetaKind::map },
    { widget_meta::stageBreakdown, CardMetaKind::list },
    { widget_meta::totalImpressionsThisWeek, CardMetaKind::number },
    { widget_meta::totalImpressionsLastWeek, CardMetaKind::number },
    { widget_meta::weeklyDeltaPct, CardMetaKind::number },
    { widget_meta::postActivityPlatforms, CardMetaKind::list },
} };

bool cardMetaValueHasKind(const QJsonValue& value, CardMetaKind kind)
{
    switch (kind) {
    case CardMetaKind::text:
        return value.isString();
    case CardMetaKind::number:
        return value.isDouble();
    case CardMetaKind::boolean:
        return value.isBool();
    case CardMetaKind::map:
        return value.isObject();
    case CardMetaKind::list:
        return value.isArray();
    }
    return false;
}

// The older suggestion list: {label, why?, target {route}, pair {thing}?, id?} per entry.
QJsonArray convertedLegacySuggestions(const QJsonArray& suggestions, const QJsonValue& shapeId)
{
    QJsonArray converted;
    for (const QJsonValue& element : suggestions) {
        if (!element.isObject())
            continue;
        const QJsonObject suggestion = element.toObject();
        const QJsonValue label = suggestion.value(QLatin1StringView("label"));
        const QJsonValue target = suggestion.value(QLatin1StringView("target"));
        if (!label.isString() || !target.isObject())
            continue;
        const QJsonValue route = target.toObject().value(QLatin1StringView("route"));
        if (!route.isString())
            continue;
        QJsonObject action;
        action.insert(QStringLiteral("title"), label);
        const QJsonValue why = suggestion.value(QLatin1StringView("why"));
        if (why.isString())
            action.insert(QStringLiteral("description"), why);
        action.insert(QStringLiteral("actionLabel"), label);
        action.insert(QStringLiteral("route"), route);
        const QJsonValue pair = suggestion.value(QLatin1StringView("pair"));
        if (pair.isObject() && pair.toObject().value(QLatin1StringView("thing")).isString())
            action.insert(QStringLiteral("icon"), pair.toObject().value(QLatin1StringView("thing")));
        const QJsonValue id = suggestion.value(QLatin1StringView("id"));
        if (id.isString() && shapeId.isString()) {
            action.insert(QStringLiteral("dismissId"), id);
            action.insert(QStringLiteral("shapeId"), shapeId);
        }
        converted.append(action);
    }
    return converted;
}

QJsonValue cardMetaValue(const HomeWidget& widget, QLatin1StringView key)
{
    if (!widget.metadata)
        return QJsonValue(QJsonValue::Undefined);
    return widget.metadata->value(key);
}

QList<HomeWidgetPreviewItem> previewRowsAt(const HomeWidget& widget, QLatin1StringView key)
{
    QList<HomeWidgetPreviewItem> items;
    const QJsonValue list = cardMetaValue(widget, key);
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

QList<WidgetLink> widgetLinksOf(const QJsonValue& value)
{
    QList<WidgetLink> links;
    if (!value.isArray())
        return links;
    for (const QJsonValue& element : value.toArray()) {
        if (!element.isObject())
            continue;
        const QJsonObject link = element.toObject();
        const auto label = widget_json::text(link, QLatin1StringView("label"));
        const auto route = widget_json::text(link, QLatin1StringView("route"));
        if (label && route)
            links.append(WidgetLink { *label, *route });
    }
    return links;
}

} // namespace

std::optional<QJsonObject> buildWidgetMetadata(const std::optional<QJsonObject>& payload)
{
    if (!payload)
        return std::nullopt;
    QJsonObject metadata;
    for (const CardMetaKey& entry : kCardMetadataKeys) {
        const QJsonValue value = payload->value(entry.key);
        if (entry.key == widget_meta::suggestedActions && !value.isArray()) {
            const QJsonValue legacy = payload->value(widget_meta::legacySuggestions);
            if (legacy.isArray()) {
                metadata.insert(widget_meta::suggestedActions,
                    convertedLegacySuggestions(legacy.toArray(), payload->value(widget_meta::shapeId)));
            }
            continue;
        }
        if (cardMetaValueHasKind(value, entry.kind))
            metadata.insert(entry.key, value);
    }
    if (metadata.isEmpty())
        return std::nullopt;
    return metadata;
}

namespace HomeWidgetPreview {

QList<HomeWidgetPreviewItem> previewItems(const HomeWidget& widget)
{
    return previewRowsAt(widget, widget_meta::previewItems);
}

int previewRemainder(const HomeWidget& widget)
{
    return widget_json::truncatedInt(cardMetaValue(widget, widget_meta::previewRemainder)).value_or(0);
}

std::optional<QString> previewRemainderRoute(const HomeWidget& widget)
{
    return widget_json::nonEmptyText(cardMetaValue(widget, widget_meta::previewRemainderRoute));
}

std::optional<int> previewCount(const HomeWidget& widget)
{
    if (emptyReason(widget))
        return 0;
    return widget_json::truncatedInt(cardMetaValue(widget, widget_meta::count));
}

std::optional<HomeWidgetPreviewVisual> previewVisual(const HomeWidget& widget)
{
    const QJsonValue value = cardMetaValue(widget, widget_meta::previewVisual);
    if (!value.isObject())
        return std::nullopt;
    return HomeWidgetPreviewVisual::fromJson(value.toObject());
}

std::optional<HomeWidgetAnalysis> analysis(const HomeWidget& widget)
{
    const QJsonValue value = cardMetaValue(widget, widget_meta::analysis);
    if (!value.isObject())
        return std::nullopt;
    return HomeWidgetAnalysis::fromJson(value.toObject());
}

QList<SuggestedAction> suggestedActions(const HomeWidget& widget)
{
    QList<SuggestedAction> actions;
    const QJsonValue list = cardMetaValue(widget, widget_meta::suggestedActions);
    if (!list.isArray())
        return actions;
    for (const QJsonValue& element : list.toArray()) {
        if (element.isObject())
            actions.append(SuggestedAction::fromJson(element.toObject()));
    }
    return actions;
}

std::optional<SuggestedAction> leadSuggestion(const HomeWidget& widget)
{
    const QList<SuggestedAction> actions = suggestedActions(widget);
    if (actions.isEmpty())
        return std::nullopt;
    for (PreviewTone tone : { PreviewTone::critical, PreviewTone::warning }) {
        for (const SuggestedAction& action : actions) {
            if (action.tone == tone)
                return action;
        }
    }
    return actions.first();
}

std::optional<QString> suggestedActionsFor(const HomeWidget& widget)
{
    return widget_json::trimmedText(cardMetaValue(widget, widget_meta::suggestedActionsFor));
}

std::optional<int> suggestedActionsForCount(const HomeWidget& widget)
{
    return widget_json::truncatedInt(cardMetaValue(widget, widget_meta::suggestedActionsForCount));
}

QList<DecisionRef> decisions(const HomeWidget& widget)
{
    return DecisionRef::parseList(cardMetaValue(widget, widget_meta::decisions));
}

int decisionsTotal(const HomeWidget& widget)
{
    if (const auto total = widget_json::truncatedInt(cardMetaValue(widget, widget_meta::decisionsTotal)))
        return *total;
    const QJsonValue list = cardMetaValue(widget, widget_meta::decisions);
    if (list.isArray())
        return int(DecisionRef::parseList(list).size());
    return 0;
}

std::optional<QString> decisionsRoute(const HomeWidget& widget)
{
    return widget_json::trimmedText(cardMetaValue(widget, widget_meta::decisionsRoute));
}

std::optional<ActionQueue> actionQueue(const HomeWidget& widget)
{
    const QJsonValue value = cardMetaValue(widget, widget_meta::actionQueue);
    if (!value.isObject())
        return std::nullopt;
    QString error;
    std::optional<ActionQueue> queue = ActionQueue::fromJson(value.toObject(), &error);
    if (!queue)
        qCWarning(lcService) << "[HomeWidget]" << widget.id << "carries an action queue that does not read:" << error;
    return queue;
}

QList<ActionRef> actions(const HomeWidget& widget)
{
    return ActionRef::parseList(cardMetaValue(widget, widget_meta::actions));
}

QList<HomeWidgetStageBreakdownEntry> stageBreakdown(const HomeWidget& widget)
{
    QList<HomeWidgetStageBreakdownEntry> entries;
    const QJsonValue list = cardMetaValue(widget, widget_meta::stageBreakdown);
    if (!list.isArray())
        return entries;
    for (const QJsonValue& element : list.toArray()) {
        if (!element.isObject())
            continue;
        const HomeWidgetStageBreakdownEntry entry = HomeWidgetStageBreakdownEntry::fromJson(element.toObject());
        if (entry.count > 0 && !entry.label.isEmpty())
            entries.append(entry);
    }
    return entries;
}

std::optional<WidgetTagline> tagline(const HomeWidget& widget)
{
    const QJsonValue value = cardMetaValue(widget, widget_meta::tagline);
    if (!value.isObject())
        return std::nullopt;
    const auto gerund = widget_json::trimmedText(value.toObject().value(QLatin1StringView("gerund")));
    const auto line = widget_json::trimmedText(value.toObject().value(QLatin1StringView("line")));
    if (!gerund || !line)
        return std::nullopt;
    return WidgetTagline { *gerund, *line };
}

std::optional<QString> emptyLine(const HomeWidget& widget, const QDateTime& now)
{
    const QJsonValue list = cardMetaValue(widget, widget_meta::emptyLines);
    if (!list.isArray() || !now.isValid())
        return std::nullopt;
    QStringList lines;
    for (const QJsonValue& element : list.toArray()) {
        if (const auto line = widget_json::trimmedText(element))
            lines.append(*line);
    }
    if (lines.isEmpty())
        return std::nullopt;
    // Whole days elapsed since local midnight of 1 January: the line changes once a day, and titles of
    // different lengths usually show different lines on the same day.
    const QDateTime local = now.toLocalTime();
    const QDateTime yearStart(QDate(local.date().year(), 1, 1), QTime(0, 0));
    const qint64 day = yearStart.msecsTo(local) / (24LL * 60 * 60 * 1000);
    const qint64 index = (day + widget.title.size()) % lines.size();
    return lines.at(qsizetype(index < 0 ? index + lines.size() : index));
}

std::optional<WidgetEmptyReason> emptyReason(const HomeWidget& widget)
{
    const QJsonValue state = cardMetaValue(widget, widget_meta::emptyState);
    if (!state.isObject())
        return std::nullopt;
    const QJsonValue reason = state.toObject().value(QLatin1StringView("reason"));
    if (reason == QJsonValue(QStringLiteral("not_connected")))
        return WidgetEmptyReason::notConnected;
    if (reason == QJsonValue(QStringLiteral("connecting")))
        return WidgetEmptyReason::connecting;
    if (reason == QJsonValue(QStringLiteral("not_live")))
        return WidgetEmptyReason::notLive;
    return std::nullopt;
}

bool hasRenderableContent(const HomeWidget& widget)
{
    if (!previewItems(widget).isEmpty())
        return true;
    if (!decisions(widget).isEmpty())
        return true;
    const std::optional<ActionQueue> queue = actionQueue(widget);
    if (queue && !queue->items.isEmpty())
        return true;
    if (queue && queue->degradedNotice)
        return true;
    if (const auto visual = previewVisual(widget); visual && !visual->stats.isEmpty())
        return true;
    if (const auto read = analysis(widget); read && read->hasContent())
        return true;
    if (!suggestedActions(widget).isEmpty())
        return true;
    return emptyReason(widget).has_value();
}

QList<WidgetTileSize> supportedSizes(const HomeWidget& widget)
{
    const QJsonValue list = cardMetaValue(widget, widget_meta::supportedSizes);
    if (!list.isArray() || list.toArray().isEmpty())
        return { WidgetTileSize::small };
    QList<WidgetTileSize> sizes;
    for (const QJsonValue& element : list.toArray()) {
        if (!element.isString())
            continue;
        const WidgetTileSize size = widgetTileSizeFromName(element.toString());
        if (!sizes.contains(size))
            sizes.append(size);
    }
    return sizes;
}

std::optional<WidgetCoveredRow> coveredRow(const HomeWidget& widget)
{
    const QJsonValue row = cardMetaValue(widget, widget_meta::actionRow);
    if (!row.isObject() || row.toObject().value(QLatin1StringView("state")) != QJsonValue(QStringLiteral("covered")))
        return std::nullopt;
    const QJsonValue covered = row.toObject().value(QLatin1StringView("covered"));
    if (!covered.isObject())
        return std::nullopt;
    const QJsonObject coveredJson = covered.toObject();
    const auto line = widget_json::text(coveredJson, QLatin1StringView("line"));
    if (!line)
        return std::nullopt;
    WidgetCoveredRow result;
    result.covers = widgetLinksOf(coveredJson.value(QLatin1StringView("decisions")))
        + widgetLinksOf(coveredJson.value(QLatin1StringView("flows")));
    result.items = widgetLinksOf(coveredJson.value(QLatin1StringView("items")));
    result.line = *line;
    return result;
}

std::optional<WidgetUnhandledRow> unhandledRow(const HomeWidget& widget)
{
    const QJsonValue row = cardMetaValue(widget, widget_meta::actionRow);
    if (!row.isObject() || row.toObject().value(QLatin1StringView("state")) != QJsonValue(QStringLiteral("unhandled")))
        return std::nullopt;
    const QJsonValue unhandled = row.toObject().value(QLatin1StringView("unhandled"));
    if (!unhandled.isObject())
        return std::nullopt;
    const QJsonObject unhandledJson = unhandled.toObject();
    const auto line = widget_json::text(unhandledJson, QLatin1StringView("line"));
    const QJsonValue setup = unhandledJson.value(QLatin1StringView("setup"));
    if (!line || !setup.isObject())
        return std::nullopt;
    const auto setupLabel = widget_json::text(setup.toObject(), QLatin1StringView("label"));
    const auto setupRoute = widget_json::text(setup.toObject(), QLatin1StringView("route"));
    if (!setupLabel || !setupRoute)
        return std::nullopt;
    return WidgetUnhandledRow { widgetLinksOf(unhandledJson.value(QLatin1StringView("items"))), *line, *setupLabel,
        *setupRoute };
}

std::optional<QString> zoneNote(const HomeWidget& widget)
{
    const QJsonValue value = cardMetaValue(widget, widget_meta::zoneNote);
    if (!value.isString() || value.toString().trimmed().isEmpty())
        return std::nullopt;
    return value.toString();
}

QList<HomeWidgetPreviewItem> trackingHealth(const HomeWidget& widget)
{
    return previewRowsAt(widget, widget_meta::trackingHealth);
}

QList<HomeWidgetPreviewItem> pendingMemoryCaptures(const HomeWidget& widget)
{
    return previewRowsAt(widget, widget_meta::pendingMemoryCaptures);
}

std::optional<HomeWidgetPlaybar> playbar(const HomeWidget& widget)
{
    const QJsonValue value = cardMetaValue(widget, widget_meta::playbar);
    if (!value.isObject())
        return std::nullopt;
    return HomeWidgetPlaybar::fromJson(value.toObject());
}

QList<DecisionGroupRef> decisionGroups(const HomeWidget& widget)
{
    return DecisionGroupRef::parseList(cardMetaValue(widget, widget_meta::decisionGroups));
}

QList<LaneRow> lane(const HomeWidget& widget)
{
    return LaneRow::parseList(cardMetaValue(widget, widget_meta::lane));
}

int laneMore(const HomeWidget& widget)
{
    const auto more = widget_json::truncatedInt(cardMetaValue(widget, widget_meta::laneMore));
    return more && *more > 0 ? *more : 0;
}

int laneWireLength(const HomeWidget& widget)
{
    const QJsonValue list = cardMetaValue(widget, widget_meta::lane);
    return list.isArray() ? int(list.toArray().size()) : 0;
}

std::optional<HomeWidgetNeed> need(const HomeWidget& widget)
{
    const QJsonValue value = cardMetaValue(widget, widget_meta::need);
    if (!value.isObject())
        return std::nullopt;
    const auto rank = widget_json::truncatedInt(value.toObject().value(QLatin1StringView("rank")));
    if (!rank)
        return std::nullopt;
    const QJsonValue asks = value.toObject().value(QLatin1StringView("asks"));
    return HomeWidgetNeed { *rank, asks.isBool() && asks.toBool() };
}

std::optional<QString> actLabel(const HomeWidget& widget)
{
    return widget_json::trimmedText(cardMetaValue(widget, widget_meta::actLabel));
}

} // namespace HomeWidgetPreview
