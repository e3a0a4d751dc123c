// One step of an ask card: the step's prompt (with "  optional" for an optional step) and help text, and
// under them the control `askControlFor` picks for the step's field. It keeps no answer of its own: every
// change builds a complete new `AskAnswer` carrying only the members that control writes and hands it to
// `onChanged`; the card stores it and passes it back (`setAnswer`), so the given answer is what is shown.
// Only the two free-text fields (a text step's text and a choice's own words) keep their text once made.
// `enabled` false (the card is sending) makes every control ignore input and draws it dimmed.
#pragma once

#include "models/ask/ask_answers.h"
#include "models/ask/ask_v2.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;

class AskStepFieldWidget : public QWidget {
    Q_OBJECT
public:
    using OnChanged = std::function<void(const AskAnswer& answer)>;

    AskStepFieldWidget(AskStep step, std::optional<AskAnswer> answer, OnChanged onChanged, AskStakes stakes, bool enabled,
                       bool multiStep, std::optional<QString> submitLabel, QWidget* parent = nullptr);
    ~AskStepFieldWidget() override;

    const AskStep& step() const { return step_; }
    const std::optional<AskAnswer>& answer() const { return answer_; }
    // The answer read by the controls: the given one, else an empty answer.
    AskAnswer currentAnswer() const { return answer_.value_or(AskAnswer {}); }
    bool isCardEnabled() const { return enabled_; }
    bool isMultiStep() const { return multiStep_; }
    AskStakes stakes() const { return stakes_; }
    const std::optional<QString>& submitLabel() const { return submitLabel_; }

    // What the card passes back after storing an answer, and its busy state.
    void setAnswer(std::optional<AskAnswer> answer);
    void setCardEnabled(bool enabled);

    QLabel* promptLabel() const { return prompt_; }
    QLabel* helpLabel() const { return help_; }
    // The control under the prompt.
    QWidget* control() const { return control_; }

private:
    void refresh();
    void report(const AskAnswer& answer);

    AskStep step_;
    std::optional<AskAnswer> answer_;
    OnChanged onChanged_;
    AskStakes stakes_;
    bool enabled_;
    bool multiStep_;
    std::optional<QString> submitLabel_;

    QVBoxLayout* column_ = nullptr;
    QLabel* prompt_ = nullptr;
    QLabel* help_ = nullptr;
    QWidget* control_ = nullptr;
};
