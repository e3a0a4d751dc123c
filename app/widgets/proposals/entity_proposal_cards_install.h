// Start-up wiring of the entity proposal cards: fills EntityProposalCards::instance() with the cards built
// so far (the keep-or-drop table, projects, check-ins, subjects, dashboard widgets and playbook rules). Called by StartupServices' process hooks; tests
// that show these proposals call it themselves.
// Start-up wiring of the entity proposal cards: fills the members of EntityProposalCards::instance()
// (widgets/interrupts/kinds/entity_payload_kinds.h) whose cards are built. Called by StartupServices'
// process hooks; tests that show entity proposals call it themselves.
#pragma once

void installEntityProposalCards();
