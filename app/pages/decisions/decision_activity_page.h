// Route page /decisions/:id/activity: what one decision has done so far, read 50 runs at a time in the
// order the server sends them, with a search, a count deck and a card per run that opens the pending
// action, conversation or page behind it.
//
// An asking run whose card is already listed as a draft is hidden behind the draft. A failed first read
// shows an error with "Try again" (never the empty state); a failed "Show older" keeps the paging open.
// Every read carries a generation: a refresh drops an older "Show older" answer still on its way, and
// answers that arrive after the page is gone are dropped. Routes offered by the server are followed only
// when `isFollowableDecisionRoute` allows them. Tests: `tests/decision_pages/decision_activity_page_test.cpp`.
#pragma once

#include "models/decision.h"
#include "theme/ui/elegant/figures/elegant_tone.h"
#include "toolkit/value_notifier.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

#include <QCoroTask>

class DecisionRepository;
class ElegantCommandDeck;
class QVBoxLayout;

class DecisionActivityPage : public QWidget {
    Q_OBJECT
public:
    explicit DecisionActivityPage(QString id, QWidget* parent = nullptr);
    ~DecisionActivityPage() override;

    struct Stats {
        int acted = 0;
        bool more = false;
        int waiting = 0;
        int approved = 0;
        int done = 0;
        bool showDone = false;
    };

    const QList<DecisionExecution>& items() const { return items_; }
    int total() const { return total_; }
    bool isLoading() const { return loading_; }
    bool isLoadingMore() const { return loadingMore_; }
    bool hasLoadFailed() const { return loadFailed_; }
    bool hasMore() const { return items_.size() < total_; }
    ValueNotifier<QString>& search() { return search_; }
    ElegantCommandDeck* deck() const { return deck_; }
    // "loading", "error", "list", "empty" or "nothing-matches": what the body shows.
    QString bodyState() const { return bodyState_; }

    QList<DecisionExecution> visible() const;
    Stats stats() const;

    // Reads the first page again (also the refresh); the newest read wins.
    QCoro::Task<> load();
    // "Show older": the next page, one read at a time.
    QCoro::Task<> loadMore();
    // What pressing a row does: follows its target, pending action or conversation.
    void openRow(const DecisionExecution& row);
    static bool hasOpener(const DecisionExecution& row);

    // The pending-action id an asking run stands for, if any.
    static std::optional<QString> cardOf(const DecisionExecution& row);
    static ElegantTone toneOf(const DecisionExecution& row);
    // "3 Mar 2025, 2:07 pm" in the operator's zone.
    static QString absoluteTime(const QDateTime& instant);
    // "Due Friday when Orlo acted (5 Mar 2025)", or none without a moment.
    static std::optional<QString> dueLine(const DecisionExecution& row);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    QWidget* buildBody();
    QWidget* buildRow(const DecisionExecution& row);
    void push(const QString& location);

    QString id_;
    std::unique_ptr<DecisionRepository> repository_;
    ValueNotifier<QString> search_;
    QList<DecisionExecution> items_;
    int total_ = 0;
    int page_ = 1;
    bool loading_ = true;
    bool loadingMore_ = false;
    bool loadFailed_ = false;
    quint64 generation_ = 0;
    QString bodyState_;
    ElegantCommandDeck* deck_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    QWidget* content_ = nullptr;
};
