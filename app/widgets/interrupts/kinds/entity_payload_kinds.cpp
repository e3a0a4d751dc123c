#include "widgets/interrupts/kinds/entity_payload_kinds.h"

#include "models/proposals/blueprint_key.h"
#include "models/interrupts/proposal_payload.h"
#include "widgets/interrupts/kinds/proposal_kind_views.h"

#include <QJsonArray>

#include <algorithm>

using proposal_kind_views::apologyParagraph;
using proposal_payload::proposalIdOf;

EntityProposalCards& EntityProposalCards::instance()
{
    static EntityProposalCards cards;
    return cards;
}

namespace {

QString entityText(const char* text)
{
    return QString::fromUtf8(text);
}

ChatResumeEventPtr entityBareConfirm(const Message& message)
{
    return std::make_shared<ConfirmProposalEventV1>(proposalIdOf(message));
}

template <typename Item>
QList<Item> entityItemsOf(const Message& message)
{
    return proposal_payload::readPayloadItems<Item>(proposal_payload::payloadOf(message),
                                                    [](const QJsonObject& map) { return Item::read(map); });
}

// One card per item with fresh keys; one card alone, or a column of them.
template <typename Item>
QWidget* entityStackedBody(const Message& message, HitlPayloadController& controller,
                           const EntityProposalCards::Card<Item>& card, const char* heading, const char* apology)
{
    const QList<Item> items = entityItemsOf<Item>(message);
    if (items.isEmpty() || !card)
        return apologyParagraph(entityText(apology));
    ProposalCardsState<Item> state;
    QList<QWidget*> cards;
    for (const Item& item : items) {
        const ProposalCardKeyPtr key = ProposalCardKey::make();
        state.keys.append(key);
        state.items.append(item);
        cards.append(card(item, entityText(heading), key));
    }
    controller.state = state;
    return cards.size() == 1 ? cards.first() : proposal_kind_views::stackedCards(cards);
}

// One card for one item (fresh key); for more, the table, whose state outlives later builds.
template <typename Item>
QWidget* entityBatchBody(const Message& message, HitlPayloadController& controller,
                         const std::function<QWidget*(const Item&, const ProposalCardKeyPtr&)>& card,
                         const std::function<QString(const QList<Item>&)>& title,
                         const std::function<BatchProposalRow(const Item&)>& row, const char* apology)
{
    const auto& table = EntityProposalCards::instance().batchTable;
    const QList<Item> items = entityItemsOf<Item>(message);
    if (items.isEmpty() || !card || !table)
        return apologyParagraph(entityText(apology));
    if (items.size() == 1) {
        const ProposalCardKeyPtr key = ProposalCardKey::make();
        controller.state = ProposalCardsState<Item> { { key }, items };
        return card(items.first(), key);
    }
    if (!std::any_cast<ProposalBatchState<Item>>(&controller.state))
        controller.state = ProposalBatchState<Item> { ProposalCardKey::make(), items };
    const auto& state = *std::any_cast<ProposalBatchState<Item>>(&controller.state);
    QList<BatchProposalRow> rows;
    for (const Item& item : state.items)
        rows.append(row(item));
    return table(title(state.items), rows, state.tableKey);
}

// Every key's card as it is now, else its item as read.
template <typename Item>
ChatResumeEventPtr entityConfirmCards(const Message& message, const ProposalCardsState<Item>& state,
                                      const std::function<QJsonObject(const ProposalCardKeyPtr&, const Item&)>& edited)
{
    QJsonArray payload;
    for (qsizetype i = 0; i < state.keys.size() && i < state.items.size(); ++i)
        payload.append(edited(state.keys.at(i), state.items.at(i)));
    return std::make_shared<ConfirmProposalEventV1>(proposalIdOf(message), payload);
}

template <typename Item>
ChatResumeEventPtr entityConfirmStacked(const Message& message, const HitlPayloadController& controller,
                                        const std::function<QJsonObject(const ProposalCardKeyPtr&, const Item&)>& edited)
{
    const auto* state = std::any_cast<ProposalCardsState<Item>>(&controller.state);
    return state ? entityConfirmCards(message, *state, edited) : entityBareConfirm(message);
}

// The dropped rows as the answer names them: in range, ascending, each once.
QList<int> entityDroppedIndices(QList<int> dropped, qsizetype count)
{
    dropped.removeIf([count](int index) { return index < 0 || index >= count; });
    std::sort(dropped.begin(), dropped.end());
    dropped.erase(std::unique(dropped.begin(), dropped.end()), dropped.end());
    return dropped;
}

template <typename Item>
ChatResumeEventPtr entityConfirmBatchKind(const Message& message, const HitlPayloadController& controller,
                                          const std::function<QJsonObject(const ProposalCardKeyPtr&, const Item&)>& edited,
                                          const std::function<QJsonObject(const Item&)>& parsed)
{
    if (const auto* cards = std::any_cast<ProposalCardsState<Item>>(&controller.state))
        return entityConfirmCards(message, *cards, edited);
    const auto* batch = std::any_cast<ProposalBatchState<Item>>(&controller.state);
    const auto* table = batch ? batch->tableKey->template live<BatchProposalTableState>() : nullptr;
    if (!table)
        return entityBareConfirm(message);
    if (table->allDropped())
        return std::make_shared<CancelProposalEventV1>(proposalIdOf(message));
    QJsonArray payload;
    for (const Item& item : batch->items)
        payload.append(parsed(item));
    return std::make_shared<ConfirmProposalEventV1>(proposalIdOf(message), payload,
                                                    entityDroppedIndices(table->droppedIndices(), batch->items.size()));
}

// The card's edited JSON while it is on screen, else the fallback.
QJsonObject entityEditedOr(const ProposalCardKeyPtr& key, const QJsonObject& fallback)
{
    if (const auto* card = key->live<EditedProposalCard>())
        return card->editedJson();
    return fallback;
}

template <typename Item>
QJsonObject entityEditedSpec(const ProposalCardKeyPtr& key, const Item& item)
{
    return entityEditedOr(key, item.blueprint);
}

template <typename Item>
QJsonObject entityParsedSpec(const Item& item)
{
    return item.blueprint;
}

QJsonObject entityProjectEdited(const ProposalCardKeyPtr& key, const ProjectProposalItem& item)
{
    const auto* card = key->live<NamedProposalCardState>();
    if (!card)
        return item.blueprint;
    QJsonObject blueprint = card->blueprint();
    blueprint.insert(QStringLiteral("name"), card->nameText().trimmed());
    return blueprint;
}

QJsonObject entityRoutineEdited(const ProposalCardKeyPtr& key, const RoutineProposalItem& item)
{
    const auto* card = key->live<NamedProposalCardState>();
    if (!card)
        return item.specJson();
    RoutineProposalItem edited = item;
    edited.blueprint = card->blueprint();
    edited.blueprint.insert(QStringLiteral("name"), card->nameText().trimmed());
    edited.blueprint.insert(QStringLiteral("action"), card->actionText().trimmed());
    return edited.specJson();
}

bool entityAll(std::initializer_list<bool> present)
{
    return std::all_of(present.begin(), present.end(), [](bool set) { return set; });
}

} // namespace

namespace entity_payload_kinds {

QWidget* renderGoalProposalBody(QWidget*, const Message& message, HitlPayloadController& controller)
{
    return entityStackedBody<GoalProposalItem>(message, controller, EntityProposalCards::instance().goalCard,
                                               "Here's what I drafted for you",
                                               "I drafted a goal but couldn't load its details here. Please try again.");
}

QWidget* renderMandateProposalBody(QWidget*, const Message& message, HitlPayloadController& controller)
{
    return entityStackedBody<MandateProposalEnvelope>(message, controller, EntityProposalCards::instance().mandateCard,
                                                      "Here's the decision I drafted",
                                                      "I drafted a decision but couldn't load its details here. Please try again.");
}

QWidget* renderWidgetProposalBody(QWidget*, const Message& message, HitlPayloadController& controller)
{
    return entityStackedBody<WidgetEnvelope>(message, controller, EntityProposalCards::instance().widgetCard,
                                             "Here's the widget I drafted",
                                             "I drafted a widget but the payload looks empty — sorry, please try again.");
}

QWidget* renderPlaybookProposalBody(QWidget*, const Message& message, HitlPayloadController& controller)
{
    return entityStackedBody<PlaybookEnvelope>(message, controller, EntityProposalCards::instance().playbookCard,
                                               "Here's the rule I'm capturing",
                                               "I drafted a decision but couldn't load its details here. Please try again.");
}

QWidget* renderSubjectProposalBody(QWidget*, const Message& message, HitlPayloadController& controller)
{
    const auto& card = EntityProposalCards::instance().subjectCard;
    return entityBatchBody<SubjectEnvelope>(
        message, controller,
        card ? std::function([card](const SubjectEnvelope& item, const ProposalCardKeyPtr& key) {
            return card(item, entityText("Here's the entity I'm setting up to watch"), key);
        }) : nullptr,
        [](const QList<SubjectEnvelope>&) { return entityText(batch_proposal_rows::kSubjectTitle); },
        &batch_proposal_rows::subjectRow, "I wanted to add this but couldn't read the details — please try again.");
}

QWidget* renderInputStreamProposalBody(QWidget*, const Message& message, HitlPayloadController& controller)
{
    const auto& card = EntityProposalCards::instance().inputStreamCard;
    return entityBatchBody<InputStreamEnvelope>(
        message, controller,
        card ? std::function([card](const InputStreamEnvelope& item, const ProposalCardKeyPtr& key) {
            return card(item, entityText("Here's the stream I drafted"), key);
        }) : nullptr,
        [](const QList<InputStreamEnvelope>&) { return entityText(batch_proposal_rows::kInputStreamTitle); },
        &batch_proposal_rows::inputStreamRow, "I drafted a stream but the payload looks empty — sorry, please try again.");
}

QWidget* renderProjectProposalBody(QWidget*, const Message& message, HitlPayloadController& controller)
{
    const auto& card = EntityProposalCards::instance().projectCard;
    return entityBatchBody<ProjectProposalItem>(
        message, controller,
        card ? std::function([card](const ProjectProposalItem& item, const ProposalCardKeyPtr& key) {
            return card(item, entityText("Here's a project I'd set up for you"), key);
        }) : nullptr,
        [](const QList<ProjectProposalItem>&) { return entityText(batch_proposal_rows::kProjectTitle); },
        &batch_proposal_rows::projectRow, "I drafted a project but couldn't load its details here. Please try again.");
}

QWidget* renderRoutineProposalBody(QWidget*, const Message& message, HitlPayloadController& controller)
{
    return entityBatchBody<RoutineProposalItem>(message, controller, EntityProposalCards::instance().routineCard,
                                                &batch_proposal_rows::routineTableTitle, &batch_proposal_rows::routineRow,
                                                "I drafted a check-in but couldn't load its details here. Please try again.");
}

QWidget* renderFormProposalBody(QWidget*, const Message& message, HitlPayloadController& controller)
{
    const auto& card = EntityProposalCards::instance().formCard;
    const auto map = proposal_payload::firstPayloadMap(proposal_payload::payloadOf(message));
    const FormProposalPayloadV1 payload = FormProposalPayloadV1::fromJson(map.value_or(QJsonObject()));
    if (!map || !payload.isReadable() || !card)
        return apologyParagraph(entityText("I drafted a form but couldn't load its questions here. Please try again."));
    ProposalCardKeyPtr key;
    if (const auto* shown = std::any_cast<FormProposalState>(&controller.state);
        shown && shown->payload.title() == payload.title() && shown->payload.fields().size() == payload.fields().size())
        key = shown->key;
    else
        key = ProposalCardKey::make();
    controller.state = FormProposalState { key, payload };
    return card(payload, key);
}

ChatResumeEventPtr composeGoalProposalConfirmEvent(QWidget*, const Message& message, HitlPayloadController& controller)
{
    return entityConfirmStacked<GoalProposalItem>(message, controller, &entityEditedSpec<GoalProposalItem>);
}

ChatResumeEventPtr composeMandateProposalConfirmEvent(QWidget*, const Message& message, HitlPayloadController& controller)
{
    return entityConfirmStacked<MandateProposalEnvelope>(message, controller, &entityEditedSpec<MandateProposalEnvelope>);
}

ChatResumeEventPtr composeWidgetProposalConfirmEvent(QWidget*, const Message& message, HitlPayloadController& controller)
{
    return entityConfirmStacked<WidgetEnvelope>(message, controller, [](const ProposalCardKeyPtr& key, const WidgetEnvelope& item) {
        const auto* card = key->live<WidgetProposalCardState>();
        if (!card)
            return item.blueprint;
        QJsonObject blueprint = card->editedSpec();
        blueprint.insert(QStringLiteral("synthesisFocus"), card->focusText().trimmed());
        blueprint.insert(QStringLiteral("actionPolicy"), card->policyText().trimmed());
        return blueprint;
    });
}

ChatResumeEventPtr composePlaybookProposalConfirmEvent(QWidget*, const Message& message, HitlPayloadController& controller)
{
    return entityConfirmStacked<PlaybookEnvelope>(message, controller, [](const ProposalCardKeyPtr& key, const PlaybookEnvelope& item) {
        return entityEditedOr(key, QJsonObject { { blueprintKey(), item.blueprint } });
    });
}

ChatResumeEventPtr composeSubjectProposalConfirmEvent(QWidget*, const Message& message, HitlPayloadController& controller)
{
    return entityConfirmBatchKind<SubjectEnvelope>(message, controller, &entityEditedSpec<SubjectEnvelope>,
                                                   &entityParsedSpec<SubjectEnvelope>);
}

ChatResumeEventPtr composeInputStreamProposalConfirmEvent(QWidget*, const Message& message, HitlPayloadController& controller)
{
    return entityConfirmBatchKind<InputStreamEnvelope>(message, controller, &entityEditedSpec<InputStreamEnvelope>,
                                                       &entityParsedSpec<InputStreamEnvelope>);
}

ChatResumeEventPtr composeProjectProposalConfirmEvent(QWidget*, const Message& message, HitlPayloadController& controller)
{
    return entityConfirmBatchKind<ProjectProposalItem>(message, controller, &entityProjectEdited, &entityParsedSpec<ProjectProposalItem>);
}

ChatResumeEventPtr composeRoutineProposalConfirmEvent(QWidget*, const Message& message, HitlPayloadController& controller)
{
    return entityConfirmBatchKind<RoutineProposalItem>(message, controller, &entityRoutineEdited,
                                                       [](const RoutineProposalItem& item) { return item.specJson(); });
}

ChatResumeEventPtr composeFormProposalConfirmEvent(QWidget*, const Message& message, HitlPayloadController& controller)
{
    const auto* state = std::any_cast<FormProposalState>(&controller.state);
    if (!state)
        return entityBareConfirm(message);
    std::optional<QJsonObject> edited;
    if (const auto* card = state->key->live<FormProposalCardState>())
        edited = card->composeEdited();
    return std::make_shared<ConfirmProposalEventV1>(proposalIdOf(message), QJsonArray { edited.value_or(state->payload.raw()) });
}

} // namespace entity_payload_kinds

void registerEntityPayloadKinds(PayloadKindRegistry& registry)
{
    using namespace entity_payload_kinds;
    const auto cards = [] { return &EntityProposalCards::instance(); };
    const auto when = [](std::function<bool()> available) { return PayloadKindOptions { .available = std::move(available) }; };
    registry.registerKind(ChatPayloadKind::goalProposalV1, renderGoalProposalBody, composeGoalProposalConfirmEvent,
                          when([cards] { return bool(cards()->goalCard); }));
    registry.registerKind(ChatPayloadKind::mandateProposalV1, renderMandateProposalBody, composeMandateProposalConfirmEvent,
                          when([cards] { return bool(cards()->mandateCard); }));
    registry.registerKind(ChatPayloadKind::inputStreamProposalV1, renderInputStreamProposalBody, composeInputStreamProposalConfirmEvent,
                          when([cards] { return entityAll({ bool(cards()->inputStreamCard), bool(cards()->batchTable) }); }));
    registry.registerKind(ChatPayloadKind::widgetProposalV1, renderWidgetProposalBody, composeWidgetProposalConfirmEvent,
                          when([cards] { return bool(cards()->widgetCard); }));
    registry.registerKind(ChatPayloadKind::subjectProposalV1, renderSubjectProposalBody, composeSubjectProposalConfirmEvent,
                          when([cards] { return entityAll({ bool(cards()->subjectCard), bool(cards()->batchTable) }); }));
    registry.registerKind(ChatPayloadKind::playbookProposalV1, renderPlaybookProposalBody, composePlaybookProposalConfirmEvent,
                          when([cards] { return bool(cards()->playbookCard); }));
    registry.registerKind(ChatPayloadKind::routineProposalV1, renderRoutineProposalBody, composeRoutineProposalConfirmEvent,
                          when([cards] { return entityAll({ bool(cards()->routineCard), bool(cards()->batchTable) }); }));
    registry.registerKind(ChatPayloadKind::projectProposalV1, renderProjectProposalBody, composeProjectProposalConfirmEvent,
                          when([cards] { return entityAll({ bool(cards()->projectCard), bool(cards()->batchTable) }); }));
    registry.registerKind(ChatPayloadKind::formProposalV1, renderFormProposalBody, composeFormProposalConfirmEvent,
                          when([cards] { return bool(cards()->formCard); }));
}
