// The server's per-node counts of open actions, read with GET "/decisions/facets" for the approvals
// page, which hands them to the pending queue view.
#pragma once

#include "models/node_facets.h"

#include <QCoroTask>

#include <optional>

namespace NodeFacetsApi {

// The counts from the reply's "data"; nothing when the read failed or "data" is not an object.
QCoro::Task<std::optional<NodeFacets>> read();

} // namespace NodeFacetsApi
