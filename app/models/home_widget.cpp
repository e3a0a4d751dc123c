#include "models/home_widget.h"

#include "utils/json_read.h"

#include <QJsonArray>

#include <cmath>
#include <limits>

std::optional<HomeWidgetPreviewItem> HomeWidgetPreviewItem::fromJson(const QJsonObject& json, QString* error)
{
    StrictJsonReader r(json, QStringLiteral("previewItem"));
    HomeWidgetPreviewItem item;
    item.title = r.string(u"title");
    item.subtitle = r.optString(u"subtitle");
    if (!r.ok()) {
        if (error)
            *error = r.error();
        return std::nullopt;
    }
    return item;
}

HomeWidget HomeWidget::fromJson(const QJsonObject& json)
{
    HomeWidget widget;
    widget.id = json.value(QStringLiteral("id")).toString();
    widget.title = json.value(QStringLiteral("title")).toString();
    const QJsonValue subtitle = json.value(QStringLiteral("subtitle"));
    if (subtitle.isString())
        widget.subtitle = subtitle.toString();
    const QJsonValue metadata = json.value(QStringLiteral("metadata"));
    if (metadata.isObject())
        widget.metadata = metadata.toObject();
    return widget;
}

QList<HomeWidgetPreviewItem> HomeWidget::previewItems() const
{
    QList<HomeWidgetPreviewItem> items;
    if (!metadata)
        return items;
    const QJsonValue list = metadata->value(QStringLiteral("previewItems"));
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

int HomeWidget::previewRemainder() const
{
    if (!metadata)
        return 0;
    const QJsonValue value = metadata->value(QStringLiteral("previewRemainder"));
    if (!value.isDouble())
        return 0;
    const double truncated = std::trunc(value.toDouble());
    if (!std::isfinite(truncated))
        return 0;
    return int(qBound(double(std::numeric_limits<int>::min()), truncated, double(std::numeric_limits<int>::max())));
}
