#include "widgets/proposals/prerequisite_cards_install.h"

#include "widgets/interrupts/kinds/prerequisite_payload_kinds.h"
#include "widgets/proposals/connection_prerequisite_card.h"
#include "widgets/proposals/source_adapter_prerequisite_card.h"
#include "widgets/proposals/subject_create_prerequisite_card.h"

void installPrerequisiteCards()
{
    auto& cards = PrerequisiteCards::instance();
    cards.connectionCard = &ConnectionPrerequisiteCard::forPayload;
    cards.sourceAdapterCard = &SourceAdapterPrerequisiteCard::forPayload;
    cards.subjectCreateCard = &SubjectCreatePrerequisiteCard::forPayload;
}
