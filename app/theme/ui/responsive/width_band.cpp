#include "theme/ui/responsive/width_band.h"

#include "theme/ui/responsive/responsive_utils.h"

#include <QEvent>
#include <QWidgetItem>

#include <algorithm>
#include <cmath>

namespace {

bool widthBandIsUnbounded(int width)
{
    return width >= QWIDGETSIZE_MAX;
}

} // namespace

// ---- BandLayout ----

BandLayout::BandLayout(QWidget* parent)
    : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
}

BandLayout::~BandLayout()
{
    delete item_;
}

void BandLayout::setGutter(qreal gutter)
{
    if (gutter == gutter_)
        return;
    gutter_ = gutter;
    invalidate();
}

void BandLayout::setCap(qreal cap)
{
    if (cap == cap_)
        return;
    cap_ = cap;
    invalidate();
}

void BandLayout::setBanded(bool banded)
{
    if (banded == banded_)
        return;
    banded_ = banded;
    invalidate();
}

bool BandLayout::passesThrough(int width) const
{
    return !widthBandIsUnbounded(width) && width <= 2 * gutter_;
}

QRect BandLayout::itemRect(const QRect& box) const
{
    if (!banded_ || passesThrough(box.width()))
        return box;
    const qreal available = widthBandIsUnbounded(box.width()) ? qInf() : qreal(box.width());
    const int w = int(std::lround(WidthBand::bandWidth(available, cap_, gutter_)));
    const int outer = widthBandIsUnbounded(box.width()) ? w : box.width();
    return QRect(box.x() + (outer - w) / 2, box.y(), w, box.height());
}

void BandLayout::setWidget(QWidget* widget)
{
    delete takeAt(0);
    if (widget)
        addWidget(widget);
}

QWidget* BandLayout::contentWidget() const
{
    return item_ ? item_->widget() : nullptr;
}

void BandLayout::addItem(QLayoutItem* item)
{
    delete item_;
    item_ = item;
    invalidate();
}

QLayoutItem* BandLayout::itemAt(int index) const
{
    return index == 0 ? item_ : nullptr;
}

QLayoutItem* BandLayout::takeAt(int index)
{
    if (index != 0 || !item_)
        return nullptr;
    QLayoutItem* item = item_;
    item_ = nullptr;
    invalidate();
    return item;
}

int BandLayout::count() const
{
    return item_ ? 1 : 0;
}

int BandLayout::outerWidth(int childWidth) const
{
    if (!banded_ || childWidth <= 2 * gutter_)
        return childWidth;
    return int(std::lround(std::min<qreal>(childWidth, cap_) + 2 * gutter_));
}

QSize BandLayout::sizeHint() const
{
    if (!item_ || item_->isEmpty())
        return { 0, 0 };
    const QSize hint = item_->sizeHint();
    return { outerWidth(hint.width()), hint.height() };
}

QSize BandLayout::minimumSize() const
{
    if (!item_ || item_->isEmpty())
        return { 0, 0 };
    const QSize min = item_->minimumSize();
    return { outerWidth(min.width()), min.height() };
}

QSize BandLayout::maximumSize() const
{
    return { QWIDGETSIZE_MAX, QWIDGETSIZE_MAX };
}

bool BandLayout::hasHeightForWidth() const
{
    return item_ && item_->hasHeightForWidth();
}

int BandLayout::heightForWidth(int width) const
{
    if (!item_)
        return 0;
    return item_->heightForWidth(itemRect(QRect(0, 0, width, 0)).width());
}

Qt::Orientations BandLayout::expandingDirections() const
{
    return Qt::Horizontal | (item_ ? item_->expandingDirections() : Qt::Orientations());
}

void BandLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    if (item_)
        item_->setGeometry(itemRect(rect));
}

// ---- WidthBand ----

qreal WidthBand::bandWidth(qreal available, qreal maximum, qreal gutter)
{
    if (!std::isfinite(available))
        return maximum;
    if (available > 2 * gutter)
        return std::clamp<qreal>(available - 2 * gutter, 0, maximum);
    return std::min(available, maximum);
}

qreal WidthBand::contentWidth(qreal available, bool gutterPaid, std::optional<qreal> maxWidth)
{
    const qreal maximum = std::min(maxWidth.value_or(kMaxWidth), kMaxWidth);
    return bandWidth(available, maximum, gutterPaid ? 0 : kGutter);
}

qreal WidthBand::barWidth(qreal available)
{
    return bandWidth(available, kMaxWidth, kGutter);
}

QMargins WidthBand::pageBlockInsets(const QWidget* context, int bottom, int gutter, int top)
{
    const int side = ResponsiveUtils::isExpanded(context) ? 0 : gutter;
    return QMargins(side, top, side, bottom);
}

WidthBand::WidthBand(QWidget* child, WidthBandParams params, QWidget* parent)
    : QWidget(parent)
    , child_(child)
    , params_(params)
    , layout_(new BandLayout(this))
{
    if (child_)
        layout_->setWidget(child_);
    resolve();
}

void WidthBand::resolve()
{
    const bool expanded = ResponsiveUtils::isExpanded(this);
    if (params_.alignToBar) {
        ContentBandScope::mark(this, false);
        layout_->setCap(kMaxWidth);
        layout_->setGutter(kGutter);
        layout_->setBanded(expanded);
        return;
    }
    const bool inside = ContentBandScope::isInside(this);
    if (inside && !params_.maxWidth) {
        ContentBandScope::mark(this, false);
        layout_->setBanded(false);
        return;
    }
    ContentBandScope::mark(this, !inside);
    layout_->setCap(std::min<qreal>(params_.maxWidth.value_or(kMaxWidth), kMaxWidth));
    layout_->setGutter(inside ? 0 : kGutter);
    layout_->setBanded(expanded);
}

void WidthBand::watchWindow()
{
    QWidget* window = ResponsiveUtils::hostWindow(this);
    if (window == this)
        window = nullptr;
    if (watchedWindow_ == window)
        return;
    if (watchedWindow_)
        watchedWindow_->removeEventFilter(this);
    watchedWindow_ = window;
    if (watchedWindow_)
        watchedWindow_->installEventFilter(this);
}

bool WidthBand::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show) {
        watchWindow();
        resolve();
    }
    return handled;
}

bool WidthBand::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == watchedWindow_ && event->type() == QEvent::Resize)
        resolve();
    return QWidget::eventFilter(watched, event);
}

void WidthBand::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    resolve();
}
