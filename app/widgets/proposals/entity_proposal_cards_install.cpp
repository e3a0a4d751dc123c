#include "widgets/proposals/entity_proposal_cards_install.h"

#include "widgets/interrupts/kinds/entity_payload_kinds.h"
#include "widgets/proposals/batch_proposal_table.h"
#include "widgets/proposals/playbook_proposal_card.h"
#include "widgets/proposals/project_proposal_card.h"
#include "widgets/proposals/routine_proposal_card.h"
#include "widgets/proposals/subject_proposal_card.h"
#include "widgets/proposals/widget_proposal_card.h"
#include "widgets/proposals/form_proposal_card.h"
#include "widgets/proposals/goal_proposal_card.h"
#include "widgets/proposals/input_stream_proposal_card.h"
#include "widgets/proposals/mandate_proposal_card.h"

void installEntityProposalCards()
{
    auto& cards = EntityProposalCards::instance();
    cards.batchTable = &BatchProposalTable::forRows;
    cards.projectCard = &ProjectProposalCard::forItem;
    cards.routineCard = &RoutineProposalCard::forItem;
    cards.subjectCard = &SubjectProposalCard::forItem;
    cards.widgetCard = &WidgetProposalCard::forItem;
    cards.playbookCard = &PlaybookProposalCard::forItem;
    cards.goalCard = &GoalProposalCard::forItem;
    cards.mandateCard = &MandateProposalCard::forItem;
    cards.formCard = &FormProposalCard::forPayload;
    cards.inputStreamCard = [](const InputStreamEnvelope& item, const QString&, const ProposalCardKeyPtr& key) {
        return InputStreamProposalCard::forItem(item, key);
    };
}
