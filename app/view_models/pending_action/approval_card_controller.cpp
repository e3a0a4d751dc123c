#include "view_models/pending_action/approval_card_controller.h"

#include "view_models/pending_action/approval_card_state.h"

ApprovalCardController::ApprovalCardController(QObject* parent)
    : ChangeNotifier(parent)
{
}

void ApprovalCardController::attach(ApprovalCardHandle* card, QObject* lifetime)
{
    card_ = card;
    lifetime_ = lifetime;
    notifyListeners();
}

void ApprovalCardController::detach(ApprovalCardHandle* card)
{
    if (card_ != card)
        return;
    card_ = nullptr;
    lifetime_.clear();
    notifyListeners();
}

ApprovalCardHandle* ApprovalCardController::card() const
{
    return lifetime_ ? card_ : nullptr;
}

bool ApprovalCardController::writeTake()
{
    ApprovalCardHandle* attached = card();
    if (!attached)
        return false;
    attached->startWriteDraft();
    return true;
}

bool ApprovalCardController::regenerate(const QString& guidance)
{
    ApprovalCardHandle* attached = card();
    if (!attached)
        return false;
    const ApprovalCardState& state = attached->cardState();
    if (state.busy() || state.writing() || state.takeUnwritten())
        return false;
    return attached->startRegenerate(guidance.trimmed());
}

bool ApprovalCardController::takeUnwritten() const
{
    ApprovalCardHandle* attached = card();
    return attached && attached->cardState().takeUnwritten();
}

void ApprovalCardController::setBody(const QString& text)
{
    if (ApprovalCardHandle* attached = card())
        attached->setBody(text);
}
