// The row of one standing rule in a list: its condition (with a search query marked), a facts line, its
// importance word (not for a rule that filters things out) and a chevron. A rule that is not active is
// drawn dimmed. Lists that put a control before the row (a check box) pass it as `leading`.
#pragma once

#include "models/decision.h"

#include <QWidget>

#include <optional>

class HighlightedText;
class ThemedLabel;

struct DecisionRuleRowParams {
    Decision decision;
    QString query;                  // marked in the condition; empty for none
    std::optional<QString> area;    // the group the row is listed under; its places are summarised
    QWidget* leading = nullptr;     // taken over by the row
    std::optional<QString> leadFact;
};

class DecisionRuleRow : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kInactiveOpacity = 0.55;

    explicit DecisionRuleRow(DecisionRuleRowParams params, QWidget* parent = nullptr);

    // The facts line as shown ("" when there is none).
    QString factsText() const;
    // The importance word, or "" when none shows.
    QString importanceText() const;
    HighlightedText* condition() const { return condition_; }
    bool isDimmed() const;

    // The facts of the row: the lead fact first, then the rule's own.
    static QStringList factsFor(const DecisionRuleRowParams& params);

private:
    HighlightedText* condition_ = nullptr;
    ThemedLabel* facts_ = nullptr;
    ThemedLabel* importance_ = nullptr;
    QWidget* body_ = nullptr;
};
