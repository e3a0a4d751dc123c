#include "widgets/pending_action/approval_card.h"

#include "models/json_text_form.h"
#include "models/pending_action/card_v1.h"
#include "services/http/api_http_client.h"
#include "state/app_lifecycle.h"
#include "theme/toast.h"
#include "toolkit/clock.h"
#include "toolkit/frame_scheduler.h"
#include "toolkit/log_categories.h"
#include "utils/url_helpers.h"
#include "view_models/pending_action/approval_card_state.h"
#include "widgets/pending_action/approval_card_hook.h"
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
    lifecycleConnection_ = connect(&AppLifecycle::instance(), &AppLifecycle::stateChanged, this, [this](AppLifecycleState state) {
        if (state == AppLifecycleState::resumed)
            onResumed();
    });
    attachController(params_.controller);
    if (params_.initialRow) {
        adoptedInitialRow_ = params_.initialRow.get();
        view_->adopt(*params_.initialRow);
        settledSaid_ = view_->settled();
        rebuild();
        syncFollow(true);
        return;
    }
    loading_ = true;
    rebuild();
    run(load());
}

ApprovalCard::~ApprovalCard()
{
    cancelFollow();
    writeRereadTimer_.reset();
    disconnect(lifecycleConnection_);
    if (controller_)
        controller_->detach(this);
}

void ApprovalCard::attachController(ApprovalCardController* controller)
{
    if (controller_ == controller)
        return;
    if (controller_)
        controller_->detach(this);
    controller_ = controller;
    if (controller_)
        controller_->attach(this, this);
}

void ApprovalCard::setParams(ApprovalCardParams params)
{
    const ApprovalCardParams old = std::exchange(params_, std::move(params));
    attachController(params_.controller);
    const bool idChanged = old.id != params_.id;
    if (idChanged) {
        cancelFollow();
        ++generation_;
        readStalled_ = false;
        followAfterPress_ = false;
        staleAfterPress_ = false;
    }
    const QJsonObject* offered = params_.initialRow.get();
    if (offered && offered != old.initialRow.get() && offered != adoptedInitialRow_) {
        const bool hadRow = !view_->row().isEmpty();
        adoptedInitialRow_ = offered;
        const bool setAside = adoptRow(*offered);
        if (!hadRow)
            settledSaid_ = view_->settled();
        staleAfterPress_ = false;
        readStalled_ = false;
        rebuild();
        if (setAside)
            saidTypedSetAside();
        syncFollow(true);
        maybeSettled();
        return;
    }
    if (idChanged)
        run(load());
    else
        rebuild();
}

bool ApprovalCard::followPending() const
{
    return followTimer_ && followTimer_->isActive();
}

bool ApprovalCard::followWorthy() const
{
    return view_->inFlight() || (followAfterPress_ && view_->upperStatus() == QLatin1String("APPROVED"));
}

QString ApprovalCard::conversationId() const
{
    const QJsonValue own = view_->row().value(QLatin1String("conversationId"));
    const QString fromRow = jsonTrimmedTextForm(own).value_or(QString());
    if (!fromRow.isEmpty())
        return fromRow;
    return params_.conversationId.value_or(QString());
}

QString ApprovalCard::drawnFingerprint() const
{
    QStringList lines { view_->wordsShown() };
    if (const std::optional<CardV1> card = view_->rowCard())
        for (const CardFieldV1& field : card->fields)
            lines << field.key + QLatin1Char('=') + field.value.value_or(QString()) + QLatin1Char('|') + field.values.join(QChar(0x0001));
    return lines.join(QLatin1Char('\n'));
}

Clock& ApprovalCard::clock() const
{
    return params_.clock ? *params_.clock : ApiHttpClient::http().clock();
}

void ApprovalCard::rebuild()
{
    if (QWidget* old = content_) {
        layout_->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
    QWidget* content = buildApprovalCardSlots(*this);
    content_ = content;
    if (content)
        layout_->addWidget(content);
    emit rebuilt();
}

QString ApprovalCard::pendingPath(const QString& tail) const
{
    return QStringLiteral("/pending-actions/") + url::pathSegment(params_.id) + tail;
}

bool ApprovalCard::idUsable() const
{
    const QString& id = params_.id;
    bool usable = !id.isEmpty() && id != QLatin1String(".") && id != QLatin1String("..") && id.size() <= 200;
    for (const QChar c : id)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            usable = false;
    if (!usable)
        qCWarning(lcUi) << "[ApprovalCard] refused a request for an id that is not one plain path segment";
    return usable;
}

QCoro::Task<ApprovalCard::RowRead> ApprovalCard::readRowOnce(bool quiet)
{
    if (params_.readRow) {
        const auto reader = params_.readRow;
        std::optional<QJsonObject> row = co_await reader();
        co_return RowRead { std::move(row), 0 };
    }
    if (!idUsable())
        co_return RowRead {};
    HttpRequestOptions options;
    options.extras.suppressErrorToast = quiet;
    const HttpResponse answer = co_await ApiHttpClient::http().get(ApiHttpClient::url(pendingPath()), options);
    if (!answer.isSuccess())
        co_return RowRead { std::nullopt, answer.status };
    const QJsonValue body = answer.data();
    if (!body.isObject())
        co_return RowRead {};
    const QJsonObject object = body.toObject();
    const QJsonValue data = object.value(QLatin1String("data"));
    co_return RowRead { data.isObject() ? data.toObject() : object, 0 };
}

QCoro::Task<> ApprovalCard::load(bool afterPress, bool follow)
{
    QPointer<ApprovalCard> self(this);
    const quint64 generation = ++generation_;
    const RowRead read = co_await readRowOnce(follow);
    if (!self || generation_ != generation)
        co_return;
    if (read.row) {
        const bool hadRow = !view_->row().isEmpty();
        const bool setAside = adoptRow(*read.row);
        if (!hadRow)
            settledSaid_ = view_->settled();
        loading_ = false;
        readError_.reset();
        staleAfterPress_ = false;
        rebuild();
        if (setAside)
            saidTypedSetAside();
        readStalled_ = false;
        if (follow)
            syncFollow(false);
        else
            syncFollow(true, afterPress);
        tellRowChanged();
        if (self)
            maybeSettled();
        co_return;
    }
    if (read.status == 404) {
        gone();
        co_return;
    }
    if (follow)
        syncFollow(false);
    else
        readFailed(afterPress);
}

void ApprovalCard::checkAgain()
{
    run(load(true));
}

void ApprovalCard::tellRowChanged()
{
    if (params_.onRowChanged) {
        const auto told = params_.onRowChanged;
        told(view_->row());
    }
}

void ApprovalCard::gone()
{
    cancelFollow();
    readStalled_ = false;
    QJsonObject row = view_->row();
    row.insert(QStringLiteral("id"), params_.id);
    row.insert(QStringLiteral("status"), QStringLiteral("GONE"));
    view_->setRow(row);
    loading_ = false;
    readError_.reset();
    staleAfterPress_ = false;
    rebuild();
    QPointer<ApprovalCard> self(this);
    tellRowChanged();
    if (self)
        maybeSettled();
}

void ApprovalCard::readFailed(bool afterPress)
{
    loading_ = false;
    const bool hasRow = !view_->row().isEmpty();
    if (!hasRow)
        readError_ = QStringLiteral("Couldn't read this. Reopen it to try again.");
    if (hasRow && afterPress)
        staleAfterPress_ = true;
    rebuild();
    if (!hasRow || !afterPress) {
        if ((readStalled_ || followWorthy()) && !followPending())
            syncFollow(false);
        return;
    }
    showWarning(this, QStringLiteral("Couldn't refresh this"), QStringLiteral("Check again to see where it stands."));
    readStalled_ = true;
    syncFollow(true, true);
}

void ApprovalCard::maybeSettled()
{
    if (settledSaid_ || !view_->settled())
        return;
    settledSaid_ = true;
    if (!params_.onSettled)
        return;
    QPointer<ApprovalCard> self(this);
    FrameScheduler::afterFrame(this, [self] {
        if (self && self->params_.onSettled) {
            const auto told = self->params_.onSettled;
            told();
        }
    });
}

void ApprovalCard::saidTypedSetAside()
{
    QPointer<ApprovalCard> self(this);
    FrameScheduler::afterFrame(this, [self] {
        if (self)
            showInfo(self, QStringLiteral("Orlo wrote a new draft"), QStringLiteral("Your words were set aside."));
    });
}

bool ApprovalCard::adoptRow(const QJsonObject& row)
{
    const std::optional<QString> before = view_->row().isEmpty() ? std::nullopt : std::optional<QString>(view_->wordsShown());
    view_->adopt(row);
    if (typedWords_.isEmpty() || !before)
        return false;
    if (view_->wordsShown() == *before)
        return false;
    typedWords_.clear();
    return true;
}

void ApprovalCard::syncFollow(bool reset, bool afterPress)
{
    cancelFollow();
    if (reset) {
        followStepMs_ = 1000;
        followSpentMs_ = 0;
        followAfterPress_ = afterPress || (followAfterPress_ && view_->upperStatus() == QLatin1String("APPROVED"));
    }
    if (!readStalled_ && !followWorthy())
        return;
    const bool waiting = readStalled_ ? false : view_->waitingOnOperator();
    if (waiting != followWaiting_) {
        followWaiting_ = waiting;
        followStepMs_ = 1000;
        followSpentMs_ = 0;
    }
    const qint64 left = (waiting ? kWaitingBudgetMs : kFollowBudgetMs) - followSpentMs_;
    if (left <= 0)
        return;
    const qint64 delay = std::min(waiting ? kWaitingStepMs : followStepMs_, left);
    followSpentMs_ += delay;
    if (!waiting)
        followStepMs_ *= 2;
    followTimer_ = std::make_unique<ClockTimer>(clock().singleShot(delay, this, [this] {
        if (view_->busy() || view_->writing()) {
            syncFollow(false);
            return;
        }
        run(load(false, true));
    }));
}

void ApprovalCard::cancelFollow()
{
    followTimer_.reset();
}

void ApprovalCard::onResumed()
{
    if (!(followWorthy() || readStalled_) || view_->busy() || view_->writing())
        return;
    cancelFollow();
    run(load(false, true));
}

void ApprovalCard::setBusy(bool busy)
{
    if (view_->busy() == busy)
        return;
    view_->setBusy(busy);
    rebuild();
    if (params_.busyChanged)
        params_.busyChanged(view_->busy() || view_->writing());
}

void ApprovalCard::setWriting(bool writing)
{
    if (view_->writing() == writing)
        return;
    view_->setWriting(writing);
    rebuild();
    if (params_.busyChanged)
        params_.busyChanged(view_->busy() || view_->writing());
}

void ApprovalCard::run(QCoro::Task<> task)
{
    QCoro::connect(std::move(task), this, [] {});
}

ApprovalCardParams approvalCardParamsOf(const ApprovalCardInputs& inputs)
{
    ApprovalCardParams params;
    params.id = inputs.pendingActionId;
    params.conversationId = inputs.alreadyInConversation;
    if (inputs.row)
        params.initialRow = std::make_shared<const QJsonObject>(*inputs.row);
    params.flat = inputs.chatPresentation;
    params.compact = inputs.compact;
    params.showHeadline = inputs.showHeadline;
    params.hideFieldKeys = inputs.hideFieldKeys;
    params.skipOnDecline = inputs.skipOnDecline;
    params.confirmDecline = inputs.askReasonBeforeDecline;
    params.dividers = inputs.ridges;
    params.inset = inputs.sideInset > 0 ? inputs.sideInset : 12;
    params.extraActions = inputs.extraActions;
    params.showConversationLinks = inputs.offerOpenConversation;
    params.keepFlat = inputs.keepFlat;
    params.showSource = inputs.showSource;
    params.onOwnPage = inputs.onOwnPage;
    params.controller = inputs.controller;
    params.readRow = inputs.rowReader;
    params.onRowChanged = inputs.rowRead;
    params.onSettled = inputs.settled;
    params.onPressed = inputs.pressed;
    params.onPressStart = inputs.pressStart;
    params.busyChanged = inputs.busyChanged;
    return params;
}

void installApprovalCard()
{
    ApprovalCardHook::factory() = [](const ApprovalCardInputs& inputs) -> QWidget* {
        if (inputs.pendingActionId.isEmpty())
            return nullptr;
        auto* card = new ApprovalCard(approvalCardParamsOf(inputs));
        if (!inputs.key.isEmpty())
            card->setObjectName(inputs.key);
        return card;
    };
}
