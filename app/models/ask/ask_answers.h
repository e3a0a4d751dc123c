// What the user answers on an ask card: one `AskAnswer` per step, kept in `AskAnswers` by step id in the
// order the answers were added. An answer is immutable and normally carries only the members of its
// field kind; step controls never change one in place but report a complete new answer.
//
// Wire form (`toJson`, the `answers` of an "answer-ask-v2" event), in this key order:
//   values (when not empty), other (trimmed, when not blank), text (trimmed, whenever present, so a blank
//   text is written ""), number (integers without a fraction, others in their shortest form), order
//   (when not empty), dateTime (untrimmed), yes, files (when not empty), decision (untrimmed), edits and
//   routing (when not empty).
// `AskAnswers::toJson` leaves out every answer that `isEmpty` (false for `yes` counts as an answer).
// Reading (`fromJson`) takes each member only when it has the right JSON type; lists keep their strings.
//
// `legacyV1Fields` maps the answer to an ask's first step onto the older question card's four values.
//
// Tests: tests/ask_models/ask_answers_test.cpp.
#pragma once

#include "models/chat/chat_resume_event.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

class OrderedJsonObject;
struct AskV2;

struct AskAnswer {
    std::optional<QStringList> values;   // a choice: the picked option values
    std::optional<QString> other;        // a choice's own typed answer
    std::optional<QString> text;         // a text field
    std::optional<double> number;        // a number, range or rating
    std::optional<QStringList> order;    // a ranking, first to last
    std::optional<QString> dateTime;     // ISO 8601 with the zone's offset
    std::optional<bool> yes;             // yes or no; false also declines a lone date-and-time question
    std::optional<QStringList> files;    // one text per picked file
    std::optional<QString> decision;     // a review: "approve" or "decline"
    std::optional<QMap<QString, QString>> edits; // a review: slot id to new value
    std::optional<QJsonObject> routing;  // a review: the changed sending route

    // Nothing that counts: no values, no non-blank other or text, no number, no order, no dateTime, no
    // yes, no files, no decision, no edits, no routing.
    bool isEmpty() const;
    OrderedJsonObject toJson() const;
    QByteArray toJsonBytes() const;
    // Both empty, or both not and their JSON the same.
    bool sameAs(const AskAnswer& other) const;

    static std::optional<AskAnswer> fromJson(const QJsonValue& json);
    friend bool operator==(const AskAnswer&, const AskAnswer&) = default;
};

class AskAnswers {
public:
    AskAnswers() = default;
    AskAnswers(std::initializer_list<std::pair<QString, AskAnswer>> entries);

    // The answer of a step, or none.
    std::optional<AskAnswer> value(const QString& stepId) const;
    const AskAnswer* find(const QString& stepId) const;
    bool contains(const QString& stepId) const { return find(stepId) != nullptr; }
    // Replaces a step's answer in place, or adds it last.
    void set(const QString& stepId, AskAnswer answer);
    bool isEmpty() const { return entries_.isEmpty(); }
    qsizetype size() const { return entries_.size(); }
    const QList<std::pair<QString, AskAnswer>>& entries() const { return entries_; }

    // Step id to answer for every answer that is not empty, in order.
    OrderedJsonObject toJson() const;
    QByteArray toJsonBytes() const;
    // The same as a QJsonObject (keys then sorted), for senders that take one.
    QJsonObject toJsonObject() const;
    // The older question card's four values from the answer to the ask's first step.
    QuestionCardAnswer legacyV1Fields(const AskV2& ask) const;

    // Empty unless `json` is an object; entries whose value is not an object are dropped.
    static AskAnswers fromJson(const QJsonValue& json);
    friend bool operator==(const AskAnswers&, const AskAnswers&) = default;

private:
    QList<std::pair<QString, AskAnswer>> entries_;
};
