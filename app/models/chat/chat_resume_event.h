// The answers that resume a paused assistant run: one immutable class per resume event kind, each
// written to JSON with `kind` first, `proposalId` second and its own keys after them in a fixed order.
//
//     const ChatResumeEventPtr event = std::make_shared<RefineProposalEventV1>(interruptId, u"Shorter"_s);
//     co_await chat->sendInterruptResponse(interruptId, u"REJECT"_s, event);
//
// `proposalId` is the id of the interrupt being answered (the message's interrupt id, else the message
// id). Events are built from local state only and cannot fail. ChatService sends an event as the body's
// `resumeEvent` (adding `resumeAddress` and `operatorNote` after the event's own keys) and derives the
// optimistic resolution from its kind (ChatService::deriveOptimisticResolution).
#pragma once

#include "models/wire_enum.h"
#include "utils/json_writer.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>

enum class ChatResumeEventKind {
    confirmProposalV1,
    cancelProposalV1,
    refineProposalV1,
    confirmPrerequisiteV1,
    cancelPrerequisiteV1,
    answerQuestionV1,
    answerAskV2,
    releaseBroadcastV1,
    cancelBroadcastV1,
    multiItemDecisionsV1,
    recomposeProposalV1,
    approveWithEditsV1,
};
// "confirm-proposal-v1", "cancel-proposal-v1", ...
QString toWire(ChatResumeEventKind value);
template <>
std::optional<ChatResumeEventKind> fromWire<ChatResumeEventKind>(const QString& wire);

class ChatResumeEvent {
public:
    virtual ~ChatResumeEvent() = default;
    ChatResumeEvent(const ChatResumeEvent&) = delete;
    ChatResumeEvent& operator=(const ChatResumeEvent&) = delete;

    ChatResumeEventKind kind() const { return kind_; }
    const QString& proposalId() const { return proposalId_; }
    // `kind` (the wire name), `proposalId`, then the kind's own keys.
    OrderedJsonObject toJson() const;

protected:
    ChatResumeEvent(ChatResumeEventKind kind, QString proposalId);
    virtual void writeFields(OrderedJsonObject& json) const;

private:
    const ChatResumeEventKind kind_;
    const QString proposalId_;
};
using ChatResumeEventPtr = std::shared_ptr<const ChatResumeEvent>;

// Approves a proposal. `editedPayload`: one entry per payload item as the user edited it, written
// whenever set (also empty); `droppedIndices`: ascending positions of removed batch items, written only
// when not empty.
class ConfirmProposalEventV1 final : public ChatResumeEvent {
public:
    explicit ConfirmProposalEventV1(QString proposalId, std::optional<QJsonArray> editedPayload = std::nullopt,
                                    QList<int> droppedIndices = {});
    const std::optional<QJsonArray> editedPayload;
    const QList<int> droppedIndices;

protected:
    void writeFields(OrderedJsonObject& json) const override;
};

class CancelProposalEventV1 final : public ChatResumeEvent {
public:
    explicit CancelProposalEventV1(QString proposalId);
};

// Asks for something different; `instructions` are the user's trimmed, non-empty words.
class RefineProposalEventV1 final : public ChatResumeEvent {
public:
    RefineProposalEventV1(QString proposalId, QString instructions);
    const QString instructions;

protected:
    void writeFields(OrderedJsonObject& json) const override;
};

class ConfirmPrerequisiteEventV1 final : public ChatResumeEvent {
public:
    explicit ConfirmPrerequisiteEventV1(QString proposalId, std::optional<QJsonObject> editedPayload = std::nullopt);
    const std::optional<QJsonObject> editedPayload;

protected:
    void writeFields(OrderedJsonObject& json) const override;
};

class CancelPrerequisiteEventV1 final : public ChatResumeEvent {
public:
    explicit CancelPrerequisiteEventV1(QString proposalId);
};

// The answer of a question card.
struct QuestionCardAnswer {
    QStringList selectedValues = {};
    std::optional<QString> freeText = std::nullopt;
    std::optional<bool> confirmed = std::nullopt;
    std::optional<QString> dateTime = std::nullopt;

    // `selectedValues` (only when not empty), `freeText`, `confirmed`, `dateTime` (each only when set).
    OrderedJsonObject toJson() const;
    QJsonObject toJsonObject() const;
};

// Answers a "question-card-v1" interrupt: writes `response` (always, empty when nothing is set).
class AnswerQuestionEventV1 final : public ChatResumeEvent {
public:
    AnswerQuestionEventV1(QString proposalId, QuestionCardAnswer answer);
    const QuestionCardAnswer answer;

protected:
    void writeFields(OrderedJsonObject& json) const override;
};

// Answers an "ask-v2" interrupt: `answers` is the ask card's answers by step id; written as
// `response: {answers: ...}`.
class AnswerAskEventV2 final : public ChatResumeEvent {
public:
    AnswerAskEventV2(QString proposalId, QJsonObject answers);
    const QJsonObject answers;

protected:
    void writeFields(OrderedJsonObject& json) const override;
};

// Sends the rest of a broadcast batch: `sagaId` (empty when the payload names none), `scope` "remainder".
class ReleaseBroadcastEventV1 final : public ChatResumeEvent {
public:
    ReleaseBroadcastEventV1(QString proposalId, QString sagaId);
    const QString sagaId;
    static constexpr const char* kScope = "remainder";

protected:
    void writeFields(OrderedJsonObject& json) const override;
};

class CancelBroadcastEventV1 final : public ChatResumeEvent {
public:
    CancelBroadcastEventV1(QString proposalId, QString sagaId);
    const QString sagaId;

protected:
    void writeFields(OrderedJsonObject& json) const override;
};

// One decided item of a multi-item interrupt: `decision` ("approve", "reject", "rework" or the item's own
// default action), the trimmed rework note (unset when empty) and the item's edited fields.
struct MultiItemDecisionEntry {
    QString decision;
    std::optional<QString> feedback = std::nullopt;
    QJsonObject edits = {};

    // `decision`, `feedback` when set, `edits` only for "approve" with at least one edit.
    OrderedJsonObject toJson() const;
};

// The user's decisions by item id, in the order they were made; undecided items are absent.
class MultiItemDecisionsEventV1 final : public ChatResumeEvent {
public:
    using Decisions = QList<std::pair<QString, MultiItemDecisionEntry>>;
    MultiItemDecisionsEventV1(QString proposalId, Decisions decisions);
    const Decisions decisions;
    // "approve", "reject" or "mixed" over the decisions; nothing when there are none.
    std::optional<QString> collapsedOutcome() const;

protected:
    void writeFields(OrderedJsonObject& json) const override;
};

// The new texts of a rendered poster's slots, by slot id (only the changed ones).
struct RecomposeEditsV1 {
    QList<std::pair<QString, QString>> copy;
};

class RecomposeProposalEventV1 final : public ChatResumeEvent {
public:
    RecomposeProposalEventV1(QString proposalId, RecomposeEditsV1 edits);
    const RecomposeEditsV1 edits;

protected:
    void writeFields(OrderedJsonObject& json) const override;
};

// Edited fields by key; "__choice" holds the picked option's id when the user answered by picking one.
class ApproveWithEditsEventV1 final : public ChatResumeEvent {
public:
    ApproveWithEditsEventV1(QString proposalId, QList<std::pair<QString, QString>> edits);
    const QList<std::pair<QString, QString>> edits;

protected:
    void writeFields(OrderedJsonObject& json) const override;
};
