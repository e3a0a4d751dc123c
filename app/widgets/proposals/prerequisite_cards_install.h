// Start-up wiring of the prerequisite cards: fills PrerequisiteCards::instance()
// (widgets/interrupts/kinds/prerequisite_payload_kinds.h) with the connection, source-adapter and
// subject-create cards. Called by StartupServices' process hooks; tests that show prerequisites call it
// themselves.
#pragma once

void installPrerequisiteCards();
