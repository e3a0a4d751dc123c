// The frame of an older-style question: the question (with its rationale in a smaller, fainter line under
// it), the body the caller gives, and the "Continue" button at the end, inside the approval-prompt frame.
// Nothing of the question shows when it is empty; while `busy` the button reads "Saving…" and is
// disabled, as it is without `onSubmit`.
//
// Tests: tests/ask_card/question_card_test.cpp.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class PrimaryButton;

struct QuestionCardShellArgs {
    QString question;
    std::optional<QString> rationale;
    QWidget* body = nullptr; // the shell takes it
    std::function<void()> onSubmit; // empty: the button is disabled
    QString submitLabel = QStringLiteral("Continue");
    bool busy = false;
    bool showSubmit = true;
};

class QuestionCardShell : public QWidget {
    Q_OBJECT
public:
    explicit QuestionCardShell(QuestionCardShellArgs args, QWidget* parent = nullptr);

    // Follows a new button state (the body and texts stay).
    void setSubmit(std::function<void()> onSubmit, bool busy);
    PrimaryButton* submitButton() const { return button_; }
    QWidget* body() const { return args_.body; }

private:
    void refreshButton();

    QuestionCardShellArgs args_;
    PrimaryButton* button_ = nullptr;
};
