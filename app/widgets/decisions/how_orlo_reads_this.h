// "How Orlo reads this": under one action of a rule, the steps Orlo took from the action's sentence, the
// catalogue of offered steps to add, the steps other steps still need, how Orlo tells the user, and the
// action's autonomy controls. The block saves nothing: every change goes to the host as a complete new
// step list (`onSteps`) or an autonomy choice (`onAutonomy`); the host saves and passes the saved action
// back through `setParams`.
//
// Three states follow from the inputs: reading (no step list or steps pending, and `reading`), needs steps
// (the same without `reading`: a card saying so, and for a manager the catalogue open), steps known.
// `adding` (the catalogue open) is the only state kept between rebuilds.
// Tests: `tests/decision_edit/`; gallery `decision_edit_gallery`.
#pragma once

#include "models/decision.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;
class RuleAutonomyControls;

struct HowOrloReadsThisParams {
    DecisionAction action;
    bool canManage = false;
    std::optional<QString> refusal;
    bool reading = false;
    std::function<void(const QList<RuleActionStep>& steps)> onSteps;
    std::function<void(bool asks, std::optional<int> bar)> onAutonomy;
    bool busy = false;
};

class HowOrloReadsThis : public QWidget {
    Q_OBJECT
public:
    explicit HowOrloReadsThis(HowOrloReadsThisParams params, QWidget* parent = nullptr);

    const HowOrloReadsThisParams& params() const { return params_; }
    void setParams(HowOrloReadsThisParams params);

    bool isAdding() const { return adding_; }
    void setAdding(bool adding);
    bool editable() const { return params_.canManage && !params_.busy; }
    bool needsSteps() const;
    bool stepsUnknown() const;    // no step list, or its steps are still pending
    QList<RuleActionStep> steps() const;
    QList<RuleActionStep> shownSteps() const;
    RuleAutonomyControls* autonomyControls() const { return autonomy_; }

    static constexpr const char* kHeading = "How Orlo reads this";

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    QWidget* buildNeedsStepsCard() const;
    QWidget* buildStepRow(const RuleActionStep& step);
    QWidget* buildMissingLine(const MissingStep& missing);
    QWidget* buildCatalogue();
    QWidget* buildTellRow();
    void report(const QList<RuleActionStep>& steps);

    HowOrloReadsThisParams params_;
    bool adding_ = false;
    QVBoxLayout* column_;
    RuleAutonomyControls* autonomy_ = nullptr;
};
