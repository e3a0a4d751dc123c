#include "models/proposals/widget_spec.h"

#include "utils/json_writer.h"

#include <QJsonDocument>

#include <cmath>

namespace widget_size {

QList<WidgetSize> all()
{
    return { WidgetSize::small, WidgetSize::medium, WidgetSize::large };
}

std::optional<WidgetSize> fromWire(const std::optional<QString>& word)
{
    if (!word)
        return std::nullopt;
    const QString lower = word->toLower();
    for (const WidgetSize size : all())
        if (lower == wire(size))
            return size;
    return std::nullopt;
}

QString wire(WidgetSize size)
{
    switch (size) {
    case WidgetSize::small:
        return QStringLiteral("small");
    case WidgetSize::medium:
        return QStringLiteral("medium");
    case WidgetSize::large:
        return QStringLiteral("large");
    }
    return QStringLiteral("medium");
}

} // namespace widget_size

namespace {

std::optional<QString> widgetText(const QJsonObject& json, const char* key)
{
    const QJsonValue value = json.value(QLatin1String(key));
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

} // namespace

WidgetSpec WidgetSpec::fromJson(const QJsonObject& json)
{
    WidgetSpec blueprint;
    const auto shape = widgetText(json, "shapeId");
    blueprint.shapeId = shape && !shape->trimmed().isEmpty() ? *shape : QString::fromLatin1(kDefaultShape);
    blueprint.subjectId = widgetText(json, "subjectId").value_or(QString());
    blueprint.synthesisFocus = widgetText(json, "synthesisFocus").value_or(QString());
    blueprint.actionPolicy = widgetText(json, "actionPolicy").value_or(QString());
    blueprint.size = widget_size::fromWire(widgetText(json, "size"));
    const QJsonValue order = json.value(QStringLiteral("order"));
    if (order.isDouble() && std::isfinite(order.toDouble()))
        blueprint.order = static_cast<qint64>(std::trunc(order.toDouble()));
    blueprint.updatesWidgetId = widgetText(json, "updatesWidgetId");
    return blueprint;
}

OrderedJsonObject WidgetSpec::toOrderedJson() const
{
    OrderedJsonObject json;
    json.insert(QStringLiteral("shapeId"), shapeId);
    json.insert(QStringLiteral("subjectId"), subjectId);
    json.insert(QStringLiteral("synthesisFocus"), synthesisFocus);
    json.insert(QStringLiteral("actionPolicy"), actionPolicy);
    if (size)
        json.insert(QStringLiteral("size"), widget_size::wire(*size));
    if (order)
        json.insert(QStringLiteral("order"), *order);
    if (updatesWidgetId)
        json.insert(QStringLiteral("updatesWidgetId"), *updatesWidgetId);
    return json;
}

QJsonObject WidgetSpec::toJson() const
{
    return QJsonDocument::fromJson(toOrderedJson().toJson()).object();
}

WidgetSpec WidgetSpec::copyWith(std::optional<QString> focus, std::optional<QString> policy, std::optional<WidgetSize> newSize) const
{
    WidgetSpec copy = *this;
    if (focus)
        copy.synthesisFocus = *focus;
    if (policy)
        copy.actionPolicy = *policy;
    if (newSize)
        copy.size = newSize;
    return copy;
}

QString WidgetSpec::shapeLabel(const QString& shapeId)
{
    static const std::pair<const char*, const char*> labels[] = {
        { "generic.subject-pulse", "Subject pulse" },
        { "common.floor-pulse", "Camera floor pulse" },
        { "common.bookings", "Bookings" },
        { "restaurant.floor-pulse", "Restaurant floor pulse" },
        { "poultry.shed-pulse", "Poultry shed pulse" },
        { "retail.floor-pulse", "Retail floor pulse" },
        { "common.competitors", "Competitor watch" },
        { "common.mentions-dossier", "Mentions dossier" },
        { "marketing.signal", "Digital Ads" },
    };
    for (const auto& [id, label] : labels)
        if (shapeId == QLatin1String(id))
            return QString::fromLatin1(label);
    return shapeId;
}
