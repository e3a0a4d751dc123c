// Start-up wiring of the voice clip and video proposal cards: fills MediaProposalCards::instance().audioCard,
// .videoCard and .videoPartsCard (audio_proposal_card.h, video_proposal_card.h, video_parts_proposal_card.h).
// Called by StartupServices' process hooks; tests that show these proposals call it themselves.
#pragma once

void installAudioVideoProposalCards();
