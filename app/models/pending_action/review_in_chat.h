// How a customer review points at the chat that handles its reply: the pending action, the operator-facing
// sentence about the hand-off and the conversation. A review keeps it under its "inChat" key as
// {"pendingActionId", "line", "open": {"kind": "chat", "id"}}. Reading is lenient (missing texts are
// empty; the conversation is "open"."id" only when "open" is an object; "kind" is not compared); writing
// always gives the three keys in that order with "kind" before "id".
//
// Tests: tests/pending_action_questions/edit_in_chat_test.cpp.
#pragma once

#include <QJsonObject>
#include <QString>

class OrderedJsonObject;
struct PendingActionOutcome;

struct ReviewInChat {
    QString pendingActionId;
    QString line;
    QString conversationId;

    static ReviewInChat fromJson(const QJsonObject& json);
    OrderedJsonObject toJson() const;
    // The hand-off as a pending-action outcome: "handed_off", the line, an open target of kind "chat".
    PendingActionOutcome outcome() const;

    friend bool operator==(const ReviewInChat&, const ReviewInChat&) = default;
};
