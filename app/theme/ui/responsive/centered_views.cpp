#include "theme/ui/responsive/centered_views.h"

#include "theme/themed_scroll_bars.h"
#include "theme/ui/responsive/composer_clearance.h"
#include "theme/ui/responsive/responsive_utils.h"
#include "theme/ui/responsive/width_band.h"

#include <QEvent>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

void centeredViewsMakeTransparent(QScrollArea* area)
{
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setAutoFillBackground(false);
    area->viewport()->setAutoFillBackground(false);
    ThemedScrollBars::follow(area);
}

} // namespace

// ---- CenteredListView ----

CenteredListView::CenteredListView(CenteredListViewParams params, QWidget* parent)
    : QScrollArea(parent)
    , params_(std::move(params))
    , content_(new QWidget)
    , rowsLayout_(new QVBoxLayout(content_))
{
    centeredViewsMakeTransparent(this);
    content_->setAutoFillBackground(false);
    // Rows that carry their own band see this marker and add no gutters.
    ContentBandScope::mark(content_);
    rowsLayout_->setSpacing(0);
    rowsLayout_->addStretch(1);
    setWidget(content_);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { buildVisible(); });
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { buildVisible(); });
    connect(&ComposerClearance::instance(), &ChangeNotifier::changed, this, [this] { applyBand(); });
    applyBand();
    buildVisible();
}

QMargins CenteredListView::effectivePadding(const QMargins& padding, bool clearComposer, int clearance)
{
    if (clearComposer && clearance > 0)
        return padding + QMargins(0, 0, 0, clearance);
    return padding;
}

QMargins CenteredListView::currentPadding() const
{
    return effectivePadding(params_.padding, params_.clearComposer, ComposerClearance::instance().of(this));
}

QWidget* CenteredListView::row(int index) const
{
    return index >= 0 && index < rows_.size() ? rows_[index].data() : nullptr;
}

void CenteredListView::setItemCount(int count)
{
    count = std::max(0, count);
    params_.itemCount = count;
    while (rows_.size() > count) {
        QPointer<QWidget> last = rows_.takeLast();
        delete last.data();
    }
    buildVisible();
}

void CenteredListView::rebuild()
{
    for (const QPointer<QWidget>& row : std::as_const(rows_))
        delete row.data();
    rows_.clear();
    buildVisible();
}

void CenteredListView::applyBand()
{
    const bool expanded = ResponsiveUtils::isExpanded(this);
    const bool inside = ContentBandScope::isInside(this);
    banded_ = expanded && !(inside && !params_.maxWidth);
    const int available = viewport()->width();
    rowWidth_ = banded_
        ? int(std::lround(WidthBand::contentWidth(available, inside,
                                                  params_.maxWidth ? std::optional<qreal>(*params_.maxWidth) : std::nullopt)))
        : 0;
    rowsLayout_->setContentsMargins(currentPadding());
    for (const QPointer<QWidget>& row : std::as_const(rows_)) {
        if (!row)
            continue;
        if (banded_) {
            row->setFixedWidth(rowWidth_);
            rowsLayout_->setAlignment(row, Qt::AlignHCenter);
        } else {
            row->setMinimumWidth(0);
            row->setMaximumWidth(QWIDGETSIZE_MAX);
            rowsLayout_->setAlignment(row, Qt::Alignment());
        }
    }
}

void CenteredListView::buildVisible()
{
    if (building_ || !params_.itemBuilder)
        return;
    building_ = true;
    // Rows are built down to one viewport past the visible end; scrolling builds the next ones.
    const int wanted = verticalScrollBar()->value() + 2 * std::max(1, viewport()->height());
    bool added = false;
    while (rows_.size() < params_.itemCount) {
        if (!rows_.isEmpty() && content_->sizeHint().height() > wanted)
            break;
        QWidget* row = params_.itemBuilder(content_, int(rows_.size()));
        if (!row)
            row = new QWidget;
        rowsLayout_->insertWidget(int(rows_.size()), row);
        rows_.append(row);
        added = true;
    }
    if (added)
        applyBand();
    building_ = false;
}

bool CenteredListView::event(QEvent* event)
{
    const bool handled = QScrollArea::event(event);
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)
        applyBand();
    return handled;
}

void CenteredListView::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    applyBand();
    buildVisible();
}

// ---- CenteredScrollView ----

CenteredScrollView::CenteredScrollView(QWidget* child, std::optional<int> maxWidth, QMargins padding, QWidget* parent)
    : QScrollArea(parent)
    , child_(child)
{
    centeredViewsMakeTransparent(this);
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(padding);
    layout->setSpacing(0);
    if (!maxWidth) {
        layout->addWidget(new WidthBand(child_));
    } else if (child_) {
        // At most maxWidth wide and centred, on every layout, without gutters.
        auto* holder = new QWidget;
        ContentBandScope::mark(holder);
        auto* band = new BandLayout(holder);
        band->setGutter(0);
        band->setCap(*maxWidth);
        band->addWidget(child_);
        layout->addWidget(holder);
    }
    layout->addStretch(1);
    setWidget(content);
}
