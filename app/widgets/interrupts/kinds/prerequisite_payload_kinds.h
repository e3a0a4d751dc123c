// The payload kinds through which the assistant asks for something that must exist before its proposal
// can be carried out: a connected account (or a chosen default), a data source found through an
// adapter, or a subject created first.
//
// The payload is always one map (a list, even of maps, shows the kind's apology paragraph). The body
// builds the kind's card with a copy of the map and a fresh key at every build, and records only the
// key. Confirming sends a confirm-prerequisite event whose edited payload is the card's
// composeEditedPayload while the card is on screen, and no edited payload otherwise; declining sends a
// cancel-prerequisite event for all three kinds.
//
// The cards themselves are hooks: until a kind's factory is set, the registry answers nothing for the kind
// and the host shows its unhandled line. installPrerequisiteCards() (widgets/proposals/) sets all three.
#pragma once

#include "widgets/interrupts/kinds/proposal_card_key.h"
#include "widgets/interrupts/payload_kind_registry.h"

#include <functional>

struct PrerequisiteCards {
    using Card = std::function<QWidget*(const QJsonObject& payload, const ProposalCardKeyPtr& key)>;

    Card connectionCard;
    Card sourceAdapterCard;
    Card subjectCreateCard;

    // The process-wide factories the bodies use; every member empty until its card is built.
    static PrerequisiteCards& instance();
};

// What a prerequisite body recorded: the card's key; one type per kind.
template <ChatPayloadKind Kind>
struct PrerequisiteKeyState {
    ProposalCardKeyPtr key;
};

namespace prerequisite_payload_kinds {

QWidget* renderConnectionPrerequisiteBody(QWidget* context, const Message& message, HitlPayloadController& controller);
QWidget* renderSourceAdapterPrerequisiteBody(QWidget* context, const Message& message, HitlPayloadController& controller);
QWidget* renderSubjectCreatePrerequisiteBody(QWidget* context, const Message& message, HitlPayloadController& controller);

ChatResumeEventPtr composeConnectionPrerequisiteConfirmEvent(QWidget* context, const Message& message, HitlPayloadController& controller);
ChatResumeEventPtr composeSourceAdapterPrerequisiteConfirmEvent(QWidget* context, const Message& message, HitlPayloadController& controller);
ChatResumeEventPtr composeSubjectCreatePrerequisiteConfirmEvent(QWidget* context, const Message& message, HitlPayloadController& controller);
// Declines any of the three; reads neither the controller nor the card.
ChatResumeEventPtr composePrerequisiteCancelEvent(QWidget* context, const Message& message, HitlPayloadController& controller);

} // namespace prerequisite_payload_kinds

// Registers the three kinds above.
void registerPrerequisitePayloadKinds(PayloadKindRegistry& registry);
