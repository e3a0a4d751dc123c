// Fixed sizes (logical pixels) shared by the narrow home layouts: the mobile home page, the small card
// body and the home input bar.
#pragma once

namespace AppScale {
inline constexpr int iconMd = 24;
inline constexpr int iconSm = 20;
inline constexpr int spacing12 = 12;
inline constexpr int spacing4 = 4;
} // namespace AppScale
