// One step of an ask card: the step's prompt (with "  optional" for an optional step) and help text, and
// under them the control `askControlFor` picks for the step's field. It keeps no answer of its own: every
// change builds a complete new `AskAnswer` carrying only the members that control writes and hands it to
// `onChanged`; the card stores it and passes it back (`setAnswer`), so the given answer is what is shown.
// Only the two free-text fields (a text step's text and a choice's own words) keep their text once made.
// `enabled` false (the card is sending) makes every control ignore input and draws it dimmed.
//
// Choices write `values` in pick order (a many-choice toggles; picking never clears the typed `other`);
// "Something else…" opens the own-words field, which writes `other`. Texts write `text` untrimmed,
// numbers `number` (unset while the text is not a number), a range the snapped value (a `step` that is not
// above zero counts as 1), a rating the mark, a ranking the whole `order`, a date-time step the moment the
// view reports (unset outside the bounds), yes/no `yes`. A file step uploads what the dialog picked
// (`AskFileHooks`) and writes the uploaded files' ids: local paths stay on the device. A review step is
// the `AskReviewFieldWidget`.
#pragma once

#include "models/ask/ask_answers.h"
#include "models/ask/ask_v2.h"

#include <QCoroTask>
#include <QHash>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;
class TextEditingController;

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

    // The slider's divisions and snapping, and the value written above it.
    static int rangeDivisions(double min, double max, std::optional<double> step);
    static double rangeSnap(double value, double min, double max, std::optional<double> step);
    static QString rangeValueText(double value);
    // "3 of 5 picked", "6 picked · I suggested up to 5, your call".
    static QString pickedCountText(int count, int max);
    // The values after a tap on `value`: single choice replaces, many-choice toggles keeping pick order.
    static QStringList toggledValues(const QStringList& current, const QString& value, bool many);

    // What the controls' callbacks do, for tests.
    void pick(const QString& value);
    void openOther();
    QCoro::Task<void> attachFiles();
    void removeFile(const QString& id);
    bool isOtherOpen() const { return otherOpen_; }
    TextEditingController* textController() const { return text_; }
    TextEditingController* otherController() const { return other_; }
    // The name shown for an attached file id (its file name once uploaded here).
    QString fileName(const QString& id) const;

    QLabel* promptLabel() const { return prompt_; }
    QLabel* helpLabel() const { return help_; }
    // The control under the prompt.
    QWidget* control() const { return control_; }

private:
    void buildControl();
    void refresh();
    void report(const AskAnswer& answer);
    AskAnswer withValues(const QStringList& values) const;
    QWidget* buildOtherEntry(QWidget* parent, bool asAction);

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
    std::function<void()> refreshControl_;
    TextEditingController* text_ = nullptr;
    TextEditingController* other_ = nullptr;
    bool otherOpen_ = false;
    std::optional<QuestionCardDateTimeV1> dateSettings_;
    QHash<QString, QString> fileNames_;  // uploaded id to file name
    QHash<QString, QString> filePaths_;  // uploaded id to the local path it came from
    bool uploading_ = false;
    QStringList uploadFailures_;
};
