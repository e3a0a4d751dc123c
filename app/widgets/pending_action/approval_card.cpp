#include "widgets/pending_action/approval_card.h"

#include "services/http/api_http_client.h"
#include "toolkit/clock.h"
#include "view_models/pending_action/approval_card_state.h"
#include "widgets/pending_action/approval_card_slots.h"

#include <QVBoxLayout>

ApprovalCard::ApprovalCard(ApprovalCardParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
    , view_(new ApprovalCardState(this))
    , layout_(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("approvalCard"));
    layout_->setContentsMargins(0, 0, 0, 0);
    if (params_.initialRow)
        view_->setRow(*params_.initialRow);
    rebuild();
}

ApprovalCard::~ApprovalCard() = default;

void ApprovalCard::setParams(ApprovalCardParams params)
{
    params_ = std::move(params);
    rebuild();
}

bool ApprovalCard::followPending() const
{
    return followTimer_ && followTimer_->isActive();
}

bool ApprovalCard::followWorthy() const
{
    return false;
}

QString ApprovalCard::conversationId() const
{
    return params_.conversationId.value_or(QString());
}

QString ApprovalCard::drawnFingerprint() const
{
    return {};
}

Clock& ApprovalCard::clock() const
{
    return params_.clock ? *params_.clock : ApiHttpClient::http().clock();
}

void ApprovalCard::rebuild()
{
    if (content_)
        content_->deleteLater();
    QWidget* content = buildApprovalCardSlots(*this);
    content_ = content;
    layout_->addWidget(content);
    emit rebuilt();
}

QCoro::Task<> ApprovalCard::load(bool, bool)
{
    co_return;
}

void ApprovalCard::checkAgain() { }

void ApprovalCard::run(QCoro::Task<> task)
{
    QCoro::connect(std::move(task), this, [] {});
}
