// One card of the home dashboard. A widget provider builds it from one module payload: a few fixed
// fields (identity, wording, icon, colour, flags) plus a metadata map holding the module's content as
// the raw JSON values that `buildWidgetMetadata` (models/home/widget_preview.h) kept. Everything a card
// view shows beyond the fixed fields is read back out of that map by the `HomeWidgetPreview` getters.
//
// A card is never changed in place: the orchestrator, the area colouring and the need ranking make
// changed copies with `copyWith`. Cards have no value equality.
//
// This header also holds the enumerations the card model shares: `WidgetType`, `WidgetPriority`,
// `PreviewTone` (the tone of every card element) and `WidgetTileSize`, and the metadata key names.
#pragma once

#include "utils/json_writer.h"

#include <QColor>
#include <QDateTime>
#include <QJsonObject>
#include <QLatin1StringView>
#include <QString>

#include <optional>

class QJsonValue;

enum class WidgetType { info, alert };
enum class WidgetPriority { low, medium, high };
enum class PreviewTone { neutral, warning, critical, success, info };
enum class WidgetTileSize { small, medium, large };

QString toWire(WidgetType type);
QString toWire(WidgetPriority priority);
QString toWire(PreviewTone tone);
QString toWire(WidgetTileSize size);

// The value whose name equals `name` exactly (case-sensitive); any other text, and none, gives `neutral`.
PreviewTone previewToneFromName(const std::optional<QString>& name);
// As previewToneFromName for a JSON value: a string is read by name, anything else gives `neutral`.
PreviewTone previewToneFromJson(const QJsonValue& value);
// The value whose name equals `name` exactly; any other text, and none, gives `small`.
WidgetTileSize widgetTileSizeFromName(const std::optional<QString>& name);

// The metadata keys a card may carry, in the order `buildWidgetMetadata` copies them (`need` is added
// afterwards by the need ranking).
namespace widget_meta {
inline constexpr QLatin1StringView shapeId { "shapeId" };
inline constexpr QLatin1StringView module { "module" };
inline constexpr QLatin1StringView areaKey { "areaKey" };
inline constexpr QLatin1StringView actLabel { "actLabel" };
inline constexpr QLatin1StringView tagline { "tagline" };
inline constexpr QLatin1StringView emptyLines { "emptyLines" };
inline constexpr QLatin1StringView suggestedActionsFor { "suggestedActionsFor" };
inline constexpr QLatin1StringView suggestedActionsForCount { "suggestedActionsForCount" };
inline constexpr QLatin1StringView narrowing { "narrowing" };
inline constexpr QLatin1StringView previewItems { "previewItems" };
inline constexpr QLatin1StringView previewRemainder { "previewRemainder" };
inline constexpr QLatin1StringView previewRemainderRoute { "previewRemainderRoute" };
inline constexpr QLatin1StringView count { "count" };
inline constexpr QLatin1StringView emptyState { "emptyState" };
inline constexpr QLatin1StringView zoneNote { "zoneNote" };
inline constexpr QLatin1StringView pendingMemoryCaptures { "pendingMemoryCaptures" };
inline constexpr QLatin1StringView pendingMemoryCapturesCount { "pendingMemoryCapturesCount" };
inline constexpr QLatin1StringView trackingHealth { "trackingHealth" };
inline constexpr QLatin1StringView trackingHealthCount { "trackingHealthCount" };
inline constexpr QLatin1StringView supportedSizes { "supportedSizes" };
inline constexpr QLatin1StringView previewVisual { "previewVisual" };
inline constexpr QLatin1StringView actionRow { "actionRow" };
inline constexpr QLatin1StringView suggestedActions { "suggestedActions" };
inline constexpr QLatin1StringView actions { "actions" };
inline constexpr QLatin1StringView actionQueue { "actionQueue" };
inline constexpr QLatin1StringView decisions { "decisions" };
inline constexpr QLatin1StringView decisionGroups { "decisionGroups" };
inline constexpr QLatin1StringView lane { "lane" };
inline constexpr QLatin1StringView laneMore { "laneMore" };
inline constexpr QLatin1StringView decisionsTotal { "decisionsTotal" };
inline constexpr QLatin1StringView decisionsRoute { "decisionsRoute" };
inline constexpr QLatin1StringView playbar { "playbar" };
inline constexpr QLatin1StringView analysis { "analysis" };
inline constexpr QLatin1StringView yesterday { "yesterday" };
inline constexpr QLatin1StringView widgetInstance { "widgetInstance" };
inline constexpr QLatin1StringView subject { "subject" };
inline constexpr QLatin1StringView supportsResync { "supportsResync" };
inline constexpr QLatin1StringView drillTarget { "drillTarget" };
inline constexpr QLatin1StringView destination { "destination" };
inline constexpr QLatin1StringView stageBreakdown { "stageBreakdown" };
inline constexpr QLatin1StringView totalImpressionsThisWeek { "totalImpressionsThisWeek" };
inline constexpr QLatin1StringView totalImpressionsLastWeek { "totalImpressionsLastWeek" };
inline constexpr QLatin1StringView weeklyDeltaPct { "weeklyDeltaPct" };
inline constexpr QLatin1StringView postActivityPlatforms { "postActivityPlatforms" };
inline constexpr QLatin1StringView need { "need" };
// Not kept: the older list of suggestions that is converted into `suggestedActions` when that is absent.
inline constexpr QLatin1StringView legacySuggestions { "suggestions" };
} // namespace widget_meta

// Built with designated initialisers in declaration order, for example
// `HomeWidget { .id = "cash_position", .title = "Cash", .icon = 0xE0F2, .metadata = buildWidgetMetadata(p) }`.
struct HomeWidget {
    QString id;
    WidgetType type = WidgetType::info;
    WidgetPriority priority = WidgetPriority::medium;
    QString title;
    std::optional<QString> subtitle;
    std::optional<QString> description;
    char16_t icon = 0;                     // code point of the line-icon font
    std::optional<QString> iconAsset;      // an SVG among the assets; shown instead of `icon` when non-empty
    QColor color;
    std::optional<QString> actionLabel;    // never filled by a producer; written by toJson only
    std::optional<QString> actionRoute;    // never filled by a producer; written by toJson only
    bool isDismissible = true;
    QDateTime createdAt;                   // local time
    std::optional<QJsonObject> metadata;   // none when the payload carried none of the known keys
    bool isFresh = true;

    struct Changes {
        std::optional<QColor> color;
        std::optional<bool> isFresh;
        std::optional<QJsonObject> metadata;
    };
    // A new card with each given change; every other field is copied except `actionLabel` and
    // `actionRoute`, which a copy leaves empty.
    HomeWidget copyWith(const Changes& changes) const;

    // True when metadata `narrowing` is a map whose `state` is exactly "whole_business".
    bool showsWholeBusiness() const;
    // The non-empty `layoutId` of metadata `drillTarget`; else none.
    std::optional<QString> drillLayoutId() const;
    // The non-empty `route` of metadata `destination`; else none.
    std::optional<QString> destinationRoute() const;

    // "id", "type", "priority", "title", "subtitle", "description", "icon" (code point), "color" (ARGB
    // integer), "actionLabel", "actionRoute", "action" (null), "isDismissible", "createdAt" (local time,
    // no zone suffix), "dismissedAt" (null), "metadata", "isFresh". `iconAsset` is not written.
    OrderedJsonObject toJson() const;
};
