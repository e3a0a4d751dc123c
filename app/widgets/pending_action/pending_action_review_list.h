// The body of a pending-action queue: the rows grouped and ordered (comment replies under their post, the
// rest by node when asked), each shown through the inline approval card, as an accordion in which one
// waiting row is open and the others show a one-line closed row that opens on a press. Approval cards of
// closed rows stay built but hidden, so folding keeps what they read and what was typed. The list pages
// further rows in when its end shows and closes with the "Didn't finish" section of recent failures.
//
// The card inside is the one `ApprovalCardHook` supplies; while none is registered a plain stand-in card
// shows the row's title. The bulk action bar and the group cards are built elsewhere: groups are drawn
// here as a labelled column and the list keeps the state they act on (`setGroupCollapsed`, `setNodeFull`).
#pragma once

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
namespace review_list { struct Entry; }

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
    std::function<void(const QString& id, const QString& itemWords, const QString& title)> onEdit;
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

    bool selectionMode() const { return selectionMode_; }
    void toggleSelectionMode();
    void toggleSelected(const QString& id);
    const QSet<QString>& selectedIds() const { return selected_; }

    void setGroupCollapsed(const QString& groupKey, bool collapsed);
    void setNodeFull(const QString& node, bool full);

    // The card of a row (the registered approval card or the stand-in), none before it was laid out.
    QWidget* cardOf(const QString& id) const { return cards_.value(id); }

    // Lays the list out again from the rows in hand.
    void relayout();

private:
    QWidget* buildEntry(const review_list::Entry& entry);
    QWidget* buildRowCard(const QJsonObject& row, bool nested);
    QWidget* buildFooter();
    QWidget* cardFor(const QString& id, const QJsonObject& row, bool nested);
    void rowLeft(const QString& id);
    void applyPreselect();
    void scheduleRelayout();
    void checkFooter();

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
    bool selectionMode_ = false;
    bool relayoutPending_ = false;
};
