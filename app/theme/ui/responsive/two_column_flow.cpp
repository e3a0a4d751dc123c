#include "theme/ui/responsive/two_column_flow.h"

#include <algorithm>

TwoColumnFlowLayout::TwoColumnFlowLayout(QWidget* parent)
    : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
}

TwoColumnFlowLayout::~TwoColumnFlowLayout()
{
    qDeleteAll(items_);
}

void TwoColumnFlowLayout::setFullWidth(QSet<int> indices)
{
    fullWidth_ = std::move(indices);
    invalidate();
}

void TwoColumnFlowLayout::setMinWidth(int minWidth)
{
    minWidth_ = minWidth;
    invalidate();
}

void TwoColumnFlowLayout::setGap(int gap)
{
    gap_ = gap;
    invalidate();
}

bool TwoColumnFlowLayout::isTwoColumn(int width) const
{
    return items_.size() >= 2 && width < QWIDGETSIZE_MAX && width >= minWidth_;
}

namespace {

int twoColumnItemHeight(QLayoutItem* item, int width)
{
    if (item->hasHeightForWidth())
        return item->heightForWidth(width);
    return item->sizeHint().height();
}

} // namespace

QList<QRect> TwoColumnFlowLayout::itemRects(int width) const
{
    QList<QRect> rects;
    rects.reserve(items_.size());
    int y = 0;
    if (!isTwoColumn(width)) {
        for (int i = 0; i < items_.size(); ++i) {
            if (i > 0)
                y += gap_;
            const int h = twoColumnItemHeight(items_[i], width);
            rects.append(QRect(0, y, width, h));
            y += h;
        }
        return rects;
    }
    // A wrapping flow: two halves share a run, a full-width item takes a run by itself.
    const int half = (width - gap_) / 2;
    int x = 0;
    int runHeight = 0;
    bool runOpen = false;
    for (int i = 0; i < items_.size(); ++i) {
        const int w = fullWidth_.contains(i) ? width : half;
        if (runOpen && x + w > width) {
            y += runHeight + gap_;
            x = 0;
            runHeight = 0;
        }
        const int h = twoColumnItemHeight(items_[i], w);
        rects.append(QRect(x, y, w, h));
        runHeight = std::max(runHeight, h);
        x += w + gap_;
        runOpen = true;
    }
    return rects;
}

void TwoColumnFlowLayout::addItem(QLayoutItem* item)
{
    items_.append(item);
    invalidate();
}

QLayoutItem* TwoColumnFlowLayout::itemAt(int index) const
{
    return index >= 0 && index < items_.size() ? items_[index] : nullptr;
}

QLayoutItem* TwoColumnFlowLayout::takeAt(int index)
{
    if (index < 0 || index >= items_.size())
        return nullptr;
    QLayoutItem* item = items_.takeAt(index);
    invalidate();
    return item;
}

int TwoColumnFlowLayout::count() const
{
    return int(items_.size());
}

int TwoColumnFlowLayout::heightForWidth(int width) const
{
    const QList<QRect> rects = itemRects(width);
    int bottom = 0;
    for (const QRect& r : rects)
        bottom = std::max(bottom, r.y() + r.height());
    return bottom;
}

QSize TwoColumnFlowLayout::sizeHint() const
{
    int w = 0;
    for (QLayoutItem* item : items_)
        w = std::max(w, item->sizeHint().width());
    return { w, heightForWidth(w) };
}

QSize TwoColumnFlowLayout::minimumSize() const
{
    int w = 0;
    for (QLayoutItem* item : items_)
        w = std::max(w, item->minimumSize().width());
    return { w, 0 };
}

void TwoColumnFlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const QList<QRect> rects = itemRects(rect.width());
    for (int i = 0; i < items_.size(); ++i)
        items_[i]->setGeometry(rects[i].translated(rect.topLeft()));
}

TwoColumnFlow::TwoColumnFlow(const QList<QWidget*>& children, QSet<int> fullWidth, int minWidth, int gap, QWidget* parent)
    : QWidget(parent)
    , layout_(new TwoColumnFlowLayout(this))
{
    layout_->setFullWidth(std::move(fullWidth));
    layout_->setMinWidth(minWidth);
    layout_->setGap(gap);
    for (QWidget* child : children)
        layout_->addWidget(child);
}
