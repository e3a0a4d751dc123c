// The dashboard picks and the operated subjects the local service answers on "/dashboard/scopes" and
// "/user/operates-subjects" (general API host).
//
// Local service: `tests/support/seed_scope.{h,cpp}` serves GET "/dashboard/scopes" and "/user/operates-subjects".
// Tests: `tests/shell_scope/`; shots `scope_column_*`, `scope_switcher_*`.
#pragma once

#include <QJsonArray>
#include <QJsonObject>

namespace seed_scope {

// Two branches, the second inside the first, and one site of another category.
QJsonArray subjects();
// The pick options body (no envelope): one "location" band with a pick per subject, one band of another
// kind, and two untagged sources.
QJsonObject pickOptions();

} // namespace seed_scope
