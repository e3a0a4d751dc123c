// Start-up wiring of the image proposal cards: fills MediaProposalCards::instance().imageCard and
// .imagePartsCard (image_proposal_card.h). Called by StartupServices' process hooks; tests that show
// image proposals call it themselves.
#pragma once

void installImageProposalCards();
