#include "models/node_facets.h"

#include <cmath>

NodeFacets NodeFacets::fromBody(const QJsonObject& body)
{
    NodeFacets out;
    out.facets = NodeFacet::listFromJson(body.value(QLatin1StringView("facets")));
    const QJsonValue unplaced = body.value(QLatin1StringView("unplacedCount"));
    if (unplaced.isDouble())
        out.unplacedCount = std::isfinite(unplaced.toDouble()) ? qint64(unplaced.toDouble()) : 0;
    return out;
}

std::optional<NodeFacet> NodeFacets::find(const QString& node) const
{
    for (const NodeFacet& facet : facets) {
        if (facet.node == node)
            return facet;
    }
    return std::nullopt;
}
