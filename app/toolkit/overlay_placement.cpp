#include "toolkit/overlay_placement.h"

#include <algorithm>

QRect placeDialog(QSize hint, const QRect& bounds, int margin)
{
    const QRect room = bounds.adjusted(margin, margin, -margin, -margin);
    const QSize size(std::clamp(hint.width(), 0, std::max(0, room.width())),
        std::clamp(hint.height(), 0, std::max(0, room.height())));
    QRect placed(QPoint(), size);
    placed.moveCenter(bounds.center());
    return placed;
}

QRect placeSheet(QSize hint, const QRect& bounds, int maxWidth)
{
    const int width = std::min(bounds.width(), std::max(hint.width(), std::min(maxWidth, bounds.width())));
    const int height = std::clamp(hint.height(), 0, bounds.height());
    const int left = bounds.left() + (bounds.width() - width) / 2;
    return QRect(left, bounds.bottom() + 1 - height, width, height);
}

QRect placePopup(const QRect& anchor, QSize size, const QRect& bounds, int gap)
{
    const int width = std::min(size.width(), bounds.width());
    int height = std::min(size.height(), bounds.height());
    const int roomBelow = bounds.bottom() + 1 - (anchor.bottom() + 1 + gap);
    const int roomAbove = anchor.top() - gap - bounds.top();
    int top;
    if (height <= roomBelow || roomBelow >= roomAbove) {
        top = anchor.bottom() + 1 + gap;
    } else {
        top = anchor.top() - gap - height;
    }
    top = std::clamp(top, bounds.top(), bounds.bottom() + 1 - height);
    const int left = std::clamp(anchor.left(), bounds.left(), bounds.right() + 1 - width);
    return QRect(left, top, width, height);
}
