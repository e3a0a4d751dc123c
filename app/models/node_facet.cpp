#include "models/node_facet.h"

#include "models/json_text_form.h"
#include "utils/json_read.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>
#include <limits>

std::optional<NodeFacet> NodeFacet::tryFromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject json = value.toObject();
    const QJsonValue node = json.value(QLatin1StringView("node"));
    const QJsonValue label = json.value(QLatin1StringView("label"));
    const QJsonValue count = json.value(QLatin1StringView("count"));
    if (!node.isString() || node.toString().isEmpty() || !label.isString() || label.toString().isEmpty()
        || !count.isDouble())
        return std::nullopt;

    NodeFacet facet;
    facet.node = node.toString();
    facet.label = label.toString();
    facet.area = jsonTextForm(json.value(QLatin1StringView("area"))).value_or(QString());
    facet.areaLabel = jsonTextForm(json.value(QLatin1StringView("areaLabel"))).value_or(QString());
    if (const auto whole = json::wholeNumber(count)) {
        facet.count = *whole;
    } else {
        const double d = std::trunc(count.toDouble());
        facet.count = d >= 9.2e18 ? std::numeric_limits<qint64>::max()
            : d <= -9.2e18        ? std::numeric_limits<qint64>::min()
                                  : qint64(d);
    }
    return facet;
}

QList<NodeFacet> NodeFacet::listFromJson(const QJsonValue& value)
{
    QList<NodeFacet> out;
    if (!value.isArray())
        return out;
    for (const QJsonValue& entry : value.toArray()) {
        if (auto facet = tryFromJson(entry))
            out.append(*facet);
    }
    return out;
}
