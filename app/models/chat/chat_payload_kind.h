// What an interrupt of the assistant asks for (its payload kind) and how an interrupt ended (its
// resolution kind), with their wire names.
//
// An interrupt message carries the kind in its metadata `payloadKind` and, once over, the outcome in
// `resolutionKind`. Wire names are matched exactly (case-sensitive); an unknown or absent name is no
// value, never an error: the transcript routes such a message elsewhere.
#pragma once

#include "models/wire_enum.h"

#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// The closed set of payload kinds the client knows, in the order fromWire tries them.
enum class ChatPayloadKind {
    goalProposalV1,
    mandateProposalV1,
    inputStreamProposalV1,
    widgetProposalV1,
    subjectProposalV1,
    playbookProposalV1,
    subjectCreatePrerequisiteV1,
    sourceAdapterPrerequisiteV1,
    connectionPrerequisiteV1,
    questionCardV1,
    askV2,
    strategyDraftV1,
    routineProposalV1,
    strategyDraftV2,
    projectProposalV1,
    presentationProposalV1,
    presentationEditProposalV1,
    broadcastBatchApprovalV1,
    storyProjectProposalV1,
    manuscriptEditProposalV1,
    videoProposalV1,
    imageProposalV1,
    documentProposalV1,
    magazineIssueProposalV1,
    audioProposalV1,
    formProposalV1,
};
// "goal-proposal-v1", "mandate-proposal-v1", ...
QString toWire(ChatPayloadKind value);
template <>
std::optional<ChatPayloadKind> fromWire<ChatPayloadKind>(const QString& wire);
// Every kind in declaration order.
const QList<ChatPayloadKind>& allChatPayloadKinds();

// How an interrupt ended. The wire name is the value's name ("answered", "approved", ...). The client
// itself writes answered, approved, declined, acknowledged, refined and finalized when it answers, and
// expired when a pending interrupt outlives its expiry; the others come only from the server.
enum class ChatInterruptResolutionKind {
    answered,
    skipped,
    approved,
    declined,
    acknowledged,
    refined,
    finalized,
    refining,
    expired,
    superseded,
    blocked,
    failed,
};
QString toWire(ChatInterruptResolutionKind value);
template <>
std::optional<ChatInterruptResolutionKind> fromWire<ChatInterruptResolutionKind>(const QString& wire);

// Either kind read from a metadata value: only a text that names a value gives one.
std::optional<ChatPayloadKind> chatPayloadKindOf(const QJsonValue& wire);
std::optional<ChatInterruptResolutionKind> chatInterruptResolutionKindOf(const QJsonValue& wire);
