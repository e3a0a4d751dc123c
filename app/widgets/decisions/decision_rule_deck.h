// The header deck of a rule's page: whether it runs, how many things it does, how often it fired, how
// important it is, where it applies, and the controls that change the rule as a whole (pause or turn on,
// delete, where it applies, importance in a small popup, when it fired, telling right away). Reads and
// writes through the page's `DecisionEditState`; holds no rule of its own.
//
// One status write at a time. Importance writes carry a generation: only the newest answer is shown, and a
// failure puts back the importance shown before the newest write. Without the right to manage decisions
// the deck shows the figures, the place chip and the tell switch, but changes nothing.
// Tests: `tests/decision_pages/decision_rule_deck_test.cpp`.
#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <QCoroTask>

class DecisionEditState;
class ElegantCommandDeck;
struct Decision;

class DecisionRuleDeck : public QWidget {
    Q_OBJECT
public:
    // Without a decision in `state` the deck shows its placeholder shape.
    DecisionRuleDeck(DecisionEditState* state, bool canManage, QWidget* parent = nullptr);
    ~DecisionRuleDeck() override;

    ElegantCommandDeck* deck() const { return deck_; }
    bool isStatusWriting() const { return statusWriting_; }
    static QStringList placesOf(const Decision& decision);
    QString tellTooltip() const;

    QCoro::Task<> toggleStatus();
    QCoro::Task<> deleteDecision();
    QCoro::Task<> setRelevanceScore(int score);
    QCoro::Task<> openScopeEditor();
    void openFloorPopup();

signals:
    // The scope editor saved a change: the page reads the rule again.
    void scopeChanged();

private:
    void rebuild();

    QPointer<DecisionEditState> state_;
    bool canManage_;
    bool statusWriting_ = false;
    quint64 importanceGeneration_ = 0;
    ElegantCommandDeck* deck_;
};
