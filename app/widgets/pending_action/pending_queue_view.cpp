#include "widgets/pending_action/pending_queue_view.h"

#include "theme/app_theme.h"
#include "theme/orlo_tokens.h"
#include "theme/shimmer_loader.h"
#include "theme/toast.h"
#include "theme/ui/responsive/width_band.h"
#include "theme/ui/elegant/surfaces/elegant_empty_state.h"
#include "theme/ui/elegant/surfaces/friendly_error_view.h"
#include "theme/ui/responsive/responsive_utils.h"
#include "widgets/pending_action/pending_action_review_list.h"
#include "widgets/pending_action/pending_selection_controller.h"

#include <QPainter>
#include <QVBoxLayout>

namespace {

// One loading placeholder: a card with two shimmering bars.
class QueuePlaceholderCard : public QWidget {
public:
    explicit QueuePlaceholderCard(QWidget* parent = nullptr)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("queuePlaceholderCard"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(16, 16, 16, 16);
        column->setSpacing(12);
        for (const int height : { 40, 72 }) {
            ShimmerLoaderParams params;
            params.height = height;
            column->addWidget(new ShimmerLoader(params, this));
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(AppTheme::bdrLight(this), 1));
        painter.setBrush(AppTheme::bgCard(this));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), OrloRadius::kLg, OrloRadius::kLg);
    }
};

QCoro::Task<std::optional<PendingGroupRows>> queueNoGroupRows()
{
    co_return std::nullopt;
}

} // namespace

PendingQueueView::PendingQueueView(PendingQueueViewInputs inputs, Clock* clock, QWidget* parent)
    : QWidget(parent)
    , inputs_(std::move(inputs))
    , clock_(clock)
{
    setObjectName(QStringLiteral("pendingQueueView"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    attachQueue();
}

PendingQueueView::~PendingQueueView() = default;

void PendingQueueView::attachQueue()
{
    queue_ = std::make_unique<PendingQueue>(inputs_.scope, clock_);
    queue_->setSearch(inputs_.search);
    queue_->onTotal = [this](qint64 total) {
        if (inputs_.onTotal)
            inputs_.onTotal(total);
    };
    connect(queue_.get(), &PendingQueue::changed, this, &PendingQueueView::redraw);
    connect(queue_.get(), &PendingQueue::loadMoreFailed, this,
        [this] { showError(this, QStringLiteral("Couldn't load more"), QStringLiteral("Pull to retry.")); });
    redraw();
}

void PendingQueueView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (started_)
        return;
    started_ = true;
    queue_->fetch(true);
}

void PendingQueueView::setSearch(const QString& search)
{
    inputs_.search = search;
    queue_->setSearch(search);
}

void PendingQueueView::setScope(const PendingQueueScope& scope)
{
    if (scope.key() == inputs_.scope.key())
        return;
    inputs_.scope = scope;
    queue_->disconnect(this);
    queue_.reset();
    attachQueue();
    if (started_)
        queue_->fetch(true);
}

void PendingQueueView::setFacets(const std::optional<NodeFacets>& facets)
{
    inputs_.facets = facets;
    redraw();
}

void PendingQueueView::setGroupApprove(const std::optional<GroupApproveAll>& offer)
{
    inputs_.groupApprove = offer;
    redraw();
}

void PendingQueueView::clearShown()
{
    if (shown_) {
        shown_->hide();
        shown_->deleteLater();
    }
    shown_ = nullptr;
    list_ = nullptr;
    shownKind_.clear();
}

void PendingQueueView::redraw()
{
    PendingQueue& queue = *queue_;
    const QList<QJsonObject> visible = queue.visibleRows();
    const bool failedShown = queue.showsFailed() && !queue.failedRows().isEmpty();

    if (queue.loading()) {
        if (shownKind_ == QLatin1String("loading"))
            return;
        clearShown();
        auto* loading = new QWidget(this);
        loading->setObjectName(QStringLiteral("queueLoading"));
        auto* column = new QVBoxLayout(loading);
        column->setContentsMargins(16, 16, 16, 16);
        column->setSpacing(16);
        for (int i = 0; i < 3; ++i)
            column->addWidget(new QueuePlaceholderCard(loading));
        column->addStretch(1);
        shown_ = loading;
        shownKind_ = QStringLiteral("loading");
    } else if (queue.error()) {
        clearShown();
        QPointer<PendingQueue> target(queue_.get());
        auto* error = new FriendlyErrorView(queue.error(), QStringLiteral("what needs your attention"), [target] {
            if (target)
                target->fetch(true);
        }, this);
        error->setObjectName(QStringLiteral("queueError"));
        shown_ = error;
        shownKind_ = QStringLiteral("error");
    } else if (visible.isEmpty() && !failedShown) {
        clearShown();
        const bool searching = queue.searching();
        auto* holder = new QWidget(this);
        holder->setObjectName(QStringLiteral("queueEmpty"));
        auto* column = new QVBoxLayout(holder);
        const int side = ResponsiveUtils::isExpanded(this) ? 0 : 16;
        column->setContentsMargins(side, 8, side, 24);
        ElegantEmptyStateParams params;
        params.title = searching ? QStringLiteral("Nothing matches your search") : inputs_.emptyTitle;
        params.message = searching ? QStringLiteral("Try a different word, or clear the search.") : inputs_.emptyBody;
        column->addWidget(new ElegantEmptyState(params, holder));
        column->addStretch(1);
        shown_ = holder;
        shownKind_ = QStringLiteral("empty");
    } else {
        PendingActionReviewListInputs in;
        in.rows = visible;
        QPointer<PendingQueue> target(queue_.get());
        in.onRefresh = [target] {
            if (target)
                target->fetch(true);
        };
        in.onRemoved = [target](const QString& id) {
            if (target)
                target->removeItem(id);
        };
        in.hasMore = queue.hasMore();
        in.onLoadMore = [target] {
            if (target)
                target->loadMore();
        };
        in.failedRows = queue.showsFailed() ? queue.failedRows() : QList<QJsonObject> {};
        in.groupByNode = inputs_.groupByNode;
        in.preselectIds = inputs_.preselectIds;
        in.groupScoped = !inputs_.scope.ids.isEmpty();
        in.onEdit = inputs_.onEdit;
        in.selection = inputs_.selection;
        in.groupApprove = inputs_.groupApprove;
        in.searching = queue.searching();
        in.groupLoaded = queue.groupLoaded() && !queue.searching();
        const bool plainWaiting = inputs_.scope.ids.isEmpty() && inputs_.scope.status == QLatin1String("PENDING") && !queue.searching();
        if (plainWaiting)
            in.facets = inputs_.facets;
        in.loadGroupRows = [target](QString nodeKey) { return target ? target->loadGroupRows(std::move(nodeKey)) : queueNoGroupRows(); };
        if (list_ && shownKind_ == QLatin1String("list")) {
            list_->setInputs(std::move(in));
            return;
        }
        clearShown();
        list_ = new PendingActionReviewList(std::move(in), this);
        shown_ = list_.data();
        shownKind_ = QStringLiteral("list");
    }
    column_->addWidget(shown_);
    shown_->show();
}
