#include "widgets/interrupts/kinds/prerequisite_payload_kinds.h"

#include "models/interrupts/proposal_payload.h"
#include "widgets/interrupts/kinds/proposal_kind_views.h"

using proposal_payload::proposalIdOf;

PrerequisiteCards& PrerequisiteCards::instance()
{
    static PrerequisiteCards cards;
    return cards;
}

namespace {

template <ChatPayloadKind Kind>
QWidget* prerequisiteBody(const Message& message, HitlPayloadController& controller, const PrerequisiteCards::Card& card,
                          const char* apology)
{
    const auto payload = proposal_payload::onlyPayloadMap(proposal_payload::payloadOf(message));
    if (!payload || !card)
        return proposal_kind_views::apologyParagraph(QString::fromUtf8(apology));
    const ProposalCardKeyPtr key = ProposalCardKey::make();
    controller.state = PrerequisiteKeyState<Kind> { key };
    return card(*payload, key);
}

template <ChatPayloadKind Kind>
ChatResumeEventPtr prerequisiteConfirm(const Message& message, const HitlPayloadController& controller)
{
    std::optional<QJsonObject> edited;
    if (const auto* state = std::any_cast<PrerequisiteKeyState<Kind>>(&controller.state)) {
        if (const auto* card = state->key->template live<PrerequisiteCardState>())
            edited = card->composeEditedPayload();
    }
    return std::make_shared<ConfirmPrerequisiteEventV1>(proposalIdOf(message), edited);
}

} // namespace

namespace prerequisite_payload_kinds {

QWidget* renderConnectionPrerequisiteBody(QWidget*, const Message& message, HitlPayloadController& controller)
{
    return prerequisiteBody<ChatPayloadKind::connectionPrerequisiteV1>(
        message, controller, PrerequisiteCards::instance().connectionCard,
        "A connection setup is needed — but the prerequisite payload was empty.");
}

QWidget* renderSourceAdapterPrerequisiteBody(QWidget*, const Message& message, HitlPayloadController& controller)
{
    return prerequisiteBody<ChatPayloadKind::sourceAdapterPrerequisiteV1>(
        message, controller, PrerequisiteCards::instance().sourceAdapterCard,
        "I wanted to discover a source but the payload looks empty — please try again.");
}

QWidget* renderSubjectCreatePrerequisiteBody(QWidget*, const Message& message, HitlPayloadController& controller)
{
    return prerequisiteBody<ChatPayloadKind::subjectCreatePrerequisiteV1>(
        message, controller, PrerequisiteCards::instance().subjectCreateCard,
        "I wanted to add this but couldn't read the details. Please try again.");
}

ChatResumeEventPtr composeConnectionPrerequisiteConfirmEvent(QWidget*, const Message& message, HitlPayloadController& controller)
{
    return prerequisiteConfirm<ChatPayloadKind::connectionPrerequisiteV1>(message, controller);
}

ChatResumeEventPtr composeSourceAdapterPrerequisiteConfirmEvent(QWidget*, const Message& message, HitlPayloadController& controller)
{
    return prerequisiteConfirm<ChatPayloadKind::sourceAdapterPrerequisiteV1>(message, controller);
}

ChatResumeEventPtr composeSubjectCreatePrerequisiteConfirmEvent(QWidget*, const Message& message, HitlPayloadController& controller)
{
    return prerequisiteConfirm<ChatPayloadKind::subjectCreatePrerequisiteV1>(message, controller);
}

ChatResumeEventPtr composePrerequisiteCancelEvent(QWidget*, const Message& message, HitlPayloadController&)
{
    return std::make_shared<CancelPrerequisiteEventV1>(proposalIdOf(message));
}

} // namespace prerequisite_payload_kinds

void registerPrerequisitePayloadKinds(PayloadKindRegistry& registry)
{
    using namespace prerequisite_payload_kinds;
    const auto with = [](const PrerequisiteCards::Card PrerequisiteCards::*card) {
        return PayloadKindOptions { .cancelEvent = composePrerequisiteCancelEvent,
                                    .available = [card] { return bool(PrerequisiteCards::instance().*card); } };
    };
    registry.registerKind(ChatPayloadKind::subjectCreatePrerequisiteV1, renderSubjectCreatePrerequisiteBody,
                          composeSubjectCreatePrerequisiteConfirmEvent, with(&PrerequisiteCards::subjectCreateCard));
    registry.registerKind(ChatPayloadKind::sourceAdapterPrerequisiteV1, renderSourceAdapterPrerequisiteBody,
                          composeSourceAdapterPrerequisiteConfirmEvent, with(&PrerequisiteCards::sourceAdapterCard));
    registry.registerKind(ChatPayloadKind::connectionPrerequisiteV1, renderConnectionPrerequisiteBody,
                          composeConnectionPrerequisiteConfirmEvent, with(&PrerequisiteCards::connectionCard));
}
