// A free-text question in the question card frame: a boxed multi-line field and "Continue", enabled only
// while the text (trimmed) is not empty; it reports the trimmed text as the answer's `freeText`. The field
// starts from `draft` once; a later draft does not reset what was typed.
//
// Tests: tests/ask_card/question_card_test.cpp.
#pragma once

#include "models/ask/question_card_payload_v1.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QuestionCardShell;
class TextEditingController;

struct ProseQuestionArgs {
    QString question;
    std::function<void(const QuestionResponse& response)> onSubmit;
    std::optional<QString> rationale;
    QString placeholder;
    QString draft;
    int minLines = 3;
    int maxLines = 8;
};

class ProseQuestion : public QWidget {
    Q_OBJECT
public:
    explicit ProseQuestion(ProseQuestionArgs args, QWidget* parent = nullptr);

    TextEditingController* controller() const { return controller_; }
    QuestionCardShell* shell() const { return shell_; }

private:
    void refresh();

    ProseQuestionArgs args_;
    TextEditingController* controller_ = nullptr;
    QuestionCardShell* shell_ = nullptr;
};
