#include "models/chat/chat_payload_kind.h"

#include <array>
#include <utility>

namespace {

using ChatPayloadKindName = std::pair<ChatPayloadKind, const char*>;

constexpr std::array<ChatPayloadKindName, 26> kChatPayloadKindNames { {
    { ChatPayloadKind::goalProposalV1, "goal-proposal-v1" },
    { ChatPayloadKind::mandateProposalV1, "mandate-proposal-v1" },
    { ChatPayloadKind::inputStreamProposalV1, "input-stream-proposal-v1" },
    { ChatPayloadKind::widgetProposalV1, "widget-proposal-v1" },
    { ChatPayloadKind::subjectProposalV1, "subject-proposal-v1" },
    { ChatPayloadKind::playbookProposalV1, "playbook-proposal-v1" },
    { ChatPayloadKind::subjectCreatePrerequisiteV1, "subject-create-prerequisite-v1" },
    { ChatPayloadKind::sourceAdapterPrerequisiteV1, "source-adapter-prerequisite-v1" },
    { ChatPayloadKind::connectionPrerequisiteV1, "connection-prerequisite-v1" },
    { ChatPayloadKind::questionCardV1, "question-card-v1" },
    { ChatPayloadKind::askV2, "ask-v2" },
    { ChatPayloadKind::strategyDraftV1, "strategy-draft-v1" },
    { ChatPayloadKind::routineProposalV1, "routine-proposal-v1" },
    { ChatPayloadKind::strategyDraftV2, "strategy-draft-v2" },
    { ChatPayloadKind::projectProposalV1, "project-proposal-v1" },
    { ChatPayloadKind::presentationProposalV1, "presentation-proposal-v1" },
    { ChatPayloadKind::presentationEditProposalV1, "presentation-edit-proposal-v1" },
    { ChatPayloadKind::broadcastBatchApprovalV1, "broadcast-batch-approval-v1" },
    { ChatPayloadKind::storyProjectProposalV1, "story-project-proposal-v1" },
    { ChatPayloadKind::manuscriptEditProposalV1, "manuscript-edit-proposal-v1" },
    { ChatPayloadKind::videoProposalV1, "video-proposal-v1" },
    { ChatPayloadKind::imageProposalV1, "image-proposal-v1" },
    { ChatPayloadKind::documentProposalV1, "document-proposal-v1" },
    { ChatPayloadKind::magazineIssueProposalV1, "magazine-issue-proposal-v1" },
    { ChatPayloadKind::audioProposalV1, "audio-proposal-v1" },
    { ChatPayloadKind::formProposalV1, "form-proposal-v1" },
} };

using ChatResolutionKindName = std::pair<ChatInterruptResolutionKind, const char*>;

constexpr std::array<ChatResolutionKindName, 12> kChatResolutionKindNames { {
    { ChatInterruptResolutionKind::answered, "answered" },
    { ChatInterruptResolutionKind::skipped, "skipped" },
    { ChatInterruptResolutionKind::approved, "approved" },
    { ChatInterruptResolutionKind::declined, "declined" },
    { ChatInterruptResolutionKind::acknowledged, "acknowledged" },
    { ChatInterruptResolutionKind::refined, "refined" },
    { ChatInterruptResolutionKind::finalized, "finalized" },
    { ChatInterruptResolutionKind::refining, "refining" },
    { ChatInterruptResolutionKind::expired, "expired" },
    { ChatInterruptResolutionKind::superseded, "superseded" },
    { ChatInterruptResolutionKind::blocked, "blocked" },
    { ChatInterruptResolutionKind::failed, "failed" },
} };

template <typename E, std::size_t N>
QString chatPayloadKindNameOf(const std::array<std::pair<E, const char*>, N>& names, E value)
{
    for (const auto& [entry, name] : names) {
        if (entry == value)
            return QString::fromLatin1(name);
    }
    return {};
}

template <typename E, std::size_t N>
std::optional<E> chatPayloadKindLookup(const std::array<std::pair<E, const char*>, N>& names, const QString& wire)
{
    for (const auto& [entry, name] : names) {
        if (wire == QLatin1String(name))
            return entry;
    }
    return std::nullopt;
}

} // namespace

QString toWire(ChatPayloadKind value) { return chatPayloadKindNameOf(kChatPayloadKindNames, value); }

template <>
std::optional<ChatPayloadKind> fromWire<ChatPayloadKind>(const QString& wire)
{
    return chatPayloadKindLookup(kChatPayloadKindNames, wire);
}

const QList<ChatPayloadKind>& allChatPayloadKinds()
{
    static const QList<ChatPayloadKind> kinds = [] {
        QList<ChatPayloadKind> list;
        for (const auto& entry : kChatPayloadKindNames)
            list.append(entry.first);
        return list;
    }();
    return kinds;
}

QString toWire(ChatInterruptResolutionKind value) { return chatPayloadKindNameOf(kChatResolutionKindNames, value); }

template <>
std::optional<ChatInterruptResolutionKind> fromWire<ChatInterruptResolutionKind>(const QString& wire)
{
    return chatPayloadKindLookup(kChatResolutionKindNames, wire);
}

std::optional<ChatPayloadKind> chatPayloadKindOf(const QJsonValue& wire)
{
    return wire.isString() ? fromWire<ChatPayloadKind>(wire.toString()) : std::nullopt;
}

std::optional<ChatInterruptResolutionKind> chatInterruptResolutionKindOf(const QJsonValue& wire)
{
    return wire.isString() ? fromWire<ChatInterruptResolutionKind>(wire.toString()) : std::nullopt;
}
