#include "theme/ui/elegant/lists/paged_list_view.h"

#include "theme/app_theme.h"
#include "theme/circular_loader.h"
#include "theme/color_math.h"
#include "theme/themed_scroll_bars.h"
#include "theme/ui/elegant/surfaces/friendly_error_view.h"
#include "theme/ui/responsive/responsive_utils.h"
#include "theme/ui/responsive/width_band.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

namespace {

// The spinner row at the end of the list while a further page loads: a 32 px ring in 16 of padding.
class PagedListLoadingRow : public QWidget {
public:
    explicit PagedListLoadingRow(QWidget* parent = nullptr)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("PaginationLoadingIndicator"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(OrloSpacing::kLg, OrloSpacing::kLg, OrloSpacing::kLg, OrloSpacing::kLg);
        CircularLoaderParams params;
        params.size = 32;
        params.strokeWidth = 3;
        params.color = AppTheme::color(this, OrloColor::neutralInk);
        params.trackColor = ColorMath::withAlpha(AppTheme::color(this, OrloColor::loaderTrack), 0.1);
        layout->addWidget(new CircularLoader(params, this), 0, Qt::AlignCenter);
        setFixedHeight(64);
    }
};

int pagedListHeightOf(QWidget* widget, int width)
{
    if (widget->hasHeightForWidth())
        return std::max(0, widget->heightForWidth(width));
    return std::max(0, widget->sizeHint().height());
}

// Where item i goes across: centred in the content band on a desktop layout outside any band, else the
// width inside the padding.
struct PagedListColumn {
    int x = 0;
    int width = 0;
};

// `child` edge to edge in a widget marked as already inside the content band, so that what the list
// holds does not centre itself a second time.
QWidget* pagedListBandScope(QWidget* child)
{
    auto* scope = new QWidget;
    auto* layout = new QVBoxLayout(scope);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(child);
    ContentBandScope::mark(scope);
    return scope;
}

// The band is measured on the list's whole width (the scroll bar sits in the gutter); full-width items
// keep clear of the scroll bar.
PagedListColumn pagedListColumn(const QWidget* context, int width, int fullWidth, const QMargins& padding, bool inside)
{
    if (ResponsiveUtils::isExpanded(context) && !inside) {
        const int available = std::max(0, fullWidth - padding.left() - padding.right());
        const int band = std::min(int(std::lround(WidthBand::contentWidth(available))), std::max(0, width - padding.left()));
        return { padding.left() + (available - band) / 2, band };
    }
    return { padding.left(), std::max(0, width - padding.left() - padding.right()) };
}

} // namespace

// The scrolled content: item widgets placed one under another, built only as they come near the view.
// Unbuilt items are counted at the average height of the built ones, so the extent stays steady.
class PagedListCanvas : public QWidget {
public:
    PagedListCanvas(PaginatedListCore* list, QScrollArea* scroll, bool inside)
        : list_(list)
        , scroll_(scroll)
        , inside_(inside)
    {
        setObjectName(QStringLiteral("PaginatedListCanvas"));
    }

    QList<QWidget*> built() const { return built_; }
    QWidget* loadingRow() const { return loadingRow_; }

    void sync()
    {
        if (syncing_)
            return;
        syncing_ = true;
        const QMargins padding = list_->views_.padding;
        const int width = scroll_->viewport()->width();
        const PagedListColumn column = pagedListColumn(this, width, scroll_->width(), padding, inside_);
        const int count = list_->itemCount();
        const int viewBottom = scroll_->verticalScrollBar()->value() + 2 * scroll_->viewport()->height();

        while (int(built_.size()) > count) // page 1 was replaced
            delete built_.takeLast();
        int y = padding.top();
        for (QWidget* item : std::as_const(built_)) {
            const int h = pagedListHeightOf(item, column.width);
            item->setGeometry(column.x, y, column.width, h);
            y += h;
        }
        while (int(built_.size()) < count && y < viewBottom) {
            QWidget* item = list_->buildItem(this, int(built_.size()));
            item->setParent(this);
            const int h = pagedListHeightOf(item, column.width);
            item->setGeometry(column.x, y, column.width, h);
            item->show();
            built_.append(item);
            y += h;
        }
        const int unbuilt = count - int(built_.size());
        if (unbuilt > 0) {
            const int average = built_.isEmpty() ? 64 : (y - padding.top()) / int(built_.size());
            y += unbuilt * average;
        }
        if (list_->isLoadingMore()) {
            if (!loadingRow_) {
                loadingRow_ = new PagedListLoadingRow(this);
                loadingRow_->show();
            }
            loadingRow_->setGeometry(column.x, y, column.width, loadingRow_->height());
            y += loadingRow_->height();
        } else if (loadingRow_) {
            delete loadingRow_;
            loadingRow_ = nullptr;
        }
        y += padding.bottom();
        setFixedHeight(std::max(y, scroll_->viewport()->height()));
        syncing_ = false;
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        sync();
    }

private:
    PaginatedListCore* list_;
    QScrollArea* scroll_;
    bool inside_;
    QList<QWidget*> built_;
    QWidget* loadingRow_ = nullptr;
    bool syncing_ = false;
};

PaginatedListCore::PaginatedListCore(Views views, QWidget* parent)
    : QWidget(parent)
    , views_(std::move(views))
{
    setObjectName(QStringLiteral("PaginatedListView"));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
}

PaginatedListCore::~PaginatedListCore() = default;

void PaginatedListCore::start()
{
    showForState();
    QCoro::connect(refresh(), this, [] { });
}

QScrollArea* PaginatedListCore::scrollArea() const { return scroll_; }

QList<QWidget*> PaginatedListCore::builtItems() const { return canvas_ ? canvas_->built() : QList<QWidget*>(); }

QWidget* PaginatedListCore::loadingRow() const { return canvas_ ? canvas_->loadingRow() : nullptr; }

bool PaginatedListCore::beginInitialLoad()
{
    if (state_ == PaginationState::loading)
        return false;
    state_ = PaginationState::loading;
    error_ = nullptr;
    showForState();
    emit stateChanged();
    return true;
}

void PaginatedListCore::completeInitialLoad(const PaginationMeta& meta, int)
{
    meta_ = meta;
    state_ = PaginationState::loaded;
    reachedEnd_ = !meta.hasNext;
    showForState();
    emit stateChanged();
}

void PaginatedListCore::failInitialLoad(std::exception_ptr error)
{
    error_ = std::move(error);
    state_ = PaginationState::error;
    showForState();
    emit stateChanged();
}

bool PaginatedListCore::beginNextLoad(PaginationParams& params)
{
    if (loadingMore_ || reachedEnd_ || !meta_)
        return false;
    loadingMore_ = true;
    params = PaginationParams { meta_->page + 1, meta_->limit };
    if (canvas_)
        canvas_->sync();
    emit stateChanged();
    return true;
}

void PaginatedListCore::completeNextLoad(const PaginationMeta& meta)
{
    meta_ = meta;
    loadingMore_ = false;
    reachedEnd_ = !meta.hasNext;
    if (canvas_)
        canvas_->sync();
    emit stateChanged();
}

void PaginatedListCore::failNextLoad()
{
    loadingMore_ = false;
    if (canvas_)
        canvas_->sync();
    emit stateChanged();
}

void PaginatedListCore::showView(QWidget* view)
{
    if (view_) {
        layout_->removeWidget(view_);
        view_->hide();
        view_->deleteLater();
    }
    view_ = view;
    if (view_) {
        layout_->addWidget(view_);
        view_->show();
    }
}

void PaginatedListCore::showForState()
{
    const bool inside = ContentBandScope::isInside(this);
    scroll_ = nullptr;
    canvas_ = nullptr;
    if (state_ == PaginationState::loading) {
        // The skeleton: rows that never scroll, centred like the items.
        auto* skeleton = new QWidget;
        skeleton->setObjectName(QStringLiteral("PaginatedListSkeleton"));
        auto* column = new QVBoxLayout(skeleton);
        column->setContentsMargins(views_.padding);
        column->setSpacing(0);
        for (int i = 0; i < views_.skeletonCount && views_.loadingItemBuilder; ++i) {
            QWidget* row = views_.loadingItemBuilder();
            if (ResponsiveUtils::isExpanded(this) && !inside) {
                const int available = std::max(0, width() - views_.padding.left() - views_.padding.right());
                row->setFixedWidth(int(std::lround(WidthBand::contentWidth(available))));
                column->addWidget(row, 0, Qt::AlignHCenter);
            } else {
                column->addWidget(row);
            }
        }
        column->addStretch(1);
        showView(pagedListBandScope(skeleton));
        return;
    }
    if (state_ == PaginationState::error && error_) {
        QPointer<PaginatedListCore> self(this);
        const auto retry = [self] {
            if (self)
                QCoro::connect(self->refresh(), self.data(), [] { });
        };
        showView(views_.errorBuilder ? views_.errorBuilder(error_, retry) : new FriendlyErrorView(error_, std::nullopt, retry));
        return;
    }
    if (state_ == PaginationState::loaded && itemCount() == 0) {
        showView(views_.emptyView ? views_.emptyView() : new QWidget);
        return;
    }
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("PaginatedListScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setPalette(AppTheme::of(this).palette());
    ThemedScrollBars::follow(scroll);
    auto* canvas = new PagedListCanvas(this, scroll, inside);
    scroll->setWidget(canvas);
    canvas->setAutoFillBackground(false); // the page's ground shows through
    scroll->viewport()->installEventFilter(this);
    connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { onScroll(); });
    scroll_ = scroll;
    canvas_ = canvas;
    showView(pagedListBandScope(scroll));
    canvas->sync();
}

void PaginatedListCore::onScroll()
{
    if (canvas_)
        canvas_->sync();
    if (loadingMore_ || reachedEnd_ || !scroll_)
        return;
    QScrollBar* bar = scroll_->verticalScrollBar();
    if (bar->value() >= bar->maximum() * views_.loadMoreThreshold)
        QCoro::connect(loadNextPage(), this, [] { });
}

bool PaginatedListCore::eventFilter(QObject* watched, QEvent* event)
{
    if (scroll_ && watched == scroll_->viewport()) {
        if (event->type() == QEvent::Resize && canvas_) {
            canvas_->sync();
        } else if (event->type() == QEvent::Wheel) {
            // A pull: the wheel turned up while the list sits at its top.
            const auto* wheel = static_cast<QWheelEvent*>(event);
            if (scroll_->verticalScrollBar()->value() == 0 && wheel->angleDelta().y() > 0) {
                pull_ += wheel->angleDelta().y();
                if (pull_ >= kPullDistance) {
                    pull_ = 0;
                    QCoro::connect(refresh(), this, [] { });
                    return true;
                }
            } else {
                pull_ = 0;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}
