#include "models/home/preview_item.h"

#include "models/home/widget_json.h"

#include <QJsonArray>

#include <array>

namespace {

constexpr std::array<const char*, 5> kPreviewTrailingKindNames { "badge", "time", "count", "status", "delta" };

std::optional<WidgetItemMarker> previewMarkerFrom(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    return WidgetItemMarker::fromJson(value.toObject());
}

} // namespace

QString toWire(PreviewTrailingKind kind)
{
    return QLatin1StringView(kPreviewTrailingKindNames.at(std::size_t(kind)));
}

PreviewTrailingKind previewTrailingKindFromName(const std::optional<QString>& name)
{
    if (name) {
        for (std::size_t i = 0; i < kPreviewTrailingKindNames.size(); ++i) {
            if (*name == QLatin1StringView(kPreviewTrailingKindNames[i]))
                return PreviewTrailingKind(i);
        }
    }
    return PreviewTrailingKind::badge;
}

PreviewItemTrailing PreviewItemTrailing::fromJson(const QJsonObject& json)
{
    PreviewItemTrailing trailing;
    trailing.kind = previewTrailingKindFromName(widget_json::text(json, QLatin1StringView("kind")));
    trailing.value = json.value(QLatin1StringView("value"));
    if (trailing.value.isUndefined())
        trailing.value = QJsonValue(QJsonValue::Null);
    trailing.tone = previewToneFromJson(json.value(QLatin1StringView("tone")));
    return trailing;
}

OrderedJsonObject PreviewItemTrailing::toJson() const
{
    return OrderedJsonObject { { QStringLiteral("kind"), toWire(kind) }, { QStringLiteral("value"), value },
        { QStringLiteral("tone"), toWire(tone) } };
}

WidgetItemMarker WidgetItemMarker::fromJson(const QJsonObject& json)
{
    return WidgetItemMarker { previewToneFromJson(json.value(QLatin1StringView("tone"))) };
}

OrderedJsonObject WidgetItemMarker::toJson() const
{
    return OrderedJsonObject { { QStringLiteral("tone"), toWire(tone) } };
}

QList<WidgetToneMixEntry> WidgetToneMixEntry::parseList(const QJsonValue& value)
{
    QList<WidgetToneMixEntry> entries;
    if (!value.isArray())
        return entries;
    for (const QJsonValue& element : value.toArray()) {
        if (!element.isObject())
            continue;
        const QJsonObject json = element.toObject();
        const std::optional<QString> tone = widget_json::text(json, QLatin1StringView("tone"));
        const std::optional<double> count = widget_json::number(json.value(QLatin1StringView("count")));
        const std::optional<QString> label = widget_json::text(json, QLatin1StringView("label"));
        if (!tone || (*tone != u"against" && *tone != u"neutral" && *tone != u"for"))
            continue;
        if (!count || *count <= 0 || !label)
            continue;
        // A count between 0 and 1 truncates to nothing: it is not an entry.
        const int whole = widget_json::truncatedInt(QJsonValue(*count)).value_or(0);
        if (whole <= 0)
            continue;
        entries.append(WidgetToneMixEntry { *tone, whole, *label });
    }
    return entries;
}

OrderedJsonObject WidgetToneMixEntry::toJson() const
{
    return OrderedJsonObject { { QStringLiteral("tone"), tone }, { QStringLiteral("count"), count },
        { QStringLiteral("label"), label } };
}

WidgetDetailRow WidgetDetailRow::fromJson(const QJsonObject& json)
{
    WidgetDetailRow row;
    row.icon = widget_json::text(json, QLatin1StringView("icon"));
    row.marker = previewMarkerFrom(json.value(QLatin1StringView("marker")));
    row.title = widget_json::text(json, QLatin1StringView("title")).value_or(QString());
    row.subtitle = widget_json::text(json, QLatin1StringView("subtitle"));
    row.signal = WidgetSignal::tryParse(json.value(QLatin1StringView("signal")));
    return row;
}

OrderedJsonObject WidgetDetailRow::toJson() const
{
    OrderedJsonObject out;
    out.insertIf(QStringLiteral("icon"), icon);
    if (marker)
        out.insert(QStringLiteral("marker"), marker->toJson());
    out.insert(QStringLiteral("title"), title);
    out.insertIf(QStringLiteral("subtitle"), subtitle);
    if (signal)
        out.insert(QStringLiteral("signal"), signal->toJson());
    return out;
}

std::optional<WidgetDetailBlock> WidgetDetailBlock::fromJson(const QJsonObject& json)
{
    const std::optional<QString> kind = widget_json::text(json, QLatin1StringView("kind"));
    if (!kind)
        return std::nullopt;
    if (*kind == u"text") {
        const std::optional<QString> value = widget_json::text(json, QLatin1StringView("value"));
        if (!value)
            return std::nullopt;
        return WidgetDetailBlock { TextDetailBlock { widget_json::text(json, QLatin1StringView("label")), *value } };
    }
    if (*kind == u"meter") {
        const std::optional<double> value = widget_json::number(json.value(QLatin1StringView("value")));
        const std::optional<QString> label = widget_json::text(json, QLatin1StringView("label"));
        if (!value || !label)
            return std::nullopt;
        return WidgetDetailBlock { MeterDetailBlock { *label, *value,
            previewToneFromJson(json.value(QLatin1StringView("tone"))) } };
    }
    if (*kind == u"rows") {
        const QJsonValue items = json.value(QLatin1StringView("items"));
        if (!items.isArray())
            return std::nullopt;
        RowsDetailBlock rows;
        for (const QJsonValue& item : items.toArray()) {
            if (item.isObject())
                rows.items.append(WidgetDetailRow::fromJson(item.toObject()));
        }
        return WidgetDetailBlock { rows };
    }
    return std::nullopt;
}

OrderedJsonObject WidgetDetailBlock::toJson() const
{
    OrderedJsonObject out;
    if (const TextDetailBlock* textBlock = text()) {
        out.insert(QStringLiteral("kind"), "text");
        out.insertIf(QStringLiteral("label"), textBlock->label);
        out.insert(QStringLiteral("value"), textBlock->value);
    } else if (const MeterDetailBlock* meterBlock = meter()) {
        out.insert(QStringLiteral("kind"), "meter");
        out.insert(QStringLiteral("label"), meterBlock->label);
        out.insert(QStringLiteral("value"), meterBlock->value);
        out.insert(QStringLiteral("tone"), toWire(meterBlock->tone));
    } else if (const RowsDetailBlock* rowsBlock = rows()) {
        OrderedJsonArray items;
        for (const WidgetDetailRow& row : rowsBlock->items)
            items.append(row.toJson());
        out.insert(QStringLiteral("kind"), "rows");
        out.insert(QStringLiteral("items"), items);
    }
    return out;
}

WidgetItemExpansion WidgetItemExpansion::fromJson(const QJsonObject& json)
{
    WidgetItemExpansion expansion;
    const QJsonValue blocks = json.value(QLatin1StringView("blocks"));
    if (!blocks.isArray())
        return expansion;
    for (const QJsonValue& element : blocks.toArray()) {
        if (!element.isObject())
            continue;
        if (auto block = WidgetDetailBlock::fromJson(element.toObject()))
            expansion.blocks.append(*block);
    }
    return expansion;
}

OrderedJsonObject WidgetItemExpansion::toJson() const
{
    OrderedJsonArray list;
    for (const WidgetDetailBlock& block : blocks)
        list.append(block.toJson());
    return OrderedJsonObject { { QStringLiteral("blocks"), list } };
}

std::optional<HomeWidgetPreviewItem> HomeWidgetPreviewItem::fromJson(const QJsonObject& json)
{
    const std::optional<QString> id = widget_json::text(json, QLatin1StringView("id"));
    const std::optional<QString> title = widget_json::text(json, QLatin1StringView("title"));
    if (!id || !title)
        return std::nullopt;
    HomeWidgetPreviewItem item;
    item.id = *id;
    item.title = *title;
    item.subtitle = widget_json::text(json, QLatin1StringView("subtitle"));
    const std::optional<double> similar = widget_json::number(json.value(QLatin1StringView("similarCount")));
    if (similar && *similar >= 2)
        item.similarCount = widget_json::truncatedInt(QJsonValue(*similar)).value_or(1);
    const QJsonValue trailing = json.value(QLatin1StringView("trailing"));
    if (trailing.isObject())
        item.trailing = PreviewItemTrailing::fromJson(trailing.toObject());
    item.marker = previewMarkerFrom(json.value(QLatin1StringView("marker")));
    item.icon = widget_json::text(json, QLatin1StringView("icon"));
    item.accent = widget_json::text(json, QLatin1StringView("accent"));
    item.route = widget_json::text(json, QLatin1StringView("route"));
    const QJsonValue expansion = json.value(QLatin1StringView("expansion"));
    if (expansion.isObject())
        item.expansion = WidgetItemExpansion::fromJson(expansion.toObject());
    const QJsonValue meta = json.value(QLatin1StringView("meta"));
    if (meta.isObject())
        item.meta = meta.toObject();
    item.actions = ActionRef::parseList(json.value(QLatin1StringView("actions")));
    item.waiting = WaitingEntry::parseList(json.value(QLatin1StringView("waiting")));
    item.decisionCount = qMax(0, widget_json::truncatedInt(json.value(QLatin1StringView("decisionCount"))).value_or(0));
    item.item = parseItemRef(json.value(QLatin1StringView("item")));
    item.kind = widget_json::text(json, QLatin1StringView("kind"));
    if (item.kind == u"meeting")
        item.calendarKind = CalendarRowKind::meeting;
    else if (item.kind == u"date")
        item.calendarKind = CalendarRowKind::date;
    const QJsonValue allDay = json.value(QLatin1StringView("isAllDay"));
    if (allDay.isBool())
        item.isAllDay = allDay.toBool();
    item.location = widget_json::trimmedText(json.value(QLatin1StringView("location")));
    item.signal = WidgetSignal::tryParse(json.value(QLatin1StringView("signal")));
    item.toneMix = WidgetToneMixEntry::parseList(json.value(QLatin1StringView("toneMix")));
    item.goalLine = widget_json::trimmedText(json.value(QLatin1StringView("goalLine")));
    return item;
}

OrderedJsonObject HomeWidgetPreviewItem::toJson() const
{
    OrderedJsonObject out { { QStringLiteral("id"), id }, { QStringLiteral("title"), title } };
    out.insertIf(QStringLiteral("subtitle"), subtitle);
    if (trailing)
        out.insert(QStringLiteral("trailing"), trailing->toJson());
    if (marker)
        out.insert(QStringLiteral("marker"), marker->toJson());
    out.insertIf(QStringLiteral("icon"), icon);
    out.insertIf(QStringLiteral("accent"), accent);
    out.insertIf(QStringLiteral("route"), route);
    if (expansion)
        out.insert(QStringLiteral("expansion"), expansion->toJson());
    out.insertIf(QStringLiteral("meta"), meta);
    if (signal)
        out.insert(QStringLiteral("signal"), signal->toJson());
    if (!toneMix.isEmpty()) {
        OrderedJsonArray mix;
        for (const WidgetToneMixEntry& entry : toneMix)
            mix.append(entry.toJson());
        out.insert(QStringLiteral("toneMix"), mix);
    }
    out.insertIf(QStringLiteral("goalLine"), goalLine);
    if (!actions.isEmpty()) {
        OrderedJsonArray list;
        for (const ActionRef& action : actions)
            list.append(action.toJson());
        out.insert(QStringLiteral("actions"), list);
    }
    if (!waiting.isEmpty()) {
        OrderedJsonArray list;
        for (const WaitingEntry& entry : waiting)
            list.append(entry.toJson());
        out.insert(QStringLiteral("waiting"), list);
    }
    if (decisionCount > 0)
        out.insert(QStringLiteral("decisionCount"), decisionCount);
    if (item)
        out.insert(QStringLiteral("item"), itemRefToJson(*item));
    if (kind)
        out.insert(QStringLiteral("kind"), *kind);
    else if (calendarKind)
        out.insert(QStringLiteral("kind"), toWire(*calendarKind));
    out.insertIf(QStringLiteral("isAllDay"), isAllDay);
    out.insertIf(QStringLiteral("location"), location);
    return out;
}
