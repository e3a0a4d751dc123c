// The paged list of server lists: asks its page fetcher for page 1 when made, appends the next page when
// the user has scrolled far enough, reloads page 1 on refresh (a pull at the top: the wheel turned up
// while the list is at its top), and shows a skeleton while page 1 loads, an empty view, an error view
// with a retry, and a small spinner row while a further page loads. Only items near the visible part are
// built. The list never talks to the back end itself and never reloads because its inputs changed: a
// page that wants a new query makes a new list.
//
//     auto* list = new PaginatedListView<Conversation>({
//         .fetchPage = [service](PaginationParams params) { return service->getConversations(params); },
//         .itemBuilder = [](QWidget*, const Conversation& c, int) { return new ConversationCard(c); },
//         .emptyView = [] { return new ElegantEmptyState(...); },
//         .loadingItemBuilder = [] { return new ShimmerListItem(2, nullptr, 88, 16); },
//         .skeletonCount = 5, .padding = QMargins(0, 8, 0, 8), .loadMoreThreshold = 0.8, .pageSize = 20});
//
// Paged list: `PaginatedListView<T>(Params{fetchPage, itemBuilder, emptyView, errorBuilder, loadingItemBuilder,
// skeletonCount, padding, loadMoreThreshold, pageSize, onItemsLoaded})`; `fetchPage` is
// `QCoro::Task<PaginatedResponse<T>>(PaginationParams)` and may throw. Loads page 1 when made; the next page
// (server's `limit`) when the scroll bar passes `threshold × maximum`; `refresh()` (also a wheel pull at the top)
// reloads page 1. Views are factories (`emptyView`, `loadingItemBuilder`) because each state change builds afresh.
// Items are built as they come near the view. To restart with a new query, make a new list.
#pragma once

#include "models/pagination.h"
#include "utils/exception_text.h"

#include "toolkit/log_categories.h"

#include <QDebug>
#include <QList>
#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <exception>
#include <functional>
#include <optional>

class QScrollArea;
class QVBoxLayout;
class PagedListCanvas;

enum class PaginationState { initial, loading, loaded, error };

// The parts of the paged list that do not depend on the item type: state, views and scrolling.
class PaginatedListCore : public QWidget {
    Q_OBJECT
public:
    struct Views {
        std::function<QWidget*()> emptyView {};                                                  // page 1 had no items
        std::function<QWidget*(std::exception_ptr error, std::function<void()> retry)> errorBuilder {}; // absent: FriendlyErrorView
        std::function<QWidget*()> loadingItemBuilder {};                                         // one skeleton row
        int skeletonCount = 5;
        QMargins padding {};
        qreal loadMoreThreshold = 0.8;
        int pageSize = 20;
    };

    ~PaginatedListCore() override;

    PaginationState state() const { return state_; }
    const std::optional<PaginationMeta>& meta() const { return meta_; }
    std::exception_ptr error() const { return error_; }
    bool isLoadingMore() const { return loadingMore_; }
    bool hasReachedEnd() const { return reachedEnd_; }
    virtual int itemCount() const = 0;

    // The page-1 load (also the retry and the pull): finishes when it has finished, at once when page 1
    // is already loading.
    virtual QCoro::Task<> refresh() = 0;

    // What is shown now: the skeleton, the error view, the empty view or the list.
    QWidget* currentView() const { return view_; }
    // The scrolling list, while it is shown.
    QScrollArea* scrollArea() const;
    // Built item widgets so far (index order), while the list is shown.
    QList<QWidget*> builtItems() const;
    // The spinner row at the end, while a further page loads and the list is shown.
    QWidget* loadingRow() const;

    static constexpr int kPullDistance = 360; // wheel angle (3 notches) that counts as a pull

signals:
    void stateChanged();

protected:
    PaginatedListCore(Views views, QWidget* parent);

    virtual QWidget* buildItem(QWidget* context, int index) = 0;
    virtual QCoro::Task<> loadNextPage() = 0;

    // Page 1: false when it is already loading (nothing to do); otherwise the skeleton shows.
    bool beginInitialLoad();
    void completeInitialLoad(const PaginationMeta& meta, int count);
    void failInitialLoad(std::exception_ptr error);
    // Next page: false unless idle, not at the end and a meta is known; otherwise the spinner shows and
    // `params` holds what to ask for.
    bool beginNextLoad(PaginationParams& params);
    void completeNextLoad(const PaginationMeta& meta);
    void failNextLoad();

    int pageSize() const { return views_.pageSize; }
    void start();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class PagedListCanvas;
    void showView(QWidget* view);
    void showForState();
    void onScroll();

    Views views_;
    PaginationState state_ = PaginationState::initial;
    std::optional<PaginationMeta> meta_ {};
    std::exception_ptr error_;
    bool loadingMore_ = false;
    bool reachedEnd_ = false;
    QVBoxLayout* layout_;
    QPointer<QWidget> view_;
    QPointer<QScrollArea> scroll_;
    QPointer<PagedListCanvas> canvas_;
    int pull_ = 0;
};

template <typename T>
class PaginatedListView : public PaginatedListCore {
public:
    struct Params {
        std::function<QCoro::Task<PaginatedResponse<T>>(PaginationParams)> fetchPage {};
        std::function<QWidget*(QWidget* context, const T& item, int index)> itemBuilder {};
        std::function<QWidget*()> emptyView {};
        std::function<QWidget*(std::exception_ptr error, std::function<void()> retry)> errorBuilder {};
        std::function<QWidget*()> loadingItemBuilder {};
        int skeletonCount = 5;
        QMargins padding {};
        qreal loadMoreThreshold = 0.8;
        int pageSize = 20;
        std::function<void(const QList<T>& items)> onItemsLoaded {};
    };

    explicit PaginatedListView(Params params, QWidget* parent = nullptr)
        : PaginatedListCore(Views { params.emptyView, params.errorBuilder, params.loadingItemBuilder, params.skeletonCount,
                                    params.padding, params.loadMoreThreshold, params.pageSize },
                            parent)
        , fetch_(std::move(params.fetchPage))
        , itemBuilder_(std::move(params.itemBuilder))
        , onItemsLoaded_(std::move(params.onItemsLoaded))
    {
        start();
    }

    const QList<T>& items() const { return items_; }
    int itemCount() const override { return int(items_.size()); }

    QCoro::Task<> refresh() override
    {
        if (!beginInitialLoad())
            co_return;
        QPointer<PaginatedListCore> self(this);
        const auto fetch = fetch_;
        const PaginationParams params { 1, pageSize() };
        std::optional<PaginatedResponse<T>> page {};
        std::exception_ptr failure;
        try {
            if (!fetch)
                throw std::runtime_error("no page fetcher");
            PaginatedResponse<T> answer = co_await fetch(params);
            page = std::move(answer);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self)
            co_return;
        if (failure) {
            failInitialLoad(failure);
            co_return;
        }
        qCDebug(lcUi).noquote() << QStringLiteral("[PaginatedListView] Loaded page 1: %1 items").arg(page->items.size());
        qCDebug(lcUi).noquote() << QStringLiteral("[PaginatedListView] hasNext: %1, total: %2")
                                  .arg(page->pagination.hasNext ? QStringLiteral("true") : QStringLiteral("false"))
                                  .arg(page->pagination.total);
        items_ = std::move(page->items);
        completeInitialLoad(page->pagination, int(items_.size()));
        if (onItemsLoaded_)
            onItemsLoaded_(items_);
    }

protected:
    QWidget* buildItem(QWidget* context, int index) override
    {
        return itemBuilder_ ? itemBuilder_(context, items_[index], index) : new QWidget;
    }

    QCoro::Task<> loadNextPage() override
    {
        PaginationParams params;
        if (!beginNextLoad(params))
            co_return;
        QPointer<PaginatedListCore> self(this);
        const auto fetch = fetch_;
        std::optional<PaginatedResponse<T>> page {};
        try {
            PaginatedResponse<T> answer = co_await fetch(params);
            page = std::move(answer);
        } catch (...) {
            // Ends the load as failed below; the list offers to try again.
            qCDebug(lcUi).noquote() << QStringLiteral("[PagedListView] page load failed: ") + exceptionText(std::current_exception());
        }
        if (!self)
            co_return;
        if (!page) {
            failNextLoad();
            co_return;
        }
        items_.append(page->items);
        completeNextLoad(page->pagination);
        if (onItemsLoaded_)
            onItemsLoaded_(items_);
    }

private:
    std::function<QCoro::Task<PaginatedResponse<T>>(PaginationParams)> fetch_ {};
    std::function<QWidget*(QWidget*, const T&, int)> itemBuilder_ {};
    std::function<void(const QList<T>&)> onItemsLoaded_ {};
    QList<T> items_;
};
