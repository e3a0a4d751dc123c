// The card of one group of proposed standing rules ("decisions"): the title with the ticked count, a
// row per decision with its tick, condition, severity, state, actions, posture and streams, and the
// link "These look right" that ticks the whole group. The card draws the group it is given and changes
// nothing itself: a tap reports the row's index and the owner flips the tick and draws again. Only the
// first 10 rows show until the "more" line is pressed; `expanded` carries that across redraws.
//
// Tests: tests/review_screens/review_request_screens_test.cpp; pictures: tests/screens/review_screens_gallery.cpp.
#pragma once

#include "models/decision_group_dto.h"

#include <QWidget>

#include <functional>

struct DecisionGroupCardParams {
    DecisionGroupDto group;
    bool readOnly = false;
    bool expanded = false;
    std::function<void(int rowIndex)> onToggle;
    std::function<void()> onAcceptAll;
    std::function<void()> onExpand;
};

class DecisionGroupCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFirstRows = 10;

    explicit DecisionGroupCard(DecisionGroupCardParams params, QWidget* parent = nullptr);

    const DecisionGroupCardParams& params() const { return params_; }

    // "Critical", "Important", else "Routine".
    static QString severityWords(const QString& severity);
    // "Asks you first" (asks), "Runs on its own when sure" (acts), "Asks first for some" (mixed); empty otherwise.
    static QString postureWords(const QString& posture);

private:
    QWidget* rowWidget(int index);

    DecisionGroupCardParams params_;
};
