// The home dashboard's transport on the general API host: the module event stream, the one-module
// refresh, the freshness beacon, drill-down layouts, suggestion dismissals and the dashboard areas.
//
// - GET "/dashboard/stream" (`full`, `scope` | `drill`, `modules`): a `module-update` per module (all of
//   `modules()`, or the listed ones), one `module-error`, one `error`, then `complete {served}`; the body is
//   cut into chunks at random offsets (fixed per stream number, so runs repeat). The scope token
//   "refused-demo" is answered 403 with "x-quenby-scope-refused: 1".
// - GET "/dashboard/refresh/:module[?scope=]": the module's update and `complete`.
// - GET "/dashboard/freshness": stamps that advance every few minutes, `areaByModule` and a `need` judgment.
// - GET "/dashboard/layout/:id", POST "/dashboard/widgets/:shapeId/suggestions/dismiss", GET "/dashboard/areas".
// Tests read `streamCounts()` to see how many event streams (module streams and refreshes) were open at once,
// and may put the beacon's stamps on their own clock (`setClock`).
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

class Clock;

namespace seed_dashboard_stream {

inline constexpr const char* kRefusedScope = "refused-demo";

// The module updates the stream sends, in order: objects with module, shapeId, data, hash, computedAt.
QJsonArray modules();
QStringList moduleIds();
// The event-stream body for the listed modules (all when empty).
QByteArray streamBody(const QStringList& only);
// The beacon's data at `now`: every stamp is the number of whole five-minute periods since the epoch.
QJsonObject freshnessData(const QDateTime& now);
QJsonArray areas();

// The clock whose time the seeded beacon stamps (the system clock when none is set).
void setClock(const Clock* clock);

// Event streams of every seeded service: open now, the most open at once, and how many were opened.
struct StreamCounts {
    int open = 0;
    int peak = 0;
    int opened = 0;
};
StreamCounts& streamCounts();
void resetStreamCounts();

} // namespace seed_dashboard_stream
