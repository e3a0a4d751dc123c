#include "widgets/interrupts/kinds/media_payload_kinds.h"

#include "models/interrupts/proposal_payload.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/dialogs/elegant_confirm.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"
#include "theme/ui/elegant/fields/elegant_text_field_controller.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "widgets/interrupts/kinds/proposal_kind_views.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QVBoxLayout>

#include <memory>
#include <vector>

using proposal_kind_views::apologyParagraph;
using proposal_payload::proposalIdOf;

MediaProposalCards& MediaProposalCards::instance()
{
    static MediaProposalCards cards;
    return cards;
}

namespace {

// Between the lines of the recompose dialog.
constexpr int kMediaRecomposeGap = 12;

QString mediaText(const char* text)
{
    return QString::fromUtf8(text);
}

ChatResumeEventPtr mediaBareConfirm(const Message& message)
{
    return std::make_shared<ConfirmProposalEventV1>(proposalIdOf(message));
}

ChatResumeEventPtr mediaConfirm(const Message& message, const QJsonObject& element)
{
    return std::make_shared<ConfirmProposalEventV1>(proposalIdOf(message), QJsonArray { element });
}

// The card's edited JSON while it is on screen, else the fallback.
QJsonObject mediaEditedOr(const ProposalCardKeyPtr& key, const QJsonObject& fallback)
{
    if (const auto* card = key->live<EditedProposalCard>())
        return card->editedJson();
    return fallback;
}

// The single map the one-card kinds read, through the kind's reader.
template <typename Item, typename Reader>
std::optional<Item> mediaFirstItem(const Message& message, Reader read)
{
    const auto map = proposal_payload::firstPayloadMap(proposal_payload::payloadOf(message));
    if (!map)
        return std::nullopt;
    return read(*map);
}

// The keys of the slot when it shows the same proposals in the same order, else fresh ones.
template <typename Item>
QList<ProposalCardKeyPtr> mediaKeysFor(const QList<Item>& items, const QList<ProposalCardKeyPtr>* shownKeys, const QList<Item>* shownItems)
{
    bool same = shownKeys && shownItems && shownItems->size() == items.size() && shownKeys->size() == items.size();
    for (qsizetype i = 0; same && i < items.size(); ++i)
        same = shownItems->at(i).proposalId == items.at(i).proposalId;
    if (same)
        return *shownKeys;
    QList<ProposalCardKeyPtr> keys;
    for (qsizetype i = 0; i < items.size(); ++i)
        keys.append(ProposalCardKey::make());
    return keys;
}

template <typename Item>
QJsonArray mediaEditedPayloads(const QList<ProposalCardKeyPtr>& keys, const QList<Item>& items)
{
    QJsonArray payload;
    for (qsizetype i = 0; i < keys.size() && i < items.size(); ++i)
        payload.append(mediaEditedOr(keys.at(i), items.at(i).payload));
    return payload;
}

// A one-card kind that makes a fresh card at every build.
template <ChatPayloadKind Kind, typename Reader>
QWidget* mediaFreshCardBody(const Message& message, HitlPayloadController& controller, Reader read,
                            const std::function<QWidget*(const MediaProposalItem&, const ProposalCardKeyPtr&)>& card, const char* apology)
{
    const auto item = mediaFirstItem<MediaProposalItem>(message, read);
    if (!item || !card)
        return apologyParagraph(mediaText(apology));
    const ProposalCardKeyPtr key = ProposalCardKey::make();
    controller.state = MediaCardState<Kind> { key, *item };
    return card(*item, key);
}

template <ChatPayloadKind Kind>
ChatResumeEventPtr mediaConfirmCard(const Message& message, const HitlPayloadController& controller)
{
    const auto* state = std::any_cast<MediaCardState<Kind>>(&controller.state);
    if (!state)
        return mediaBareConfirm(message);
    return mediaConfirm(message, mediaEditedOr(state->key, state->item.payload));
}

std::function<QWidget*(const MediaProposalItem&, const ProposalCardKeyPtr&)> mediaWithHeading(const MediaProposalCards::ItemCard& card,
                                                                                              const char* heading)
{
    if (!card)
        return nullptr;
    return [card, heading](const MediaProposalItem& item, const ProposalCardKeyPtr& key) { return card(item, mediaText(heading), key); };
}

// The body of the recompose dialog: the explanation, then one field per line, each on its own controller.
QWidget* mediaRecomposeBody(const QList<media_proposal::PosterCopySlot>& copySlots,
                            const std::vector<std::unique_ptr<TextEditingController>>& controllers)
{
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("recomposeBody"));
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kMediaRecomposeGap);
    auto* line = new ThemedLabel(mediaText("Edit any line. I will lay the poster out again without changing the picture."),
                                 [](const QWidget*) { return AppTheme::bodyMedium(); },
                                 [](const QWidget* context) { return AppTheme::txtPrimary(context); }, body);
    line->setWordWrap(true);
    layout->addWidget(line);
    for (qsizetype i = 0; i < copySlots.size(); ++i) {
        ElegantTextFieldParams params;
        params.controller = controllers.at(size_t(i)).get();
        params.label = media_proposal::copySlotLabel(copySlots.at(i).role);
        params.maxLines = media_proposal::copySlotMaxLines(copySlots.at(i).role);
        params.minLines = 1;
        params.textCapitalization = ElegantCapitalization::sentences;
        params.autofocus = i == 0;
        auto* field = new ElegantTextField(params, body);
        field->setObjectName(QStringLiteral("recomposeField_") + copySlots.at(i).id);
        layout->addWidget(field);
    }
    return body;
}

} // namespace

namespace media_payload_kinds {

QWidget* renderImageProposalBody(QWidget*, const Message& message, HitlPayloadController& controller)
{
    const auto& cards = MediaProposalCards::instance();
    const QJsonValue payload = proposal_payload::payloadOf(message);
    const QList<ImageProposalItem> items = proposal_payload::readPayloadItems<ImageProposalItem>(payload, &ImageProposalItem::read);
    if (items.isEmpty() || !cards.imageCard || !cards.imagePartsCard)
        return apologyParagraph(mediaText("I planned an image but couldn't load its details here. Please try again."));
    bool restored = false;
    for (const QJsonObject& entry : proposal_payload::payloadMaps(payload))
        restored = restored || ImageProposalItem::isRestored(entry);
    const auto* shown = std::any_cast<ImageProposalState>(&controller.state);
    if (shown && shown->restored != restored)
        shown = nullptr;
    ImageProposalState state { mediaKeysFor(items, shown ? &shown->keys : nullptr, shown ? &shown->items : nullptr), items, restored };
    controller.state = state;
    if (items.size() == 1)
        return cards.imageCard(items.first(), mediaText("Here's what I'd make"), state.keys.first());
    return cards.imagePartsCard(items, state.keys);
}

QWidget* renderVideoProposalBody(QWidget*, const Message& message, HitlPayloadController& controller)
{
    const auto& cards = MediaProposalCards::instance();
    const QList<MediaProposalItem> items = proposal_payload::readPayloadItems<MediaProposalItem>(proposal_payload::payloadOf(message),
                                                                                                 &readVideoProposal);
    if (items.isEmpty() || !cards.videoCard || !cards.videoPartsCard)
        return apologyParagraph(mediaText("I planned a video but couldn't load its details here. Please try again."));
    const auto* shown = std::any_cast<VideoProposalState>(&controller.state);
    VideoProposalState state { mediaKeysFor(items, shown ? &shown->keys : nullptr, shown ? &shown->items : nullptr), items };
    controller.state = state;
    if (items.size() == 1)
        return cards.videoCard(items.first(), 0, mediaText("Here's the video I'd make"), state.keys.first());
    return cards.videoPartsCard(items, state.keys);
}

QWidget* renderAudioProposalBody(QWidget*, const Message& message, HitlPayloadController& controller)
{
    const auto& card = MediaProposalCards::instance().audioCard;
    const auto item = mediaFirstItem<MediaProposalItem>(message, &readAudioProposal);
    if (!item || !card)
        return apologyParagraph(mediaText("I drafted a voice clip but couldn't load its details here. Please try again."));
    const auto* shown = std::any_cast<AudioProposalState>(&controller.state);
    const ProposalCardKeyPtr key = shown && shown->item.proposalId == item->proposalId ? shown->key : ProposalCardKey::make();
    controller.state = AudioProposalState { key, *item };
    return card(*item, mediaText("Here's the clip I'd record"), key);
}

QWidget* renderDocumentProposalBody(QWidget*, const Message& message, HitlPayloadController& controller)
{
    return mediaFreshCardBody<ChatPayloadKind::documentProposalV1>(
        message, controller, &readDocumentProposal, MediaProposalCards::instance().documentCard,
        "I planned a document but couldn't load its details here. Please try again.");
}

QWidget* renderPresentationProposalBody(QWidget*, const Message& message, HitlPayloadController& controller)
{
    const auto& card = MediaProposalCards::instance().presentationCard;
    const auto item = mediaFirstItem<PresentationProposalItem>(message, &PresentationProposalItem::read);
    if (!item || !card)
        return apologyParagraph(mediaText("I drafted a deck but couldn't load its details here. Please try again."));
    const QByteArray json = QJsonDocument(item->payload).toJson(QJsonDocument::Compact);
    const auto* shown = std::any_cast<PresentationProposalState>(&controller.state);
    const bool same = shown && shown->item.proposalIndexId == item->proposalIndexId && shown->payloadJson == json;
    const ProposalCardKeyPtr key = same ? shown->key : ProposalCardKey::make();
    controller.state = PresentationProposalState { key, *item, json };
    PresentationCardInput input { *item, std::nullopt,
                                  mediaText(item->restyle ? "A new look for your deck" : "Here's the deck I drafted") };
    if (!message.conversationId.isEmpty())
        input.conversationId = message.conversationId;
    return card(input, key);
}

QWidget* renderPresentationEditProposalBody(QWidget*, const Message& message, HitlPayloadController& controller)
{
    return mediaFreshCardBody<ChatPayloadKind::presentationEditProposalV1>(
        message, controller, &readPresentationEditProposal,
        mediaWithHeading(MediaProposalCards::instance().presentationEditCard, "Here's the change I'm proposing"),
        "I drafted a change to the deck but couldn't load its details here. Please try again.");
}

QWidget* renderManuscriptEditProposalBody(QWidget*, const Message& message, HitlPayloadController&)
{
    const auto& card = MediaProposalCards::instance().manuscriptEditCard;
    const auto item = mediaFirstItem<MediaProposalItem>(message, &readManuscriptEditProposal);
    if (!item || !card)
        return apologyParagraph(mediaText("I drafted some chapter changes but couldn't load the details here. Please try again."));
    return card(*item);
}

QWidget* renderStoryProjectProposalBody(QWidget*, const Message& message, HitlPayloadController& controller)
{
    return mediaFreshCardBody<ChatPayloadKind::storyProjectProposalV1>(
        message, controller, &readStoryProjectProposal,
        mediaWithHeading(MediaProposalCards::instance().storyProjectCard, "Here's what I'd start for you"),
        "I drafted something but couldn't load its details here. Please try again.");
}

ChatResumeEventPtr composeImageProposalConfirmEvent(QWidget*, const Message& message, HitlPayloadController& controller)
{
    const auto* state = std::any_cast<ImageProposalState>(&controller.state);
    if (!state)
        return mediaBareConfirm(message);
    return std::make_shared<ConfirmProposalEventV1>(proposalIdOf(message), mediaEditedPayloads(state->keys, state->items));
}

ChatResumeEventPtr composeVideoProposalConfirmEvent(QWidget*, const Message& message, HitlPayloadController& controller)
{
    const auto* state = std::any_cast<VideoProposalState>(&controller.state);
    if (!state)
        return mediaBareConfirm(message);
    return std::make_shared<ConfirmProposalEventV1>(proposalIdOf(message), mediaEditedPayloads(state->keys, state->items));
}

ChatResumeEventPtr composeAudioProposalConfirmEvent(QWidget*, const Message& message, HitlPayloadController& controller)
{
    return mediaConfirmCard<ChatPayloadKind::audioProposalV1>(message, controller);
}

ChatResumeEventPtr composeDocumentProposalConfirmEvent(QWidget*, const Message& message, HitlPayloadController& controller)
{
    return mediaConfirmCard<ChatPayloadKind::documentProposalV1>(message, controller);
}

ChatResumeEventPtr composePresentationProposalConfirmEvent(QWidget*, const Message& message, HitlPayloadController& controller)
{
    const auto* state = std::any_cast<PresentationProposalState>(&controller.state);
    if (!state)
        return mediaBareConfirm(message);
    return mediaConfirm(message, mediaEditedOr(state->key, state->item.blueprint));
}

ChatResumeEventPtr composePresentationEditProposalConfirmEvent(QWidget*, const Message& message, HitlPayloadController& controller)
{
    return mediaConfirmCard<ChatPayloadKind::presentationEditProposalV1>(message, controller);
}

ChatResumeEventPtr composeManuscriptEditProposalConfirmEvent(QWidget*, const Message& message, HitlPayloadController&)
{
    return mediaBareConfirm(message);
}

ChatResumeEventPtr composeStoryProjectProposalConfirmEvent(QWidget*, const Message& message, HitlPayloadController& controller)
{
    return mediaConfirmCard<ChatPayloadKind::storyProjectProposalV1>(message, controller);
}

ChatResumeEventPtr composeImageProposalRefineEvent(QWidget*, const Message& message, HitlPayloadController&, const QString& instructions)
{
    return std::make_shared<RefineProposalEventV1>(proposalIdOf(message), instructions);
}

QCoro::Task<ChatResumeEventPtr> composeImageProposalRecomposeEvent(QWidget* context, const Message& message,
                                                                   HitlPayloadController& controller)
{
    // Everything the answer needs is taken before the dialog opens: the card may be rebuilt meanwhile.
    const QString proposalId = proposalIdOf(message);
    const auto* state = std::any_cast<ImageProposalState>(&controller.state);
    if (!state || state->items.isEmpty() || state->keys.isEmpty())
        co_return ChatResumeEventPtr();
    const QJsonObject first = mediaEditedOr(state->keys.first(), state->items.first().payload);
    const QList<media_proposal::PosterCopySlot> copySlots = media_proposal::posterCopySlotsOf(first);
    if (copySlots.isEmpty())
        co_return ChatResumeEventPtr();

    // The fields' controllers are ours, released on every path; the dialog owns and deletes the fields.
    std::vector<std::unique_ptr<TextEditingController>> controllers;
    for (const media_proposal::PosterCopySlot& slot : copySlots)
        controllers.push_back(std::make_unique<TextEditingController>(slot.text));
    ElegantConfirmOptions options;
    options.bodyWidget = mediaRecomposeBody(copySlots, controllers);
    options.cancelLabel = QStringLiteral("Cancel");
    const QString confirmLabel = QStringLiteral("Lay it out again");
    const QString title = QStringLiteral("Change the words");
    const std::optional<bool> answer = co_await showElegantConfirm(confirmLabel, context, title, options);
    if (!answer.value_or(false))
        co_return ChatResumeEventPtr();
    QStringList texts;
    for (const auto& field : controllers)
        texts.append(field->text());
    RecomposeEditsV1 edits { media_proposal::recomposeCopyEdits(copySlots, texts) };
    if (edits.copy.isEmpty())
        co_return ChatResumeEventPtr();
    co_return ChatResumeEventPtr(std::make_shared<RecomposeProposalEventV1>(proposalId, std::move(edits)));
}

} // namespace media_payload_kinds

void registerMediaPayloadKinds(PayloadKindRegistry& registry)
{
    using namespace media_payload_kinds;
    const auto cards = [] { return &MediaProposalCards::instance(); };
    const auto when = [](std::function<bool()> available) { return PayloadKindOptions { .available = std::move(available) }; };
    registry.registerKind(ChatPayloadKind::storyProjectProposalV1, renderStoryProjectProposalBody, composeStoryProjectProposalConfirmEvent,
                          when([cards] { return bool(cards()->storyProjectCard); }));
    registry.registerKind(ChatPayloadKind::manuscriptEditProposalV1, renderManuscriptEditProposalBody,
                          composeManuscriptEditProposalConfirmEvent, when([cards] { return bool(cards()->manuscriptEditCard); }));
    registry.registerKind(ChatPayloadKind::presentationEditProposalV1, renderPresentationEditProposalBody,
                          composePresentationEditProposalConfirmEvent, when([cards] { return bool(cards()->presentationEditCard); }));
    registry.registerKind(ChatPayloadKind::presentationProposalV1, renderPresentationProposalBody, composePresentationProposalConfirmEvent,
                          when([cards] { return bool(cards()->presentationCard); }));
    registry.registerKind(ChatPayloadKind::documentProposalV1, renderDocumentProposalBody, composeDocumentProposalConfirmEvent,
                          when([cards] { return bool(cards()->documentCard); }));
    registry.registerKind(ChatPayloadKind::videoProposalV1, renderVideoProposalBody, composeVideoProposalConfirmEvent,
                          when([cards] { return cards()->videoCard && cards()->videoPartsCard; }));
    registry.registerKind(ChatPayloadKind::audioProposalV1, renderAudioProposalBody, composeAudioProposalConfirmEvent,
                          when([cards] { return bool(cards()->audioCard); }));
    registry.registerKind(ChatPayloadKind::imageProposalV1, renderImageProposalBody, composeImageProposalConfirmEvent,
                          { .refineEvent = composeImageProposalRefineEvent,
                            .refineLabel = QStringLiteral("Ask for different ideas"),
                            .refineAvailable = &media_proposal::creativeDepthIsBranded,
                            .secondaryEvent = composeImageProposalRecomposeEvent,
                            .secondaryLabel = QStringLiteral("Change the words"),
                            .secondaryAvailable = &media_proposal::hasRenderedPoster,
                            .available = [cards] { return cards()->imageCard && cards()->imagePartsCard; } });
}
