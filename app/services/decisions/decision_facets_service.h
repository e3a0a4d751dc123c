// The counts of rules by place that the decisions page shows as filters (GET /decisions/facets). Transport
// and HTTP failures are thrown on as HttpFailure; an answer without a `data` object throws
// ServiceStateError("decisions/facets returned no data"). Shared by the decisions page and the review
// list's place groups.
#pragma once

#include "models/node_facets.h"

#include <QString>

#include <QCoroTask>

#include <optional>

class HttpClient;

class DecisionFacetsService {
public:
    static QCoro::Task<NodeFacets> fetch(std::optional<QString> status = std::nullopt);
    static QCoro::Task<NodeFacets> fetch(HttpClient& http, std::optional<QString> status = std::nullopt);
};
