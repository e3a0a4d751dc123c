#include "widgets/proposals/audio_video_cards_install.h"

#include "widgets/interrupts/kinds/media_payload_kinds.h"
#include "widgets/proposals/audio_proposal_card.h"
#include "widgets/proposals/video_parts_proposal_card.h"
#include "widgets/proposals/video_proposal_card.h"

void installAudioVideoProposalCards()
{
    auto& cards = MediaProposalCards::instance();
    cards.audioCard = &AudioProposalCard::forItem;
    cards.videoCard = &VideoProposalCard::forItem;
    cards.videoPartsCard = &VideoPartsProposalCard::forItems;
}
