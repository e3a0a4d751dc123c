// A pending action read as a question the assistant parked for the operator while it was working: whether
// the row is a question at all, the ask it carries (an ask-v2, else the older question card converted),
// whether this client can show it, the conversation it belongs to, and the words for the record and the
// standing rule that led to it. Built once from the raw row by `fromAction`, which never fails: a payload,
// record, rule or source reference that is missing or not an object counts as empty.
//
// The record's thing is its `thing` text as given, else the catalogue thing whose record kinds hold its
// `kind` ("email-reply" -> email, "contact" -> person, ...); its label and icon key come from the action
// catalogue. A question with no readable ask that is still open and uses only known kinds cannot be
// answered in place: `mustAnswerInConversation`. Terminal statuses are compared exactly as written.
//
// Tests: tests/pending_action_questions/agent_interrupt_view_test.cpp.
#pragma once

#include "models/ask/ask_v2.h"

#include <QJsonObject>
#include <QString>

#include <optional>

class AgentInterruptView {
public:
    static AgentInterruptView fromAction(const QJsonObject& row);

    bool isQuestion() const { return isQuestion_; }
    const std::optional<AskV2>& ask() const { return ask_; }
    const std::optional<AskV2>& nativeAsk() const { return nativeAsk_; }
    bool hasUnknownKind() const { return hasUnknownKind_; }
    const QString& conversationId() const { return conversationId_; }
    const QString& text() const { return text_; }
    const QString& status() const { return status_; }
    const QString& recordThing() const { return recordThing_; }
    const QString& recordWho() const { return recordWho_; }
    const QString& ruleName() const { return ruleName_; }
    const QString& ruleAction() const { return ruleAction_; }
    bool hasSourceRef() const { return hasSourceRef_; }

    bool hasRecord() const { return !recordWho_.isEmpty() || hasSourceRef_; }
    // "<thing label> from <who>" for a catalogue thing, else "From <who>"; empty without a who.
    QString recordLine() const;
    // The catalogue icon key of the record's thing; none for a thing outside the catalogue.
    std::optional<QString> recordIconKey() const;
    // "Your decision: <name> → <action>", or with whichever of the two is present; empty without both.
    QString ruleLine() const;
    bool isTerminal() const;
    bool mustAnswerInConversation() const;

    // The catalogue thing a record names: `thing` unchanged when given, else the thing listing `kind`.
    static QString thingFor(const QString& thing, const QString& kind);

private:
    AgentInterruptView() = default;

    bool isQuestion_ = false;
    std::optional<AskV2> ask_;
    std::optional<AskV2> nativeAsk_;
    bool hasUnknownKind_ = false;
    QString conversationId_;
    QString text_;
    QString status_;
    QString recordThing_;
    QString recordWho_;
    QString ruleName_;
    QString ruleAction_;
    bool hasSourceRef_ = false;
};
