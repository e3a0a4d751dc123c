// The body of a pending-action queue: the rows grouped and ordered (comment replies under their post, the
// rest by node when asked), each shown through the inline approval card, as an accordion in which one
// waiting row is open and the others show a one-line closed row that opens on a press. Approval cards of
// closed rows stay built but hidden, so folding keeps what they read and what was typed. The list pages
// further rows in when its end shows and closes with the "Didn't finish" section of recent failures.
//
// The card inside is the one `ApprovalCardHook` supplies; while none is registered a plain stand-in card
// shows the row's title.
//
// Bulk actions act only on ids of rows the server sent, in chunks of 50, and ask the owner to read page 1
// again afterwards: approve or decline everything loaded, approve the ticked rows (selection mode, from a
// shared `PendingSelectionController` or the list's own "Select" button), approve or decline a node group
// (reading the whole group first when the server's counts say more are waiting), approve the replies under
// one post, and send a server-offered group by its token. Rows whose inline card is busy acting are never
// put into a bulk call.
#pragma once

#include "models/group_approve_all.h"
#include "models/node_facets.h"
#include "services/pending_action/pending_queue.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QScrollArea;
class QVBoxLayout;
class ElegantRowAction;
class PendingSelectionController;
namespace review_list { struct Entry; struct NodeGroup; }

// Which group action is running.
enum class PendingActionRowAction { none, approve, decline };

struct PendingActionReviewListInputs {
    QList<QJsonObject> rows;                          // in the queue's order
    std::function<void()> onRefresh;                  // reload from the first page
    std::function<void(const QString& id)> onRemoved; // drop one handled row from the queue
    bool hasMore = false;
    std::function<void()> onLoadMore;
    QList<QJsonObject> failedRows; // the "Didn't finish" section; empty: none
    bool groupByNode = false;
    QStringList preselectIds; // ticked as soon as selection mode is on
    bool groupScoped = false; // limited to explicit ids: nothing folds, groups show every row
    // The "Edit" door: the row id, the payload's item words and the title.
    // None: the edit door opens the action in the chat through openEditInChat.
    std::function<void(const QString& id, const QString& itemWords, const QString& title)> onEdit;

    // The shared selection switch; without one the list shows its own "Select" / "Done".
    QPointer<PendingSelectionController> selection;
    // A server offer to send a whole group by token; a new token replaces the list's working copy.
    std::optional<GroupApproveAll> groupApprove;
    // Server counts of open actions per node, only for the plain waiting queue.
    std::optional<NodeFacets> facets;
    bool groupLoaded = false; // the id-scoped read has answered (the group offer may be sent)
    bool searching = false;
    // Told when a token send shrinks or drops the group offer, so that a list built after the reload
    // starts from the offer as it now stands.
    std::function<void(const std::optional<GroupApproveAll>& offer)> onGroupApproveChanged;
    // Every row of one node group ("" for the unplaced rows); nothing when a read failed.
    std::function<QCoro::Task<std::optional<PendingGroupRows>>(QString nodeKey)> loadGroupRows;
};

class PendingActionReviewList : public QWidget {
    Q_OBJECT
public:
    explicit PendingActionReviewList(PendingActionReviewListInputs inputs, QWidget* parent = nullptr);
    ~PendingActionReviewList() override;

    // New inputs from the queue: a fresher copy of a row replaces what its card last read; rows that left
    // lose their card, copy and controller. Collapsed groups, full nodes and the opened row are kept.
    void setInputs(PendingActionReviewListInputs inputs);
    const PendingActionReviewListInputs& inputs() const { return inputs_; }

    // The newest copy of a row: what its card last read, else the row as received.
    QJsonObject rowOf(const QJsonObject& row) const;
    // The waiting row shown open, none when nothing folds.
    std::optional<QString> openRowId() const { return openShown_; }
    // Opens a foldable row (as a press on its closed line does).
    void openRow(const QString& id);

    // The controller's selection mode when there is a controller, else the list's own flag.
    bool selectionMode() const;
    // With a controller: toggles it. Without: flips the own flag; turning it off clears the ticks.
    void toggleSelectionMode();
    void toggleSelected(const QString& id);
    const QSet<QString>& selectedIds() const { return selected_; }
    // Turns selection mode off (without a controller the ticks stay).
    void exitSelectionMode();

    // A bulk call or token send is running.
    bool bulkBusy() const { return bulkBusy_; }
    const std::optional<GroupApproveAll>& groupApprove() const { return groupApprove_; }
    // The row's inline card is carrying out a call or writing its draft.
    bool isRowBusy(const QString& id) const { return busyRows_.contains(id); }
    std::optional<QString> actingNode() const { return actingNode_; }
    PendingActionRowAction actingAction() const { return actingAction_; }
    std::optional<QString> actingPost() const { return actingPost_; }

    // The bulk actions; each asks first where it should and reports in a toast.
    QCoro::Task<> approveAllWithFriction();
    QCoro::Task<> approveSelected();
    QCoro::Task<> declineAllWithConfirm();
    // A node group of the current layout ("" for the unplaced rows).
    QCoro::Task<> actOnNodeGroup(QString node, bool approve);
    // The replies under one post (the ids its card offers).
    QCoro::Task<> approveGroupWithConfirm(QString postKey, QStringList ids);
    // Sends the group offer by its token.
    QCoro::Task<> sendGroupToken();

    void setGroupCollapsed(const QString& groupKey, bool collapsed);
    void setNodeFull(const QString& node, bool full);

    // The card of a row (the registered approval card or the stand-in), none before it was laid out.
    QWidget* cardOf(const QString& id) const { return cards_.value(id); }

    // Lays the list out again from the rows in hand.
    void relayout();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildEntry(const review_list::Entry& entry);
    QWidget* buildNodeGroupCard(const review_list::Entry& entry);
    QWidget* buildEngagementGroupCard(const review_list::Entry& entry);
    QWidget* buildRowCard(const QJsonObject& row, bool nested);
    QWidget* buildFooter();
    QWidget* cardFor(const QString& id, const QJsonObject& row, bool nested);
    void rowLeft(const QString& id);
    void applyPreselect();
    void scheduleRelayout();
    void checkFooter();
    void listenTo(PendingSelectionController* controller);
    void selectionChanged();
    QList<QJsonObject> currentRows() const;
    QList<QJsonObject> bulkItems() const;
    QStringList idsOf(const QList<QJsonObject>& rows, bool approve) const;
    QWidget* buildBulkBar();
    QCoro::Task<> runBulk(QStringList ids, bool approve);
    void showBulkOutcomeToast(const QJsonObject& merged, const QStringList& countKeys, const QString& verb);
    QList<review_list::NodeGroup> nodeGroups() const;

    PendingActionReviewListInputs inputs_;
    QVBoxLayout* column_ = nullptr;
    QWidget* body_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    ElegantRowAction* selectToggle_ = nullptr;
    QPointer<QWidget> footer_;
    QHash<QString, QPointer<QWidget>> cards_;
    QHash<QString, QJsonObject> rowOverrides_;
    QHash<QString, QJsonObject> rowsById_;
    QHash<QString, bool> waitingAtLayout_;
    QSet<QString> collapsed_;
    QSet<QString> fullNodes_;
    std::optional<QString> openId_;
    std::optional<QString> openShown_;
    QSet<QString> preselected_;
    QSet<QString> selected_;
    bool localSelection_ = false;
    bool inputsSeen_ = false;
    bool wideAtLayout_ = false;
    bool relayoutPending_ = false;
    QPointer<PendingSelectionController> listening_;
    QPointer<QWidget> bar_;
    QList<review_list::Entry> entries_;
    QSet<QString> busyRows_;
    bool bulkBusy_ = false;
    std::optional<GroupApproveAll> groupApprove_;
    std::optional<QString> actingNode_;
    PendingActionRowAction actingAction_ = PendingActionRowAction::none;
    std::optional<QString> actingPost_;
};
