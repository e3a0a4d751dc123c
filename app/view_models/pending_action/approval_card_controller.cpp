#include "view_models/pending_action/approval_card_controller.h"

#include "view_models/pending_action/approval_card_state.h"

QCoro::Task<> ApprovalCardHandle::reloadRow()
{
    co_return;
}

QCoro::Task<> ApprovalCardHandle::writeDraftNow()
{
    startWriteDraft();
    co_return;
}

QCoro::Task<bool> ApprovalCardHandle::regenerateDraft(QString guidance)
{
    co_return startRegenerate(guidance);
}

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

QCoro::Task<> ApprovalCardController::reload()
{
    if (ApprovalCardHandle* attached = card())
        co_await attached->reloadRow();
}

std::optional<QString> ApprovalCardController::body() const
{
    ApprovalCardHandle* attached = card();
    if (!attached)
        return std::nullopt;
    const ApprovalCardState& state = attached->cardState();
    const auto edit = state.cardEdits().constFind(QStringLiteral("body"));
    if (edit != state.cardEdits().constEnd())
        return *edit;
    if (const std::optional<CardV1> card = state.rowCard())
        for (const CardFieldV1& field : card->fields)
            if (field.key == QLatin1String("body"))
                return field.value;
    return std::nullopt;
}

QCoro::Task<bool> ApprovalCardController::writeTakeAndWait()
{
    ApprovalCardHandle* attached = card();
    if (!attached)
        co_return false;
    co_await attached->writeDraftNow();
    co_return true;
}

QCoro::Task<bool> ApprovalCardController::regenerateAndWait(QString guidance)
{
    ApprovalCardHandle* attached = card();
    if (!attached)
        co_return false;
    const bool replaced = co_await attached->regenerateDraft(std::move(guidance));
    co_return replaced;
}
