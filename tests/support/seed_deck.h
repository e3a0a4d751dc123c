// The deck seed's fixed data (seed_deck.cpp), on the general API host:
// - GET /brand-kits/:kitId/deck-looks?looks=...&words=...: `data.looks`, one item per id of the
//   comma-separated `looks` text, each with a `thumbnailUrl` on this service (`/deck-looks/<id>.png`, a
//   small PNG); kit "broken" answers 500.
// - GET /media/placements: three placements (`placements` under `data`).
#pragma once

inline constexpr const char kDeckSeedKit[] = "kit-spring";
inline constexpr const char kDeckSeedBrokenKit[] = "broken";
inline constexpr const char kDeckSeedLooks[] = "brand,editorial,bold";
