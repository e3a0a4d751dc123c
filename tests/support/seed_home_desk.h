// The desktop home page's own calls on the general API host:
// - POST "/dashboard/widgets/:shapeId/resync": {"queued": true}; the resynced shape ids are counted in `resyncs()`.
// - POST "/digest/:rowId/audio": {"audioUrl": "<this service>/media/home-digest/<row id>.wav"}; the row id
//   `kSilentRow` answers without an address.
// - GET "/media/home-digest/:file": a short tone (`toneWav()`, 0.4 s of 440 Hz, 8 kHz mono 8-bit WAV).
// In the local service it also serves the demo arrangement (seed_dashboard_config.h) extended by every card shape
// the seeded dashboard stream sends, so the demo account's home page shows its full briefing.
#pragma once

#include <QByteArray>
#include <QStringList>

class StandInService;

namespace seed_home_desk {

inline constexpr const char* kSilentRow = "digest-silent";

QByteArray toneWav();
void serve(StandInService& service);
// Shape ids resynced since the process started (or the last reset), in order.
QStringList& resyncs();

} // namespace seed_home_desk
