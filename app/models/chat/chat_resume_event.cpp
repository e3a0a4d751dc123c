#include "models/chat/chat_resume_event.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<std::pair<ChatResumeEventKind, const char*>, 12> kChatResumeEventKindNames { {
    { ChatResumeEventKind::confirmProposalV1, "confirm-proposal-v1" },
    { ChatResumeEventKind::cancelProposalV1, "cancel-proposal-v1" },
    { ChatResumeEventKind::refineProposalV1, "refine-proposal-v1" },
    { ChatResumeEventKind::confirmPrerequisiteV1, "confirm-prerequisite-v1" },
    { ChatResumeEventKind::cancelPrerequisiteV1, "cancel-prerequisite-v1" },
    { ChatResumeEventKind::answerQuestionV1, "answer-question-v1" },
    { ChatResumeEventKind::answerAskV2, "answer-ask-v2" },
    { ChatResumeEventKind::releaseBroadcastV1, "release-broadcast-v1" },
    { ChatResumeEventKind::cancelBroadcastV1, "cancel-broadcast-v1" },
    { ChatResumeEventKind::multiItemDecisionsV1, "multi-item-decisions-v1" },
    { ChatResumeEventKind::recomposeProposalV1, "recompose-proposal-v1" },
    { ChatResumeEventKind::approveWithEditsV1, "approve-with-edits-v1" },
} };

OrderedJsonObject chatResumeEventTextMap(const QList<std::pair<QString, QString>>& entries)
{
    OrderedJsonObject map;
    for (const auto& [key, value] : entries)
        map.insert(key, value);
    return map;
}

} // namespace

QString toWire(ChatResumeEventKind value)
{
    for (const auto& [kind, name] : kChatResumeEventKindNames) {
        if (kind == value)
            return QString::fromLatin1(name);
    }
    return {};
}

template <>
std::optional<ChatResumeEventKind> fromWire<ChatResumeEventKind>(const QString& wire)
{
    for (const auto& [kind, name] : kChatResumeEventKindNames) {
        if (wire == QLatin1String(name))
            return kind;
    }
    return std::nullopt;
}

ChatResumeEvent::ChatResumeEvent(ChatResumeEventKind kind, QString proposalId)
    : kind_(kind)
    , proposalId_(std::move(proposalId))
{
}

OrderedJsonObject ChatResumeEvent::toJson() const
{
    OrderedJsonObject json { { QStringLiteral("kind"), toWire(kind_) }, { QStringLiteral("proposalId"), proposalId_ } };
    writeFields(json);
    return json;
}

void ChatResumeEvent::writeFields(OrderedJsonObject&) const { }

ConfirmProposalEventV1::ConfirmProposalEventV1(QString proposalId, std::optional<QJsonArray> editedPayload,
                                               QList<int> droppedIndices)
    : ChatResumeEvent(ChatResumeEventKind::confirmProposalV1, std::move(proposalId))
    , editedPayload(std::move(editedPayload))
    , droppedIndices(std::move(droppedIndices))
{
}

void ConfirmProposalEventV1::writeFields(OrderedJsonObject& json) const
{
    if (editedPayload)
        json.insert(QStringLiteral("editedPayload"), *editedPayload);
    if (!droppedIndices.isEmpty()) {
        OrderedJsonArray indices;
        for (const int index : droppedIndices)
            indices.append(index);
        json.insert(QStringLiteral("droppedIndices"), indices);
    }
}

CancelProposalEventV1::CancelProposalEventV1(QString proposalId)
    : ChatResumeEvent(ChatResumeEventKind::cancelProposalV1, std::move(proposalId))
{
}

RefineProposalEventV1::RefineProposalEventV1(QString proposalId, QString instructions)
    : ChatResumeEvent(ChatResumeEventKind::refineProposalV1, std::move(proposalId))
    , instructions(std::move(instructions))
{
}

void RefineProposalEventV1::writeFields(OrderedJsonObject& json) const
{
    json.insert(QStringLiteral("instructions"), instructions);
}

ConfirmPrerequisiteEventV1::ConfirmPrerequisiteEventV1(QString proposalId, std::optional<QJsonObject> editedPayload)
    : ChatResumeEvent(ChatResumeEventKind::confirmPrerequisiteV1, std::move(proposalId))
    , editedPayload(std::move(editedPayload))
{
}

void ConfirmPrerequisiteEventV1::writeFields(OrderedJsonObject& json) const
{
    if (editedPayload)
        json.insert(QStringLiteral("editedPayload"), *editedPayload);
}

CancelPrerequisiteEventV1::CancelPrerequisiteEventV1(QString proposalId)
    : ChatResumeEvent(ChatResumeEventKind::cancelPrerequisiteV1, std::move(proposalId))
{
}

OrderedJsonObject QuestionCardAnswer::toJson() const
{
    OrderedJsonObject json;
    if (!selectedValues.isEmpty())
        json.insert(QStringLiteral("selectedValues"), selectedValues);
    json.insertIf(QStringLiteral("freeText"), freeText);
    json.insertIf(QStringLiteral("confirmed"), confirmed);
    json.insertIf(QStringLiteral("dateTime"), dateTime);
    return json;
}

QJsonObject QuestionCardAnswer::toJsonObject() const
{
    QJsonObject json;
    if (!selectedValues.isEmpty())
        json.insert(QStringLiteral("selectedValues"), QJsonArray::fromStringList(selectedValues));
    if (freeText)
        json.insert(QStringLiteral("freeText"), *freeText);
    if (confirmed)
        json.insert(QStringLiteral("confirmed"), *confirmed);
    if (dateTime)
        json.insert(QStringLiteral("dateTime"), *dateTime);
    return json;
}

AnswerQuestionEventV1::AnswerQuestionEventV1(QString proposalId, QuestionCardAnswer answer)
    : ChatResumeEvent(ChatResumeEventKind::answerQuestionV1, std::move(proposalId))
    , answer(std::move(answer))
{
}

void AnswerQuestionEventV1::writeFields(OrderedJsonObject& json) const
{
    json.insert(QStringLiteral("response"), answer.toJson());
}

AnswerAskEventV2::AnswerAskEventV2(QString proposalId, QJsonObject answers)
    : ChatResumeEvent(ChatResumeEventKind::answerAskV2, std::move(proposalId))
    , answers(std::move(answers))
{
}

void AnswerAskEventV2::writeFields(OrderedJsonObject& json) const
{
    json.insert(QStringLiteral("response"), OrderedJsonObject { { QStringLiteral("answers"), answers } });
}

ReleaseBroadcastEventV1::ReleaseBroadcastEventV1(QString proposalId, QString sagaId)
    : ChatResumeEvent(ChatResumeEventKind::releaseBroadcastV1, std::move(proposalId))
    , sagaId(std::move(sagaId))
{
}

void ReleaseBroadcastEventV1::writeFields(OrderedJsonObject& json) const
{
    json.insert(QStringLiteral("sagaId"), sagaId);
    json.insert(QStringLiteral("scope"), kScope);
}

CancelBroadcastEventV1::CancelBroadcastEventV1(QString proposalId, QString sagaId)
    : ChatResumeEvent(ChatResumeEventKind::cancelBroadcastV1, std::move(proposalId))
    , sagaId(std::move(sagaId))
{
}

void CancelBroadcastEventV1::writeFields(OrderedJsonObject& json) const
{
    json.insert(QStringLiteral("sagaId"), sagaId);
}

OrderedJsonObject MultiItemDecisionEntry::toJson() const
{
    OrderedJsonObject json { { QStringLiteral("decision"), decision } };
    json.insertIf(QStringLiteral("feedback"), feedback);
    if (decision == QLatin1String("approve") && !edits.isEmpty())
        json.insert(QStringLiteral("edits"), edits);
    return json;
}

MultiItemDecisionsEventV1::MultiItemDecisionsEventV1(QString proposalId, Decisions decisions)
    : ChatResumeEvent(ChatResumeEventKind::multiItemDecisionsV1, std::move(proposalId))
    , decisions(std::move(decisions))
{
}

std::optional<QString> MultiItemDecisionsEventV1::collapsedOutcome() const
{
    if (decisions.isEmpty())
        return std::nullopt;
    const auto every = [this](QLatin1String value) {
        return std::all_of(decisions.begin(), decisions.end(), [value](const auto& entry) { return entry.second.decision == value; });
    };
    if (every(QLatin1String("approve")))
        return QStringLiteral("approve");
    if (every(QLatin1String("reject")))
        return QStringLiteral("reject");
    return QStringLiteral("mixed");
}

void MultiItemDecisionsEventV1::writeFields(OrderedJsonObject& json) const
{
    OrderedJsonObject map;
    for (const auto& [itemId, entry] : decisions)
        map.insert(itemId, entry.toJson());
    json.insert(QStringLiteral("decisions"), map);
}

RecomposeProposalEventV1::RecomposeProposalEventV1(QString proposalId, RecomposeEditsV1 edits)
    : ChatResumeEvent(ChatResumeEventKind::recomposeProposalV1, std::move(proposalId))
    , edits(std::move(edits))
{
}

void RecomposeProposalEventV1::writeFields(OrderedJsonObject& json) const
{
    json.insert(QStringLiteral("edits"), OrderedJsonObject { { QStringLiteral("copy"), chatResumeEventTextMap(edits.copy) } });
}

ApproveWithEditsEventV1::ApproveWithEditsEventV1(QString proposalId, QList<std::pair<QString, QString>> edits)
    : ChatResumeEvent(ChatResumeEventKind::approveWithEditsV1, std::move(proposalId))
    , edits(std::move(edits))
{
}

void ApproveWithEditsEventV1::writeFields(OrderedJsonObject& json) const
{
    json.insert(QStringLiteral("edits"), chatResumeEventTextMap(edits));
}
