// The answers of a question the assistant parked for the operator, wherever such a question is shown
// (the approval card, the pending-action detail page, a rule's open questions, the action queue).
//
// What it shows, rebuilt on every change of its state:
// - nothing, when the payload's "options" hold no object with a non-empty "id" and "label";
// - for a "confirm_values" question without extra answer fields: no buttons, but the line "Open this one
//   to check the figures." (or, with an open action, a quiet "Check the figures" that runs it);
// - while the word picker is open: the picker;
// - otherwise one row action per option (irreversible when "destructive" is exactly true, quiet
//   otherwise), wrapped onto lines 8 apart and lined up at the end or the start.
// The option "remember" opens the word picker instead of sending, and only when the payload lists known
// words: the line "\"<cell>\" means" (or "It means"), the words (a segmented control up to four, a
// drop-down "Choose a word" from five), "Back" and "Remember it".
//
// One answer is in flight at a time: every action turns inert, the pressed one busy. The body is
// {"answer": <id>} plus the host's extra fields for that id, plus "templateWord" and "shownCell" for
// "remember"; it is posted through QuestionAnswerApi, and the host's onResult gets every result, even
// after the view has gone. An accepted answer closes the picker; a refused one leaves it open.
//
// Every action is a keyboard-operable row action; when the content is rebuilt under the keyboard focus,
// the focus moves to the first control of the new content that can take it.
//
// `create` uses a factory registered in `factory()` when there is one (a seam for tests and variants).
//
// Tests: tests/pending_action_questions/inline_question_answers_test.cpp; screens in
// tests/screens/question_answers_gallery.cpp.
#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

struct QuestionAnswerResult;
class ElegantRowAction;

struct InlineQuestionAnswersParams {
    QString answerPath;
    QJsonObject payload;
    std::function<void(const QuestionAnswerResult& result)> onResult;
    bool alignEnd = false;
    // Merged into the body of the answer with this id (none adds nothing); when set, a "confirm_values"
    // question is answered here too.
    std::function<std::optional<QJsonObject>(const QString& answerId)> extraAnswerFields;
    // What "Check the figures" does.
    std::function<void()> openAction;
};

struct QuestionAnswerOption {
    QString id;
    QString label;
    bool destructive = false;
};

class InlineQuestionAnswers : public QWidget {
    Q_OBJECT
public:
    using Factory = std::function<QWidget*(const InlineQuestionAnswersParams& params)>;
    static Factory& factory();
    // The registered form, else this one; nullptr when the payload offers no usable answer.
    static QWidget* create(const InlineQuestionAnswersParams& params);

    // The payload's "kind" is "confirm_values".
    static bool answeredOnItsPage(const QJsonObject& payload);
    // The usable options, in order.
    static QList<QuestionAnswerOption> optionsOf(const QJsonObject& payload);
    // The non-blank entries of "knownWords", as given.
    static QStringList knownWordsOf(const QJsonObject& payload);

    explicit InlineQuestionAnswers(InlineQuestionAnswersParams params, QWidget* parent = nullptr);

    bool isAnswering() const { return sending_.has_value(); }
    std::optional<QString> sendingId() const { return sending_; }
    bool isPickerOpen() const { return pickerOpen_; }
    std::optional<QString> templateWord() const { return templateWord_; }
    // The answer buttons in order (empty while the picker is open or none are shown).
    QList<ElegantRowAction*> buttons() const;
    // The picker's word choice (an ElegantSegmentedControl or an ElegantSelect<QString>), its "Back" and
    // "Remember it"; null while the picker is closed.
    QWidget* wordChoice() const { return wordChoice_; }
    ElegantRowAction* backAction() const;
    ElegantRowAction* rememberAction() const;

    // Picks a known word as the picker does.
    void chooseWord(const QString& word);

private:
    void rebuild();
    QWidget* buildButtons();
    QWidget* buildWordPicker();
    QWidget* buildChecksLine();
    ElegantRowAction* answerButton(const QuestionAnswerOption& option);
    void send(const QString& answerId);
    static QCoro::Task<> runSend(QPointer<InlineQuestionAnswers> self, InlineQuestionAnswersParams params,
                                 QJsonObject body);

    InlineQuestionAnswersParams params_;
    QList<QuestionAnswerOption> options_;
    QStringList knownWords_;
    std::optional<QString> sending_;
    bool pickerOpen_ = false;
    std::optional<QString> templateWord_;
    QPointer<QWidget> content_;
    bool refocus_ = false;
    QList<QPointer<ElegantRowAction>> buttons_;
    QPointer<QWidget> wordChoice_;
    QPointer<ElegantRowAction> back_;
    QPointer<ElegantRowAction> remember_;
};
