// The payload kinds through which the assistant proposes media before it makes them: images, voice
// clips, videos, documents, decks, a change to a deck, chapter changes and serial creative works.
//
// Each kind has a body and a confirm composer (declining sends the registry's default cancel event).
// A body reads the payload's items (models/interrupts/media_proposal_items.h), records what it showed in
// the card's HitlPayloadController and builds its card through MediaProposalCards; a payload with no
// readable item shows the kind's apology paragraph and leaves the controller as it was. Images and
// videos read every map of a payload list (one card, or a parts card for two or more); the others read
// the first map only.
//
// Which cards survive a rebuild of the host card (the same keys again): images while the restored flag,
// the number of images and every image's proposal id stay the same; videos while the number of parts
// and their proposal ids stay the same; a voice clip while its proposal id does; a deck while its index
// id and its whole payload do. Documents, deck changes and stories get a fresh card at every build; the
// chapter-changes card is read-only and records nothing, so its answer is always the bare confirm event.
//
// Confirming sends one edited payload per card key in payload order: the card's edited JSON while it is
// on screen, else the item as read (a deck: its blueprint, without "effort"). A controller holding another
// kind's state gives the bare confirm event.
//
// The image kind also offers "Ask for different ideas" for a branded proposal (a refine event with the
// user's words) and "Change the words" once its poster has been rendered: a dialog with one field per
// typeset line, answering a recompose event with the lines the user changed, or nothing.
//
// The cards themselves are later hooks: until a kind's factories are set, the registry answers nothing
// for the kind and the host shows its unhandled line.
#pragma once

#include "models/interrupts/media_proposal_items.h"
#include "widgets/interrupts/kinds/proposal_card_key.h"
#include "widgets/interrupts/payload_kind_registry.h"

#include <functional>

// What a deck's card is built from.
struct PresentationCardInput {
    PresentationProposalItem item;
    std::optional<QString> conversationId; // the message's, when not empty
    QString heading;
};

struct MediaProposalCards {
    using ItemCard = std::function<QWidget*(const MediaProposalItem& item, const QString& heading, const ProposalCardKeyPtr& key)>;

    std::function<QWidget*(const ImageProposalItem& item, const QString& heading, const ProposalCardKeyPtr& key)> imageCard;
    // One image card per item, each under the key at the same position.
    std::function<QWidget*(const QList<ImageProposalItem>& items, const QList<ProposalCardKeyPtr>& keys)> imagePartsCard;
    std::function<QWidget*(const MediaProposalItem& item, int partIndex, const QString& heading, const ProposalCardKeyPtr& key)> videoCard;
    std::function<QWidget*(const QList<MediaProposalItem>& items, const QList<ProposalCardKeyPtr>& keys)> videoPartsCard;
    ItemCard audioCard;
    std::function<QWidget*(const MediaProposalItem& item, const ProposalCardKeyPtr& key)> documentCard;
    std::function<QWidget*(const PresentationCardInput& input, const ProposalCardKeyPtr& key)> presentationCard;
    ItemCard presentationEditCard;
    std::function<QWidget*(const MediaProposalItem& item)> manuscriptEditCard;
    ItemCard storyProjectCard;

    // The process-wide factories the bodies use; every member empty until its card is built.
    static MediaProposalCards& instance();
};

// What the image body recorded: one key per image, the images as read, whether an entry was restored.
struct ImageProposalState {
    QList<ProposalCardKeyPtr> keys;
    QList<ImageProposalItem> items;
    bool restored = false;
};

struct VideoProposalState {
    QList<ProposalCardKeyPtr> keys;
    QList<MediaProposalItem> items;
};

// What a single-card body recorded; one type per kind.
template <ChatPayloadKind Kind>
struct MediaCardState {
    ProposalCardKeyPtr key;
    MediaProposalItem item;
};
using AudioProposalState = MediaCardState<ChatPayloadKind::audioProposalV1>;
using DocumentProposalState = MediaCardState<ChatPayloadKind::documentProposalV1>;
using PresentationEditProposalState = MediaCardState<ChatPayloadKind::presentationEditProposalV1>;
using StoryProjectProposalState = MediaCardState<ChatPayloadKind::storyProjectProposalV1>;

struct PresentationProposalState {
    ProposalCardKeyPtr key;
    PresentationProposalItem item;
    QByteArray payloadJson; // the payload map as compact JSON
};

namespace media_payload_kinds {

QWidget* renderImageProposalBody(QWidget* context, const Message& message, HitlPayloadController& controller);
QWidget* renderAudioProposalBody(QWidget* context, const Message& message, HitlPayloadController& controller);
QWidget* renderVideoProposalBody(QWidget* context, const Message& message, HitlPayloadController& controller);
QWidget* renderDocumentProposalBody(QWidget* context, const Message& message, HitlPayloadController& controller);
QWidget* renderPresentationProposalBody(QWidget* context, const Message& message, HitlPayloadController& controller);
QWidget* renderPresentationEditProposalBody(QWidget* context, const Message& message, HitlPayloadController& controller);
QWidget* renderManuscriptEditProposalBody(QWidget* context, const Message& message, HitlPayloadController& controller);
QWidget* renderStoryProjectProposalBody(QWidget* context, const Message& message, HitlPayloadController& controller);

ChatResumeEventPtr composeImageProposalConfirmEvent(QWidget* context, const Message& message, HitlPayloadController& controller);
ChatResumeEventPtr composeAudioProposalConfirmEvent(QWidget* context, const Message& message, HitlPayloadController& controller);
ChatResumeEventPtr composeVideoProposalConfirmEvent(QWidget* context, const Message& message, HitlPayloadController& controller);
ChatResumeEventPtr composeDocumentProposalConfirmEvent(QWidget* context, const Message& message, HitlPayloadController& controller);
ChatResumeEventPtr composePresentationProposalConfirmEvent(QWidget* context, const Message& message, HitlPayloadController& controller);
ChatResumeEventPtr composePresentationEditProposalConfirmEvent(QWidget* context, const Message& message, HitlPayloadController& controller);
ChatResumeEventPtr composeManuscriptEditProposalConfirmEvent(QWidget* context, const Message& message, HitlPayloadController& controller);
ChatResumeEventPtr composeStoryProjectProposalConfirmEvent(QWidget* context, const Message& message, HitlPayloadController& controller);

// A refine event with the user's instructions; the controller is not read.
ChatResumeEventPtr composeImageProposalRefineEvent(QWidget* context, const Message& message, HitlPayloadController& controller,
                                                   const QString& instructions);
// Asks for new words for the first image's poster; nothing when there are none, the user backs out or
// changes no line.
QCoro::Task<ChatResumeEventPtr> composeImageProposalRecomposeEvent(QWidget* context, const Message& message,
                                                                   HitlPayloadController& controller);

} // namespace media_payload_kinds

// Registers the eight kinds above.
void registerMediaPayloadKinds(PayloadKindRegistry& registry);
