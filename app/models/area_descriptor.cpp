#include "models/area_descriptor.h"

#include <QJsonObject>
#include <QRegularExpression>

#include <cmath>
#include <limits>

std::optional<AreaDescriptor> AreaDescriptor::tryFromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject json = value.toObject();
    const QJsonValue key = json.value(QLatin1StringView("key"));
    const QJsonValue label = json.value(QLatin1StringView("label"));
    const QJsonValue order = json.value(QLatin1StringView("order"));
    if (!key.isString() || key.toString().isEmpty() || !label.isString() || label.toString().isEmpty()
        || !order.isDouble())
        return std::nullopt;
    const double whole = std::trunc(order.toDouble());
    if (!std::isfinite(whole) || whole < std::numeric_limits<int>::min() || whole > std::numeric_limits<int>::max())
        return std::nullopt;

    AreaDescriptor area { key.toString(), label.toString(), int(whole), std::nullopt };
    static const QRegularExpression hexColor(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    const QJsonValue color = json.value(QLatin1StringView("color"));
    if (color.isString() && hexColor.match(color.toString()).hasMatch())
        area.color = color.toString();
    return area;
}
