#include "widgets/pending_action/approval_card_stand_in.h"

#include "services/http/api_http_client.h"
#include "theme/app_theme.h"
#include "theme/toast.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "toolkit/log_categories.h"
#include "utils/url_helpers.h"
#include "view_models/pending_action/approval_card_state.h"
#include "widgets/pending_action/card_editor_hooks.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

ApprovalCardStandIn::ApprovalCardStandIn(ApprovalCardInputs inputs, QWidget* parent)
    : QWidget(parent)
    , inputs_(std::move(inputs))
    , controller_(inputs_.controller)
    , state_(new ApprovalCardState(this))
    , layout_(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("approvalCardStandIn"));
    layout_->setContentsMargins(inputs_.sideInset, 0, inputs_.sideInset, 0);
    state_->setRow(inputs_.row.value_or(QJsonObject()));
    if (controller_)
        controller_->attach(this, this);
    rebuild();
}

ApprovalCardStandIn::~ApprovalCardStandIn()
{
    if (controller_)
        controller_->detach(this);
}

void ApprovalCardStandIn::rebuild()
{
    delete content_;
    content_ = new QWidget(this);
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    const std::optional<CardV1> card = state_->rowCard();
    if (card) {
        if (card->summary && !card->summary->trimmed().isEmpty()) {
            auto* summary = new ThemedLabel(*card->summary, [](const QWidget*) { return AppTheme::bodyMedium(); }, AppTheme::txtSecondary);
            summary->setWordWrap(true);
            column->addWidget(summary);
        }
        if (!card->fields.isEmpty())
            column->addWidget(CardEditorHooks::buildCardFields(CardFieldsBlockInputs { false, card->fields, {}, state_->cardEdits() }));
    }
    if (state_->writing()) {
        auto* writing = new ThemedLabel(QStringLiteral("Writing the draft…"), [](const QWidget*) { return AppTheme::bodySmall(); }, AppTheme::txtSecondary);
        writing->setObjectName(QStringLiteral("approvalCardWriting"));
        column->addWidget(writing);
    }
    if (inputs_.extraActions) {
        const QList<QWidget*> extras = inputs_.extraActions(state_->editableCardBody());
        if (!extras.isEmpty()) {
            auto* row = new QHBoxLayout;
            row->addStretch(1);
            for (QWidget* extra : extras)
                row->addWidget(extra);
            column->addLayout(row);
        }
    }
    layout_->addWidget(content_);
}

void ApprovalCardStandIn::startWriteDraft()
{
    if (state_->writing())
        return;
    QCoro::connect(writeDraft(), this, [] {});
}

bool ApprovalCardStandIn::startRegenerate(const QString& guidance)
{
    if (state_->busy() || state_->writing() || state_->takeUnwritten())
        return false;
    QCoro::connect(regenerate(guidance), this, [] {});
    return true;
}

QCoro::Task<> ApprovalCardStandIn::regenerate(QString guidance)
{
    QPointer<ApprovalCardStandIn> self(this);
    state_->setBusy(true);
    const QJsonObject body = guidance.isEmpty() ? QJsonObject() : QJsonObject { { QStringLiteral("guidance"), guidance } };
    const HttpResponse answer = co_await ApiHttpClient::http().post(
        ApiHttpClient::url(QStringLiteral("/pending-actions/") + url::pathSegment(inputs_.pendingActionId) + QStringLiteral("/regenerate-draft")), body);
    if (!self)
        co_return;
    state_->setBusy(false);
    const QJsonValue data = answer.object().value(QLatin1String("data"));
    if (!answer.isSuccess() || !data.isObject()) {
        showError(this, QStringLiteral("Couldn't update the draft"));
        co_return;
    }
    const QJsonObject row = state_->adoptRegenerated(data.toObject());
    showSuccess(this, QStringLiteral("Draft updated"));
    rebuild();
    if (inputs_.rowRead)
        inputs_.rowRead(row);
}

void ApprovalCardStandIn::setBody(const QString& text)
{
    if (state_->busy() || state_->writing())
        return;
    state_->setCardEdit(QStringLiteral("body"), text);
}

QCoro::Task<> ApprovalCardStandIn::writeDraft()
{
    QPointer<ApprovalCardStandIn> self(this);
    const QString id = inputs_.pendingActionId;
    state_->setWriting(true);
    rebuild();
    HttpRequestOptions options;
    options.receiveTimeoutMs = kWriteTimeoutMs;
    options.extras.suppressErrorToast = true;
    const HttpResponse answer = co_await ApiHttpClient::http().post(
        ApiHttpClient::url(QStringLiteral("/pending-actions/") + url::pathSegment(id) + QStringLiteral("/write-draft")), HttpBody(), options);
    if (!self)
        co_return;
    state_->setWriting(false);
    if (!answer.isSuccess()) {
        qCInfo(lcUi) << "write-draft failed:" << answer.status;
        if (answer.status == 409) {
            if (answer.object().value(QLatin1String("outcome")).toString() == QLatin1String("writing")) {
                QTimer::singleShot(kWritingRereadMs, this, [this] { QCoro::connect(reread(), this, [] {}); });
            }
        } else {
            showError(this, QStringLiteral("Couldn't write the draft"), QStringLiteral("Please try again."));
        }
    }
    co_await reread();
}

QCoro::Task<> ApprovalCardStandIn::reread()
{
    if (!inputs_.rowReader)
        co_return;
    QPointer<ApprovalCardStandIn> self(this);
    const std::optional<QJsonObject> row = co_await inputs_.rowReader();
    if (!self || !row)
        co_return;
    state_->adopt(*row);
    rebuild();
    if (inputs_.rowRead)
        inputs_.rowRead(*row);
}
