#include "widgets/pending_action/approval_card_d_slots.h"

#include "view_models/pending_action/approval_card_state.h"

#include <QVBoxLayout>

struct ApprovalCardDSlots::Impl {
    ApprovalCardDSlotsInputs in;
    QString rowId;
    QVBoxLayout* layout = nullptr;
    bool editing = false;
    bool envelopeOpen = false;
    bool sourceOpen = false;
    std::optional<bool> workingsOpen;
};

ApprovalCardDSlots::ApprovalCardDSlots(ApprovalCardDSlotsInputs inputs, QWidget* parent)
    : QWidget(parent)
    , d(std::make_unique<Impl>())
{
    d->layout = new QVBoxLayout(this);
    d->layout->setContentsMargins(0, 0, 0, 0);
    if (inputs.state)
        d->rowId = inputs.state->row().value(u"id").toVariant().toString();
    setObjectName(QStringLiteral("card-d-") + d->rowId);
    setInputs(std::move(inputs));
}

ApprovalCardDSlots::~ApprovalCardDSlots() = default;

void ApprovalCardDSlots::setInputs(ApprovalCardDSlotsInputs inputs)
{
    d->in = std::move(inputs);
    if (d->in.decisionArea) {
        d->in.decisionArea->setParent(this);
        d->layout->addWidget(d->in.decisionArea);
    }
}

const ApprovalCardDSlotsInputs& ApprovalCardDSlots::inputs() const { return d->in; }
QString ApprovalCardDSlots::rowId() const { return d->rowId; }
bool ApprovalCardDSlots::editingBody() const { return d->editing; }
bool ApprovalCardDSlots::envelopeOpen() const { return d->envelopeOpen; }
bool ApprovalCardDSlots::sourceOpen() const { return d->sourceOpen; }
bool ApprovalCardDSlots::workingsOpen() const { return d->workingsOpen.value_or(d->in.host.workingsOpenAtFirst); }
