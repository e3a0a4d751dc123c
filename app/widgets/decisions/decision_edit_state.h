// What the rule page shares between its actions section and its header deck while it is shown: the shown
// decision, the actions with a write in flight (`busy`, "draft" for a new action), the refusal notes of
// autonomy changes, the reading deadlines of actions whose steps Orlo is still picking, the new-action
// row, the tell and status write flags and the write counter, plus every write the actions section makes.
//
// Writes bump the write counter before their request, so a quiet read that overlapped a write is dropped.
// Whole-list writes are optimistic (a failure rolls back); step writes roll back unless the server stored
// them. A write's answer is applied only while the state lives (the page owns it). Feedback goes to toasts
// over `toastContext`. The page may replace `quietReload` and `watchPendingSteps` with its own; by default
// the state reads the decision itself (dropping a read that a write overlapped) and re-reads every 4 s while
// an action is being read.
// Tests: `tests/decision_edit/rule_actions_section_test.cpp`.
#pragma once

#include "models/decision.h"
#include "toolkit/clock.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class DecisionRepository;
class QWidget;

class DecisionEditState : public QObject {
    Q_OBJECT
public:
    // `clock`: null means the system clock.
    DecisionEditState(QString decisionId, Clock* clock = nullptr, QObject* parent = nullptr);
    ~DecisionEditState() override;

    const QString& decisionId() const { return decisionId_; }
    DecisionRepository& repository() const { return *repository_; }
    const std::optional<Decision>& decision() const { return decision_; }
    void setDecision(std::optional<Decision> decision);
    void setToastContext(QWidget* context) { toastContext_ = context; }

    // Page state read by the section and the deck.
    QSet<QString> busy;
    QHash<QString, QString> refusals;
    QHash<QString, QDateTime> readingDeadlines;
    bool newActionOpen = false;
    bool tellWriting = false;
    int writeCounter = 0;

    // The page's quiet read and watch; defaults are the state's own.
    std::function<QCoro::Task<>()> quietReload;
    std::function<void()> watchPendingSteps;

    bool isReading(const DecisionAction& action) const;
    bool tellsBusy() const;
    void setNewActionOpen(bool open);

    struct PersistOptions {
        std::optional<QString> autonomyActionId;
        bool optimistic = true;
        bool quiet = false;
        std::optional<QString> reconfirmActionId;
    };
    QCoro::Task<bool> persistActions(Decision decision, QList<DecisionAction> actions, PersistOptions options);
    QCoro::Task<> addAction(QString text);
    QCoro::Task<> saveActionSentence(int index, QString text);
    QCoro::Task<> setActionAutonomy(int index, bool requiresApproval, std::optional<int> bar);
    QCoro::Task<> setActionSteps(DecisionAction action, QList<RuleActionStep> steps);
    QCoro::Task<> reorderAction(int from, int to);
    QCoro::Task<> deleteAction(int index);
    QCoro::Task<> setTellsNow(bool now);

    // The copy of `actions` whose sortOrder values are their positions from 0.
    static QList<DecisionAction> resequence(const QList<DecisionAction>& actions);
    // The action appended by "Add something Orlo should do".
    static DecisionAction newAction(const Decision& decision, const QString& prose);

    // Reading deadline of an action whose changed sentence came back pending.
    static constexpr int kWrittenReadingMs = 48'000;
    static constexpr int kWatchMs = 4'000;

signals:
    void changed();

private:
    QCoro::Task<> ownQuietReload();
    void ownWatch();
    QCoro::Task<> runQuietReload();
    void runWatch();
    QDateTime now() const;
    void toast(int kind, const QString& title, const std::optional<QString>& message = std::nullopt) const;

    QString decisionId_;
    Clock* clock_;
    std::unique_ptr<DecisionRepository> repository_;
    std::optional<Decision> decision_;
    QPointer<QWidget> toastContext_;
    ClockTimer watch_;
};
