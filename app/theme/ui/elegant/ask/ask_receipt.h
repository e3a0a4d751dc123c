// One short sentence addressed to the user that sums up an answered ask, for the bar that replaces the
// card in the transcript: "You approved", "You picked 5 Mar, 3:07 PM", "You chose a, b and “x”",
// "You answered 2 questions". "Answered" is the generic result, which the transcript does not show.
//
// A moment is written from its own wall-clock text (no zone conversion, no year; 00 hours read 12 AM);
// typed texts are clipped to 60 units (an own choice answer to 40) ending in "…".
//
// Tests: tests/ask_card/ask_receipt_test.cpp.
#pragma once

#include <QString>
#include <QStringList>

class AskAnswers;
struct AskV2;

class AskReceipt {
public:
    AskReceipt() = delete;

    static QString text(const AskV2& ask, const AskAnswers& answers);

    // "5 Mar" or "5 Mar, 3:07 PM" from an ISO text that starts with a date; any other text unchanged.
    static QString when(const QString& iso, bool withTime);
    // Integers without a fraction, others in their shortest form.
    static QString number(double value);
    // "", "a", "a and b", "a, b and c".
    static QString join(const QStringList& items);
    // The text, or its first max − 1 units without trailing space and "…".
    static QString clip(const QString& text, int max);
};
