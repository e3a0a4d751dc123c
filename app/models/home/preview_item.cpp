#include "models/home/preview_item.h"

QString toWire(PreviewTrailingKind) { return {}; }
PreviewTrailingKind previewTrailingKindFromName(const std::optional<QString>&) { return PreviewTrailingKind::badge; }
PreviewItemTrailing PreviewItemTrailing::fromJson(const QJsonObject&) { return {}; }
OrderedJsonObject PreviewItemTrailing::toJson() const { return {}; }
WidgetItemMarker WidgetItemMarker::fromJson(const QJsonObject&) { return {}; }
OrderedJsonObject WidgetItemMarker::toJson() const { return {}; }
QList<WidgetToneMixEntry> WidgetToneMixEntry::parseList(const QJsonValue&) { return {}; }
OrderedJsonObject WidgetToneMixEntry::toJson() const { return {}; }
WidgetDetailRow WidgetDetailRow::fromJson(const QJsonObject&) { return {}; }
OrderedJsonObject WidgetDetailRow::toJson() const { return {}; }
std::optional<WidgetDetailBlock> WidgetDetailBlock::fromJson(const QJsonObject&) { return std::nullopt; }
OrderedJsonObject WidgetDetailBlock::toJson() const { return {}; }
WidgetItemExpansion WidgetItemExpansion::fromJson(const QJsonObject&) { return {}; }
OrderedJsonObject WidgetItemExpansion::toJson() const { return {}; }
std::optional<HomeWidgetPreviewItem> HomeWidgetPreviewItem::fromJson(const QJsonObject& json)
{
    if (!json.value(QLatin1StringView("id")).isString() || !json.value(QLatin1StringView("title")).isString())
        return std::nullopt;
    HomeWidgetPreviewItem item;
    item.id = json.value(QLatin1StringView("id")).toString();
    item.title = json.value(QLatin1StringView("title")).toString();
    if (json.value(QLatin1StringView("subtitle")).isString())
        item.subtitle = json.value(QLatin1StringView("subtitle")).toString();
    return item;
}
OrderedJsonObject HomeWidgetPreviewItem::toJson() const { return {}; }
