// Start-up wiring of the entity proposal cards: fills EntityProposalCards::instance() with the cards built
// so far (the keep-or-drop table, projects, check-ins, subjects, dashboard widgets and playbook rules). Called by StartupServices' process hooks; tests
// that show these proposals call it themselves.
#pragma once

void installEntityProposalCards();
