// One numbered action of a rule in its actions section, or the row for a new action: the sentence (a field
// for a manager, text otherwise) with Save and Cancel while it differs from the action's sentence, the
// recent outcomes, the tag line with the details toggle and, expanded, "How Orlo reads this".
//
// The card keeps its field and expanded flag while the section hands it new versions of its action; a
// new sentence from the server replaces the field only when the user has not rewritten it.
// Tests: `tests/decision_edit/rule_actions_section_test.cpp`.
#pragma once

#include "models/decision.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class ElegantTextField;
class HowOrloReadsThis;
class QVBoxLayout;
class TextEditingController;
class ThemedLabel;

struct RuleActionCardParams {
    int index = 0;
    DecisionAction action;
    bool canManage = false;
    std::optional<QString> refusal;
    bool reading = false;
    bool isNew = false;
    bool busy = false;
    std::function<void(const QString& text)> onSaveSentence;
    std::function<void()> onCancel;
    std::function<void(const QList<RuleActionStep>& steps)> onSteps;
    std::function<void(bool asks, std::optional<int> bar)> onAutonomy;
    std::function<void(QWidget* anchor)> onMenu;   // given only to managers, for existing actions
};

class RuleActionCard : public QWidget {
    Q_OBJECT
public:
    explicit RuleActionCard(RuleActionCardParams params, QWidget* parent = nullptr);
    ~RuleActionCard() override;

    const RuleActionCardParams& params() const { return params_; }
    void setParams(RuleActionCardParams params);

    bool isExpanded() const { return expanded_; }
    void setExpanded(bool expanded);
    bool isDirty() const;
    QString sentence() const;
    TextEditingController* controller() const { return controller_; }
    HowOrloReadsThis* readsBlock() const { return reads_; }

private:
    void refresh();
    QWidget* buildTagRow();

    RuleActionCardParams params_;
    TextEditingController* controller_;
    ElegantTextField* field_ = nullptr;
    ThemedLabel* prose_ = nullptr;
    QWidget* badge_;
    QVBoxLayout* dynamic_;   // save row, outcome line, tag row
    QWidget* menuButton_ = nullptr;
    HowOrloReadsThis* reads_ = nullptr;
    QWidget* readsHolder_;
    bool expanded_ = false;
};
