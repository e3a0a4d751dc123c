// The answer buttons of a question the assistant parked as a pending action: one button per option of
// the payload's "options" with a non-empty "id" and "label" (destructive ones in the irreversible tone,
// the others quiet), or, for a "confirm_values" question, the line "Open this one to check the
// figures.". Pressing an option posts {"answer": <id>} to the answer path through QuestionAnswerApi,
// keeps the buttons disabled while that runs, then reports the result.
//
// This is the plain form: the richer answers (the "remember" option's word picker) register their own
// builder through `factory()`, which `create` uses when set.
//
// Tests: tests/review_screens/review_request_screens_test.cpp.
#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

struct QuestionAnswerResult;

struct InlineQuestionAnswersParams {
    QString answerPath;
    QJsonObject payload;
    std::function<void(const QuestionAnswerResult& result)> onResult;
    bool alignEnd = false;
};

class InlineQuestionAnswers : public QWidget {
    Q_OBJECT
public:
    using Factory = std::function<QWidget*(const InlineQuestionAnswersParams& params)>;
    // Empty until a richer form registers itself.
    static Factory& factory();
    // The registered form, else the plain one; nullptr when there is nothing to show.
    static QWidget* create(const InlineQuestionAnswersParams& params);

    explicit InlineQuestionAnswers(InlineQuestionAnswersParams params, QWidget* parent = nullptr);

    bool isAnswering() const { return answering_; }
    // As narrow as the widest answer: the answers stack rather than widening the page.
    QSize minimumSizeHint() const override;
    // The answer buttons in order (a CleanButton, or a destructive PrimaryButton).
    QList<QWidget*> buttons() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void choose(const QString& optionId);
    static QCoro::Task<> questionSendAnswer(QPointer<InlineQuestionAnswers> self, QString path, QString optionId,
        std::function<void(const QuestionAnswerResult&)> onResult);
    void refresh();

    InlineQuestionAnswersParams params_;
    QList<QPair<QString, QPointer<QWidget>>> options_;
    bool answering_ = false;
    class QBoxLayout* layout_ = nullptr;
};
