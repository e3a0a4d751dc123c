#include "widgets/proposals/writing_proposal_cards.h"

#include "toolkit/log_categories.h"
#include "widgets/interrupts/kinds/media_payload_kinds.h"
#include "widgets/interrupts/kinds/proposal_kind_views.h"
#include "widgets/proposals/document_proposal_card.h"
#include "widgets/proposals/manuscript_edit_proposal_card.h"
#include "widgets/proposals/story_project_proposal_card.h"

namespace writing_proposal_cards {

QWidget* documentCard(const MediaProposalItem& item, const ProposalCardKeyPtr& key)
{
    QString error;
    if (auto payload = DocumentProposalPayloadV1::fromJson(item.payload, &error))
        return new DocumentProposalCard(std::move(*payload), key);
    qCDebug(lcHitl) << "document proposal not readable:" << error;
    return proposal_kind_views::apologyParagraph(QStringLiteral("I planned a document but couldn't load its details here. Please try again."));
}

QWidget* manuscriptEditCard(const MediaProposalItem& item)
{
    QString error;
    if (auto payload = ManuscriptEditProposalPayloadV1::fromJson(item.payload, &error))
        return new ManuscriptEditProposalCard(std::move(*payload));
    qCDebug(lcHitl) << "manuscript edit proposal not readable:" << error;
    return proposal_kind_views::apologyParagraph(
        QStringLiteral("I drafted some chapter changes but couldn't load the details here. Please try again."));
}

QWidget* storyProjectCard(const MediaProposalItem& item, const QString& heading, const ProposalCardKeyPtr& key)
{
    QString error;
    if (auto payload = StoryProjectProposalPayloadV1::fromJson(item.payload, &error))
        return new StoryProjectProposalCard(std::move(*payload), heading, key);
    qCDebug(lcHitl) << "story project proposal not readable:" << error;
    return proposal_kind_views::apologyParagraph(QStringLiteral("I drafted something but couldn't load its details here. Please try again."));
}

} // namespace writing_proposal_cards

void installWritingProposalCards()
{
    auto& cards = MediaProposalCards::instance();
    cards.documentCard = &writing_proposal_cards::documentCard;
    cards.manuscriptEditCard = &writing_proposal_cards::manuscriptEditCard;
    cards.storyProjectCard = &writing_proposal_cards::storyProjectCard;
}
