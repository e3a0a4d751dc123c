// Puts the cards of the writing proposals (a document, chapter changes to a manuscript, a serial story
// project) into the interrupt host's media factories. Each factory reads the payload map with its model; a
// map the model rejects (a key of the wrong JSON type) gets the kind's "couldn't load" line and one debug
// log line naming the failure.
#pragma once

#include "widgets/interrupts/kinds/proposal_card_key.h"

#include <QString>

class QWidget;
struct MediaProposalItem;

namespace writing_proposal_cards {

// The cards for a payload map, or the kind's apology paragraph when the map cannot be read.
QWidget* documentCard(const MediaProposalItem& item, const ProposalCardKeyPtr& key);
QWidget* manuscriptEditCard(const MediaProposalItem& item);
QWidget* storyProjectCard(const MediaProposalItem& item, const QString& heading, const ProposalCardKeyPtr& key);

} // namespace writing_proposal_cards

// Sets MediaProposalCards' documentCard, manuscriptEditCard and storyProjectCard.
void installWritingProposalCards();
