// The actions card of a rule page: "What Orlo does", one numbered card per action in order, the empty state
// or the filter-out sentence, the new-action row, and the row menu (move up, move down, remove). Every
// change goes through the page's DecisionEditState, which writes it and hands back the decision to show.
//
//     auto* actions = new RuleActionsSection(state, canManage);   // state: the page's DecisionEditState
//
// Cards are matched to actions by id ("row-" and the index without one, "draft" for the new row), so a card
// keeps its field and expanded flag while the list around it changes.
// Tests: `tests/decision_edit/rule_actions_section_test.cpp`; gallery `decision_edit_gallery`.
#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

class DecisionEditState;
class QVBoxLayout;
class RuleActionCard;

class RuleActionsSection : public QWidget {
    Q_OBJECT
public:
    RuleActionsSection(DecisionEditState* state, bool canManage, QWidget* parent = nullptr);

    void setCanManage(bool canManage);
    DecisionEditState* state() const { return state_; }
    // The card of an action id, "row-<index>" or "draft"; null when none is shown.
    RuleActionCard* card(const QString& key) const;
    QList<RuleActionCard*> cards() const;
    // Opens the row menu of the action at `index` (what its menu button does).
    void openMenu(QWidget* anchor, int index);

    static constexpr const char* kAddLabel = "Add something Orlo should do";

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();

    QPointer<DecisionEditState> state_;
    bool canManage_;
    QVBoxLayout* column_;
    QHash<QString, RuleActionCard*> cards_;
    bool wide_ = false;
};
