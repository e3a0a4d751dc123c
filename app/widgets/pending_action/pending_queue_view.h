// The pending actions of one scope as a queue: the placeholder cards while the first page loads, the
// friendly error view when it failed, the caller's empty message (or "Nothing matches your search")
// when nothing is left to show, and otherwise the review list fed with the visible rows, the next-page
// and refresh calls and the recent failures. A failed later page keeps the rows and says so in a toast.
// Callers key the view by the scope's `key()`: another scope gets a fresh view.
#pragma once

#include "models/group_approve_all.h"
#include "models/node_facets.h"
#include "services/pending_action/pending_queue.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class Clock;
class PendingActionReviewList;
class PendingSelectionController;
class QVBoxLayout;

struct PendingQueueViewInputs {
    PendingQueueScope scope;
    QStringList preselectIds;
    QString emptyTitle;
    QString emptyBody;
    QString search;
    std::function<void(qint64 total)> onTotal;
    bool groupByNode = false;
    std::function<void(const QString& id, const QString& itemWords, const QString& title)> onEdit;
    std::optional<NodeFacets> facets;             // per-node counts of open actions (the approvals page's)
    std::optional<GroupApproveAll> groupApprove;  // a server offer to send a whole group by token
    QPointer<PendingSelectionController> selection;
};

class PendingQueueView : public QWidget {
    Q_OBJECT
public:
    explicit PendingQueueView(PendingQueueViewInputs inputs, Clock* clock = nullptr, QWidget* parent = nullptr);
    ~PendingQueueView() override;

    // A change of search only filters again; another scope key starts over from page 1.
    void setSearch(const QString& search);
    void setScope(const PendingQueueScope& scope);
    // The owner's newer counts and group offer; the list is fed again.
    void setFacets(const std::optional<NodeFacets>& facets);
    void setGroupApprove(const std::optional<GroupApproveAll>& offer);

    PendingQueue& queue() const { return *queue_; }
    // The review list while rows are shown, else null.
    PendingActionReviewList* reviewList() const { return list_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void redraw();
    void clearShown();
    void attachQueue();

    PendingQueueViewInputs inputs_;
    Clock* clock_ = nullptr;
    std::unique_ptr<PendingQueue> queue_;
    QVBoxLayout* column_ = nullptr;
    QPointer<QWidget> shown_;
    QPointer<PendingActionReviewList> list_;
    QString shownKind_;
    bool started_ = false;
};
