// Start-up wiring of the entity proposal cards: fills the members of EntityProposalCards::instance()
// (widgets/interrupts/kinds/entity_payload_kinds.h) whose cards are built. Called by StartupServices'
// process hooks; tests that show entity proposals call it themselves.
#pragma once

void installEntityProposalCards();
