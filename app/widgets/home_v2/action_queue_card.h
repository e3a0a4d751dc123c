// The block of a home card that lists the actions waiting for the user (mostly drafted replies) and lets
// them be sent without leaving the dashboard: one at a time from an open row, a group picked here by a
// client operator ("Send all ready"), or a list the server prepared behind a token operator.
//
// Layout, top to bottom: the degraded notice; the token operator links; the client operator links (only
// while every visible row is shown); one ActionQueueRow per shown item; "N more" (a link to the rest of
// the queue when the host allows it) or "N in all"; the queue's empty-state sentence when nothing is left.
//
// The card's memory (items dealt with here, send phases, error lines, open rows, spent token operators)
// lasts as long as the card; `setQueue` shows a newer queue with it applied: an item dealt with stays
// hidden while its content is unchanged, a spent token operator while its count is unchanged. Sends go
// through action_queue::approveOne / bulkApproveIds / bulkApproveToken; after every awaited step the card
// checks that it is still there. Items that are being sent or were sent are never picked again, and the
// client operator links rest while their send runs, so a second tap sends nothing twice. Timers (the
// delayed hides of sent rows) run on the card's clock and stop with the card.
#pragma once

#include "models/home/widget_action_queue.h"
#include "services/dashboard/action_queue_sends.h"

#include <QColor>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class Clock;
class ClockTimer;
class PressableWidget;
class QVBoxLayout;
class ActionQueueRow;
struct QuestionAnswerResult;

struct ActionQueueCardParams {
    ActionQueue queue;
    QColor accent;
    std::function<void()> onQueueChanged;                 // the list behind a token operator changed
    std::optional<int> maxItems;                          // none: every visible item
    bool showMore = false;                                // with onOpenRoute: "N more" links to the rest
    std::function<void(const QString& route)> onOpenRoute; // absent: nothing of the card opens anything
    Clock* clock = nullptr;                               // none: the system clock
};

class ActionQueueCard : public QWidget {
    Q_OBJECT
public:
    explicit ActionQueueCard(ActionQueueCardParams params, QWidget* parent = nullptr);
    ~ActionQueueCard() override;

    // A newer queue for the same card; the card's memory stays.
    void setQueue(ActionQueue queue);
    const ActionQueue& queue() const { return params_.queue; }

    // The queue's items less those dealt with here (content unchanged) and those whose window closed.
    QList<ActionItem> visibleItems() const;
    QList<ActionItem> shownItems() const;
    action_queue::ItemPhase phaseOf(const QString& id) const;
    std::optional<QString> errorOf(const QString& id) const;
    bool isExpanded(const QString& id) const { return expanded_.contains(id); }
    bool isBulkBusy() const { return bulkBusy_; }
    bool isClientSendRunning() const { return clientBusy_; }
    // How many items a client operator would send now.
    int pickCountFor(const BulkOperator& op) const;

    // Views, for hosts' focus handling and tests.
    QList<ActionQueueRow*> rows() const;
    ActionQueueRow* rowFor(const QString& id) const;
    // Token operator links then client operator links, in the queue's order; each has the
    // "operatorId" property.
    QList<PressableWidget*> operatorLinks() const;
    PressableWidget* operatorLink(const QString& operatorId) const;
    PressableWidget* moreLink() const;

    // The row actions and the operator taps, as the views run them.
    void toggle(const QString& id);
    void approve(const QString& id);
    void openItem(const QString& id);
    void runOperator(const QString& operatorId);
    void questionAnswered(const ActionItem& item, const QuestionAnswerResult& result);

    static QString itemRoute(const QString& id);

private:
    void rebuild();
    QWidget* buildContent();
    void hideApproved(const QList<ActionItem>& picked, const QSet<QString>& approved);
    void hideLater(qint64 delayMs, QList<ActionItem> items, QSet<QString> ids);
    bool tokenOperatorShown(const BulkOperator& op) const;
    bool clientOperatorsShown(const QList<ActionItem>& visible) const;
    Clock& clock() const;

    void confirmClientBulk(BulkOperator op);
    void confirmTokenBulk(BulkOperator op);
    static QCoro::Task<> runClientBulk(QPointer<ActionQueueCard> self, BulkOperator op);
    static QCoro::Task<> runTokenBulk(QPointer<ActionQueueCard> self, BulkOperator op);
    static QCoro::Task<> runSingle(QPointer<ActionQueueCard> self, ActionItem item);

    ActionQueueCardParams params_;
    QHash<QString, QString> handled_;
    QHash<QString, action_queue::ItemPhase> phases_;
    QSet<QString> expanded_;
    QHash<QString, QString> errors_;
    std::vector<ClockTimer> timers_;
    bool bulkBusy_ = false;
    bool clientBusy_ = false;
    QHash<QString, int> spent_;

    QVBoxLayout* layout_ = nullptr;
    QPointer<QWidget> content_;
    QList<QPointer<ActionQueueRow>> rows_;
    QList<QPointer<PressableWidget>> operatorLinks_;
    QPointer<PressableWidget> moreLink_;
};
