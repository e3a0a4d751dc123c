#include "widgets/composer/attachment_drop_layout.h"

#include <algorithm>

namespace drop_layout {

qreal solidComposerHeight(qreal measuredHeight)
{
    if (measuredHeight <= 0)
        return kComposerFallbackHeight;
    return std::max<qreal>(0, measuredHeight - kComposerShadowAllowance);
}

std::optional<QRectF> composerZone(const QSizeF& size, qreal solidHeight)
{
    const qreal band = std::min(size.width() - 32, kComposerBandMaxWidth);
    if (band <= 0 || solidHeight <= 8)
        return std::nullopt;
    const qreal left = (size.width() - band) / 2;
    return QRectF(QPointF(left, size.height() - solidHeight + 4), QPointF(left + band, size.height() - 4))
        .adjusted(-4, -4, 4, 4);
}

std::optional<QRectF> claimZone(const std::optional<QRectF>& area, const QSizeF& size, qreal solidHeight, bool composer)
{
    if (!area)
        return std::nullopt;
    const QRectF clipped = area->intersected(QRectF(0, 0, size.width(), size.height() - (composer ? solidHeight : 0)));
    if (clipped.width() < kMinClaimZone || clipped.height() < kMinClaimZone)
        return std::nullopt;
    return clipped.adjusted(8, 8, -8, -8);
}

std::optional<DropDestination> destination(const QPointF& position, const QSizeF& size, qreal solidHeight, bool composer,
                                           bool hasClaim, const std::optional<QRectF>& zone, bool claimAccepts)
{
    if (composer && position.y() >= size.height() - solidHeight)
        return DropDestination::composer;
    if (hasClaim && (zone ? zone->contains(position) : claimAccepts))
        return DropDestination::claim;
    if (composer)
        return DropDestination::composer;
    return std::nullopt;
}

} // namespace drop_layout
