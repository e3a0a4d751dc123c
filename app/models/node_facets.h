// The server's counts of open actions per node of the business map, and of those without a place.
#pragma once

#include "models/node_facet.h"

#include <QJsonObject>
#include <QList>

#include <optional>

struct NodeFacets {
    QList<NodeFacet> facets;
    qint64 unplacedCount = 0;

    // "facets" (entries that do not parse are dropped) and "unplacedCount" (0 when absent or not a number).
    static NodeFacets fromBody(const QJsonObject& body);
    // The entry for this node, none when there is none.
    std::optional<NodeFacet> find(const QString& node) const;
};
