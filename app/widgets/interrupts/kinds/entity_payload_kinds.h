// The payload kinds through which the assistant proposes an entity or a piece of set-up: goals,
// decisions, watched sources, dashboard widgets, subjects, playbook rules, check-ins, projects and forms.
//
// Each kind has a body and a confirm composer (declining sends the registry's default cancel event).
// A body reads the payload's items (models/interrupts/entity_proposal_items.h), records what it showed
// in the card's HitlPayloadController, and builds its cards through EntityProposalCards; a payload with
// no readable item shows the kind's apology paragraph and leaves the controller as it was.
//
// Layouts: goals, decisions, widgets and playbook rules stack one card per item, with fresh keys at
// every build. Projects, check-ins, subjects and watched sources show one card for one item (fresh key)
// and a keep-or-drop table for two or more; the table's state, key and items are kept across rebuilds
// of the same kind, so the rows the user dropped stay dropped and the answer names the first items
// shown. A form keeps its card while its title and number of questions stay the same.
//
// Confirming reads every card on screen through its key; a card that is gone, or a controller that
// holds another kind's state, falls back to the item as read (or to the bare confirm event). A table
// sends every item with the dropped rows' positions, or a cancel event when every row was dropped.
//
// The cards themselves are later hooks: until a kind's factories are set, the registry answers nothing
// for the kind and the host shows its unhandled line.
#pragma once

#include "models/interrupts/batch_proposal_rows.h"
#include "models/interrupts/entity_proposal_items.h"
#include "models/interrupts/form_proposal_payload_v1.h"
#include "widgets/interrupts/kinds/proposal_card_key.h"
#include "widgets/interrupts/payload_kind_registry.h"

#include <functional>

struct EntityProposalCards {
    template <typename Item>
    using Card = std::function<QWidget*(const Item& item, const QString& heading, const ProposalCardKeyPtr& key)>;

    Card<GoalProposalItem> goalCard;
    Card<MandateProposalEnvelope> mandateCard;
    Card<WidgetEnvelope> widgetCard;
    Card<PlaybookEnvelope> playbookCard;
    Card<SubjectEnvelope> subjectCard;
    Card<InputStreamEnvelope> inputStreamCard;
    Card<ProjectProposalItem> projectCard;
    std::function<QWidget*(const RoutineProposalItem& item, const ProposalCardKeyPtr& key)> routineCard;
    std::function<QWidget*(const FormProposalPayloadV1& payload, const ProposalCardKeyPtr& key)> formCard;
    // The keep-or-drop table of two or more projects, check-ins, subjects or watched sources.
    std::function<QWidget*(const QString& title, const QList<BatchProposalRow>& rows, const ProposalCardKeyPtr& key)> batchTable;

    // The process-wide factories the bodies use; every member empty until its card is built.
    static EntityProposalCards& instance();
};

// What a stacked or single-card body recorded: one key per item, in payload order.
template <typename Item>
struct ProposalCardsState {
    QList<ProposalCardKeyPtr> keys;
    QList<Item> items;
};

// What a table body recorded: the table's key and the items it shows.
template <typename Item>
struct ProposalBatchState {
    ProposalCardKeyPtr tableKey;
    QList<Item> items;
};

struct FormProposalState {
    ProposalCardKeyPtr key;
    FormProposalPayloadV1 payload;
};

namespace entity_payload_kinds {

QWidget* renderGoalProposalBody(QWidget* context, const Message& message, HitlPayloadController& controller);
QWidget* renderMandateProposalBody(QWidget* context, const Message& message, HitlPayloadController& controller);
QWidget* renderWidgetProposalBody(QWidget* context, const Message& message, HitlPayloadController& controller);
QWidget* renderPlaybookProposalBody(QWidget* context, const Message& message, HitlPayloadController& controller);
QWidget* renderSubjectProposalBody(QWidget* context, const Message& message, HitlPayloadController& controller);
QWidget* renderInputStreamProposalBody(QWidget* context, const Message& message, HitlPayloadController& controller);
QWidget* renderProjectProposalBody(QWidget* context, const Message& message, HitlPayloadController& controller);
QWidget* renderRoutineProposalBody(QWidget* context, const Message& message, HitlPayloadController& controller);
QWidget* renderFormProposalBody(QWidget* context, const Message& message, HitlPayloadController& controller);

ChatResumeEventPtr composeGoalProposalConfirmEvent(QWidget* context, const Message& message, HitlPayloadController& controller);
ChatResumeEventPtr composeMandateProposalConfirmEvent(QWidget* context, const Message& message, HitlPayloadController& controller);
ChatResumeEventPtr composeWidgetProposalConfirmEvent(QWidget* context, const Message& message, HitlPayloadController& controller);
ChatResumeEventPtr composePlaybookProposalConfirmEvent(QWidget* context, const Message& message, HitlPayloadController& controller);
ChatResumeEventPtr composeSubjectProposalConfirmEvent(QWidget* context, const Message& message, HitlPayloadController& controller);
ChatResumeEventPtr composeInputStreamProposalConfirmEvent(QWidget* context, const Message& message, HitlPayloadController& controller);
ChatResumeEventPtr composeProjectProposalConfirmEvent(QWidget* context, const Message& message, HitlPayloadController& controller);
ChatResumeEventPtr composeRoutineProposalConfirmEvent(QWidget* context, const Message& message, HitlPayloadController& controller);
ChatResumeEventPtr composeFormProposalConfirmEvent(QWidget* context, const Message& message, HitlPayloadController& controller);

} // namespace entity_payload_kinds

// Registers the nine kinds above.
void registerEntityPayloadKinds(PayloadKindRegistry& registry);
