// The assistant's older single-question card (interrupt payload kind "question-card-v1"): one question of
// a kind (several options, one option, free text, yes or no, a date and time). It has no card of its own:
// it is converted into a one-step ask (`AskV2::fromQuestionCardV1`) and shown by the ask card; the ask's
// answers map back to the four values of `QuestionResponse` through `AskAnswers::legacyV1Fields`.
//
// Reading never throws. A missing or wrong-typed `question` or `kind`, a kind outside the five wire
// strings ("multiSelect" is no kind: the wire string is "multi_select"), a `datetime` question without a
// readable `dateTime` member, and a `radio` or `multi_select` question with no readable option and no free
// text (nothing the user could answer) give no payload. `hasUnknownKind` then tells a kind this version
// does not know from a broken payload. Options without a string value or label are skipped; other
// optional members of a wrong type count as absent.
//
// `QuestionCardResolutionPayload` is an answered question's four values read back from a resolved
// interrupt for the transcript's summary; reading it never fails.
//
// Tests: tests/ask_models/question_card_v1_test.cpp.
#pragma once

#include "models/ask/question_card_date_time_v1.h"
#include "models/chat/chat_resume_event.h"
#include "models/wire_enum.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

enum class QuestionCardKind { multiSelect, radio, prose, confirmation, datetime };

QString toWire(QuestionCardKind value);
template <>
std::optional<QuestionCardKind> fromWire<QuestionCardKind>(const QString& wire);

struct QuestionCardOption {
    QString value;
    QString label;
    std::optional<QString> description;
    friend bool operator==(const QuestionCardOption&, const QuestionCardOption&) = default;
};

struct QuestionCardPayloadV1 {
    QString question; // may be empty
    QuestionCardKind kind = QuestionCardKind::prose;
    QList<QuestionCardOption> options;
    std::optional<int> minSelections;
    std::optional<int> maxSelections;
    bool allowFreeText = false;
    bool allowEmpty = false;
    std::optional<QuestionCardDateTimeV1> dateTime; // always set for `datetime`

    static std::optional<QuestionCardPayloadV1> fromJson(const QJsonObject& json);
    // True only when `kind` is a text that names no kind.
    static bool hasUnknownKind(const QJsonObject& json);
};

// The older card's answer: the picked option values, the typed text, yes or no, the picked moment.
using QuestionResponse = QuestionCardAnswer;

struct QuestionCardResolutionPayload {
    QStringList selectedValues;
    std::optional<QString> freeText;
    std::optional<bool> confirmed;
    std::optional<QString> dateTime;

    static QuestionCardResolutionPayload fromJson(const QJsonObject& json);
};
