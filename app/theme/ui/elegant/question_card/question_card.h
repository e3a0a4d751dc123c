// An older-style question asked with plain arguments (the onboarding pages' single-select, multi-select,
// free-text and yes-or-no questions): converted into a one-step ask and drawn by the ask card; the answer
// is reported as the four values of a `QuestionResponse`. `onSubmit` tells whether the caller kept the
// answer: false (a failed save) unlocks the card so the user can try again. A date-and-time kind has no
// settings here, so it only says so in the question frame, without a button.
//
// Tests: tests/ask_card/question_card_test.cpp.
#pragma once

#include "models/ask/question_card_payload_v1.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class AskCard;

struct QuestionCardArgs {
    QuestionCardKind kind = QuestionCardKind::radio;
    QString question;
    QList<QuestionCardOption> options;
    std::optional<int> minSelections;
    std::optional<int> maxSelections;
    // Keeps the answer; true when it was kept.
    std::function<QCoro::Task<bool>(QuestionResponse response)> onSubmit;
    std::optional<QString> rationale;
    std::optional<QString> initialValue; // a starting answer for `radio` and `prose`
};

class QuestionCard : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kNoTimeText =
        "I couldn't read the time I meant to suggest. Please tell me the date and time in the chat.";

    explicit QuestionCard(QuestionCardArgs args, QWidget* parent = nullptr);

    // The ask card inside, none for a date-and-time question.
    AskCard* askCard() const { return askCard_; }

private:
    AskCard* askCard_ = nullptr;
};
