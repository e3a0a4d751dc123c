// Where the attachment drop region's zones lie and where a drop at a position goes; plain geometry
// from the region's size, the floating composer's measured height and the top claim's area.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

enum class DropDestination { composer, claim };

namespace drop_layout {

inline constexpr qreal kComposerFallbackHeight = 88;
inline constexpr qreal kComposerShadowAllowance = 28;
inline constexpr qreal kComposerBandMaxWidth = 720;
inline constexpr qreal kMinClaimZone = 80;

// The measured composer height less its shadow allowance, not below 0; 88 before anything was measured.
qreal solidComposerHeight(qreal measuredHeight);
// The band over the composer at the bottom, or none (no room, or a solid height of 8 or less).
std::optional<QRectF> composerZone(const QSizeF& size, qreal solidHeight);
// The claim's area (in region coordinates) clipped to the region above the composer band, shrunk by 8;
// none when the clipped area is narrower or lower than 80.
std::optional<QRectF> claimZone(const std::optional<QRectF>& area, const QSizeF& size, qreal solidHeight, bool composer);
// The destination of a drop at `position`; `claimAccepts` is asked only without a claim zone.
std::optional<DropDestination> destination(const QPointF& position, const QSizeF& size, qreal solidHeight, bool composer,
                                           bool hasClaim, const std::optional<QRectF>& zone, bool claimAccepts);

} // namespace drop_layout
