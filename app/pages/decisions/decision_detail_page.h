// One standing rule ("/decisions/:id"): the crumbs, what Orlo looks for (editable in place by a user
// who may manage decisions), the rule's actions and where it came from. While an action's steps are
// still being worked out the page reads the rule again quietly every 4 s, until the steps arrive or the
// action's reading window closes (60 s after its last update, as a full read saw it).
//
// Every write bumps the write counter before its request; a quiet read during which a write started is
// dropped, so an older read never overwrites a write's answer. A first read that fails shows an error
// with a retry. The footer's times are told in the operator zone, by calendar day.
// A user who may manage decisions answers the rule's open questions on their cards; an accepted answer
// re-reads the rule (the option "cover" goes back to the list), a refused one is told and re-reads too.
#pragma once

#include "models/decision.h"
#include "toolkit/clock.h"

#include <QDateTime>
#include <QHash>
#include <QPointer>

#include <qcorotask.h>
#include <QWidget>

#include <memory>
#include <optional>

class QJsonObject;
class QPlainTextEdit;
class QTimeZone;
class QVBoxLayout;

class DecisionDetailPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWatchMs = 4000;
    static constexpr int kReadingWindowSecs = 60;

    explicit DecisionDetailPage(QString id, Clock* clock = nullptr, bool autoLoad = true, QWidget* parent = nullptr);
    ~DecisionDetailPage() override;

    // "loading", "error" or "shown".
    QString stateName() const { return stateName_; }
    const std::optional<Decision>& decision() const { return decision_; }
    quint64 writeCounter() const;
    bool isWatching() const { return watch_.isActive(); }
    bool isReading(const DecisionAction& action) const;
    QPlainTextEdit* conditionField() const { return condition_; }
    // What the rule's actions section edits; its writes count as the page's.
    class DecisionEditState* editState() const { return edit_; }
    class RuleActionsSection* actionsSection() const { return actions_; }
    class DecisionRuleDeck* ruleDeck() const { return deck_; }
    bool conditionDirty() const;
    bool canManage() const;

    void loadDecision(bool quiet = false);
    void saveCondition();
    void cancelEditingCondition();
    // Every write of the page and of its sections calls this right before its request.
    void noteWriteStarting() { ++writes_; }

    // Footer wording: "today at 14:05", "yesterday at 09:30", "3 days ago" or "5/3/2025", by calendar
    // days in `zone`.
    static QString formatTime(const QDateTime& at, const QTimeZone& zone);
    static QString formatDateTime(const QDateTime& at, const QDateTime& now, const QTimeZone& zone);
    // The place crumb: (scope path, label) when the node tags and labels line up.
    static std::optional<std::pair<QString, QString>> placeOf(const Decision& decision);
    static QString originSentence(DecisionOrigin origin);
    // What the assistant is told of the rule on screen ("decisions.detail").
    static QJsonObject serialize(const Decision& decision);
    class SingleEntityScreenContext* screenContext() const { return screenContext_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    QWidget* buildContent();
    void markFreshlyWritten(const Decision& decision);
    void watchPendingSteps();
    void go(const QString& location);
    QCoro::Task<> reloadQuietly();
    void onQuestionAnswered(const RuleQuestion& question, const struct QuestionAnswerResult& result);

    QString id_;
    Clock* clock_;
    bool autoLoad_;
    bool started_ = false;
    std::shared_ptr<class DecisionRepository> repository_;
    std::optional<Decision> decision_;
    bool loading_ = true;
    bool savingCondition_ = false;
    bool notFound_ = false; // the last full read found no such rule (rather than failing)
    quint64 writes_ = 0;
    QHash<QString, QDateTime> deadlines_;
    QHash<QString, QString> chosenAnswers_; // a question's withId -> the option just sent for it
    ClockTimer watch_;
    QPlainTextEdit* condition_ = nullptr;
    class DecisionEditState* edit_ = nullptr;
    class RuleActionsSection* actions_ = nullptr;
    class DecisionRuleDeck* deck_ = nullptr;
    QVBoxLayout* layout_ = nullptr;
    QPointer<QWidget> content_;
    QString stateName_;
    class SingleEntityScreenContext* screenContext_ = nullptr;
};
