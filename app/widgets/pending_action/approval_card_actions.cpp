// The approval card's actions: approve (with its re-read guard), decline, answer, regenerate, write the
// draft, handled outside, and the pages that belong to the row.
#include "widgets/pending_action/approval_card.h"

#include "models/ask/ask_answers.h"
#include "models/chat/chat_resume_event.h"
#include "models/json_text_form.h"
#include "models/pending_action/card_v1.h"
#include "models/pending_action/email_send_routing.h"
#include "platform/url_launcher.h"
#include "services/http/api_http_client.h"
#include "services/navigation/route_resolves.h"
#include "services/questions/question_answer_api.h"
#include "theme/app_theme.h"
#include "theme/toast.h"
#include "theme/ui/elegant/dialogs/elegant_confirm.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"
#include "theme/ui/elegant/fields/elegant_text_field_controller.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "toolkit/clock.h"
#include "toolkit/log_categories.h"
#include "toolkit/router.h"
#include "utils/outside_address.h"
#include "utils/pending_action_status.h"
#include "utils/url_helpers.h"
#include "view_models/pending_action/approval_card_state.h"
#include "view_models/pending_action/approval_edit_hint.h"
#include "widgets/pending_action/approval_card_parts.h"
#include "widgets/pending_action/outcome_navigation.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// A 2xx answer whose envelope says "success".
bool approvalActionSucceeded(const HttpResponse& answer)
{
    return answer.isSuccess() && answer.data().toObject().value(QLatin1String("status")).toString() == QLatin1String("success");
}

// A request that may still land: the receive time-out, or a gateway that gave up waiting.
bool approvalActionMayLand(const HttpResponse& answer)
{
    return answer.error == HttpErrorKind::ReceiveTimeout || answer.status == 502 || answer.status == 504;
}

// The server's words for a failed answer: the outcome's line, else "operatorMessage", else "message".
std::optional<QString> approvalActionServerMessage(const HttpResponse& answer)
{
    if (!answer.hasStatus())
        return std::nullopt;
    const QJsonValue body = answer.data();
    if (const std::optional<QString> line = approveOutcomeLine(body))
        return line;
    if (!body.isObject())
        return std::nullopt;
    for (const char* key : { "operatorMessage", "message" }) {
        const QJsonValue value = body.toObject().value(QLatin1String(key));
        if (value.isString() && !value.toString().trimmed().isEmpty())
            return value.toString().trimmed();
    }
    return std::nullopt;
}

std::optional<QJsonObject> approvalActionBodyOf(const HttpResponse& answer)
{
    const QJsonValue body = answer.data();
    if (!body.isObject())
        return std::nullopt;
    return body.toObject();
}

QString approvalActionOutcomeWord(const HttpResponse& answer)
{
    return answer.data().toObject().value(QLatin1String("outcome")).toString();
}

} // namespace

bool ApprovalCard::isFollowableRoute(const QString& route)
{
    return approvalSafeRoute(route).has_value();
}

QString ApprovalCard::declineReason() const
{
    return reasonField_ ? reasonField_->text() : QString();
}

void ApprovalCard::showApproveError(const HttpResponse& failure)
{
    const std::optional<QString> message = approvalActionServerMessage(failure);
    const QJsonObject body = failure.data().toObject();
    const QString outcome = body.value(QLatin1String("outcome")).toString();
    if (isMayHaveGoneOut(failure.data())) {
        showWarning(this, QStringLiteral("Check before you send it again"), message.value_or(QStringLiteral("It may already have gone out.")));
    } else if (failure.status == 501) {
        const QString operatorMessage = body.value(QLatin1String("operatorMessage")).toString().trimmed();
        if (!operatorMessage.isEmpty())
            showWarning(this, QStringLiteral("Can't post there"), operatorMessage);
        else
            showWarning(this, QStringLiteral("Not ready to send yet"), message.value_or(QStringLiteral("We are still wiring this up. Your draft is saved.")));
    } else if (failure.status == 409 && outcome == QLatin1String("card_changed")) {
        showWarning(this, QStringLiteral("Orlo changed this"), message.value_or(QStringLiteral("Read it again before you approve it.")));
    } else if (failure.status == 422 && outcome == QLatin1String("invalid_edit")) {
        showError(this, QStringLiteral("That change can't be sent"), message.value_or(QStringLiteral("Check the fields and try again.")));
    } else {
        showError(this, QStringLiteral("Couldn't approve this"), message.value_or(QStringLiteral("Please try again.")));
    }
}

void ApprovalCard::refreshIfOutcome(const HttpResponse& failure)
{
    if (failure.hasStatus())
        run(load());
}

QCoro::Task<> ApprovalCard::approve(QString successTitle, std::optional<QJsonObject> pick)
{
    if (!idUsable() || view_->busy())
        co_return;
    QPointer<ApprovalCard> self(this);
    if (params_.onPressStart) {
        const auto told = params_.onPressStart;
        told(QStringLiteral("approve"));
        if (!self)
            co_return;
    }
    setBusy(true);

    if (view_->untouched() && typedWords_.isEmpty()) {
        const QString drawn = drawnFingerprint();
        const QString updatedBefore = jsonTextForm(view_->row().value(QLatin1String("updatedAt"))).value_or(QString());
        const QString statusBefore = view_->upperStatus();
        const QJsonObject onScreen = view_->row();
        const RowRead read = co_await readRowOnce(false);
        if (!self)
            co_return;
        if (!read.row) {
            showError(this, QStringLiteral("Couldn't approve this"), QStringLiteral("Couldn't check this just now. Try again."));
            setBusy(false);
            co_return;
        }
        adoptRow(*read.row);
        const QString fresh = drawnFingerprint();
        const QString updatedAfter = jsonTextForm(view_->row().value(QLatin1String("updatedAt"))).value_or(QString());
        if (view_->upperStatus() != statusBefore && !view_->open()) {
            rebuild();
            syncFollow(true);
            tellRowChanged();
            if (!self)
                co_return;
            showWarning(this, QStringLiteral("This one is no longer waiting for you"),
                        view_->upperStatus() == QLatin1String("SUPERSEDED") ? std::optional<QString>(QStringLiteral("Orlo replaced it with a newer draft."))
                                                                            : std::nullopt);
            maybeSettled();
            setBusy(false);
            co_return;
        }
        const bool changed = drawn != fresh || (drawn.trimmed().isEmpty() && fresh.trimmed().isEmpty() && updatedBefore != updatedAfter);
        if (changed) {
            rebuild();
            tellRowChanged();
            if (!self)
                co_return;
            showWarning(this, QStringLiteral("Orlo changed this"), QStringLiteral("Read it again before you approve it."));
            setBusy(false);
            co_return;
        }
        view_->setRow(onScreen);
    }

    QJsonObject body;
    const bool runAll = pick && pick->value(QLatin1String("runAll")) == QJsonValue(true);
    const std::optional<QString> choice = view_->pressedChoice();
    view_->setPressedChoice(std::nullopt);
    if (runAll) {
        body.insert(QStringLiteral("runAll"), true);
    } else {
        const bool batch = !view_->batchItems().isEmpty();
        const QString typed = typedWords_.trimmed();
        if (!typed.isEmpty() && !view_->editableCardBody())
            body.insert(QStringLiteral("draftText"), typed);
        QJsonObject edits;
        if (!batch) {
            const std::optional<EditPairs> changed = view_->timeEdits();
            if (!changed) {
                // An entry the operator made invalid is never dropped silently: nothing is sent.
                setBusy(false);
                co_return;
            }
            for (const auto& [key, value] : *changed)
                edits.insert(key, value);
            if (choice)
                edits.insert(QStringLiteral("__choice"), *choice);
            if (!edits.isEmpty())
                body.insert(QStringLiteral("edits"), edits);
        } else {
            const std::optional<QList<std::pair<QString, EditPairs>>> items = view_->itemEdits();
            if (!items) {
                setBusy(false);
                co_return;
            }
            QJsonObject byItem;
            for (const auto& [id, pairs] : *items) {
                QJsonObject one;
                for (const auto& [key, value] : pairs)
                    one.insert(key, value);
                byItem.insert(id, one);
            }
            if (!byItem.isEmpty())
                body.insert(QStringLiteral("itemEdits"), byItem);
        }
        if (view_->actionType() == QLatin1String("EMAIL_REPLY")) {
            if (const std::optional<QJsonObject> routing = EmailSendRouting::approveBody(view_->payload())) {
                const QJsonValue mailbox = routing->value(QLatin1String("operatorMailboxChoice"));
                if (!mailbox.isUndefined() && !(!batch && edits.contains(QLatin1String("mailbox"))))
                    body.insert(QStringLiteral("operatorMailboxChoice"), mailbox);
                const QJsonValue recipients = routing->value(QLatin1String("operatorRecipients"));
                if (!recipients.isUndefined() && !(!batch && (edits.contains(QLatin1String("to")) || edits.contains(QLatin1String("cc")))))
                    body.insert(QStringLiteral("operatorRecipients"), recipients);
            }
        }
        if (pick)
            for (auto it = pick->constBegin(); it != pick->constEnd(); ++it)
                body.insert(it.key(), it.value());
    }

    bool sendsBodyEdit = false;
    if (const std::optional<CardV1> card = view_->orloCard()) {
        for (const CardFieldV1& field : card->fields) {
            const auto edit = view_->cardEdits().constFind(field.key);
            if (field.slot == QLatin1String("body") && edit != view_->cardEdits().constEnd()
                && edit->value_or(QString()) != field.value.value_or(QString()))
                sendsBodyEdit = true;
        }
    }
    HttpRequestOptions options;
    options.receiveTimeoutMs = kApproveTimeoutMs;
    const HttpResponse answer = co_await ApiHttpClient::http().post(ApiHttpClient::url(pendingPath(QStringLiteral("/approve"))), body, options);
    if (sendsBodyEdit && answer.hasStatus())
        ApprovalEditHint::markDone();
    if (!self)
        co_return;
    if (approvalActionSucceeded(answer)) {
        const QJsonValue reply = answer.data();
        showSuccess(this, approveOutcomeLine(reply).value_or(successTitle));
        if (params_.onPressed) {
            const auto told = params_.onPressed;
            told(QStringLiteral("approve"), approvalActionBodyOf(answer));
            if (!self)
                co_return;
        }
        openWorkingConversation(this, reply, params_.conversationId);
        co_await load(true);
        if (self)
            setBusy(false);
        co_return;
    }
    if (approvalActionMayLand(answer)) {
        showWarning(this, QStringLiteral("Still working on it"), QStringLiteral("Orlo is carrying this out. It will show here when it lands."));
        if (params_.onPressed) {
            const auto told = params_.onPressed;
            told(QStringLiteral("approve"), std::nullopt);
            if (!self)
                co_return;
        }
        co_await load(true);
        if (self)
            setBusy(false);
        co_return;
    }
    qCInfo(lcUi) << "[ApprovalCard] approve failed:" << answer.failureText();
    if (answer.hasStatus()) {
        refreshIfOutcome(answer);
        showApproveError(answer);
    } else {
        showError(this, QStringLiteral("Couldn't approve this"), QStringLiteral("Please try again."));
    }
    setBusy(false);
}

QCoro::Task<> ApprovalCard::approveRunAll()
{
    QJsonObject pick;
    pick.insert(QStringLiteral("runAll"), true);
    QString title(QStringLiteral("Working on it"));
    co_await approve(std::move(title), std::move(pick));
}

QCoro::Task<> ApprovalCard::approvePair(QString verb, QString thing, QString successTitle)
{
    QJsonObject pair;
    pair.insert(QStringLiteral("verb"), verb);
    pair.insert(QStringLiteral("thing"), thing);
    QJsonObject pick;
    pick.insert(QStringLiteral("pair"), pair);
    co_await approve(std::move(successTitle), std::move(pick));
}

QCoro::Task<> ApprovalCard::approveChoice(QString choiceId, QString successTitle)
{
    if (view_->busy())
        co_return;
    view_->setPressedChoice(choiceId);
    co_await approve(std::move(successTitle));
}

QCoro::Task<> ApprovalCard::markAsPosted()
{
    QString title(QStringLiteral("Marked as posted"));
    co_await approve(std::move(title));
}

QCoro::Task<std::optional<bool>> ApprovalCard::askDeclineReason()
{
    if (!reasonField_) {
        reasonField_ = new TextEditingController(QString(), this);
        reasonField_->setObjectName(QStringLiteral("approvalCardDeclineReasonText"));
    }
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("approvalCardDeclineBody"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* line = new ThemedLabel(QStringLiteral("Optional: provide a reason"), [](const QWidget*) { return AppTheme::bodyMedium(); },
                                 AppTheme::txtSecondary);
    line->setWordWrap(true);
    column->addWidget(line);
    ElegantTextFieldParams field;
    field.controller = reasonField_;
    field.hint = QStringLiteral("Reason (optional)");
    field.maxLines = 3;
    auto* input = new ElegantTextField(field);
    input->setObjectName(QStringLiteral("approvalCardDeclineReason"));
    column->addWidget(input);
    ElegantConfirmOptions options;
    options.bodyWidget = body;
    options.destructive = true;
    options.cancelLabel = QStringLiteral("Cancel");
    std::optional<bool> answer = co_await showElegantConfirm(QStringLiteral("Decline"), this, QStringLiteral("Decline this draft"), options);
    co_return answer;
}

QCoro::Task<> ApprovalCard::showRejectDialog()
{
    QPointer<ApprovalCard> self(this);
    const std::optional<CardV1> card = view_->orloCard();
    const bool doorCard = card && card->bodyKind == QLatin1String("door");
    const bool openOnly = view_->row().value(QLatin1String("openOnly")) == QJsonValue(true);
    const bool noDialog = view_->retrying() || params_.skipOnDecline || openOnly || doorCard;
    if (!noDialog && (params_.confirmDecline || view_->isSenderCheck())) {
        std::optional<bool> answer;
        if (view_->isSenderCheck()) {
            ElegantConfirmOptions options;
            options.body = QStringLiteral("I'll treat anything else from them as junk. Adding them as a contact changes that.");
            options.destructive = true;
            options.cancelLabel = QStringLiteral("Cancel");
            const QString confirm = view_->choiceWord(QStringLiteral("decline")).value_or(QStringLiteral("This is spam"));
            answer = co_await showElegantConfirm(confirm, this, QStringLiteral("File this sender as spam?"), options);
        } else {
            answer = co_await askDeclineReason();
        }
        if (!self || !answer.value_or(false))
            co_return;
    }
    co_await reject();
}

QCoro::Task<> ApprovalCard::reject()
{
    if (!idUsable() || view_->busy())
        co_return;
    QPointer<ApprovalCard> self(this);
    if (params_.onPressStart) {
        const auto told = params_.onPressStart;
        told(QStringLiteral("reject"));
        if (!self)
            co_return;
    }
    setBusy(true);
    const QString reason = declineReason().trimmed();
    const bool wasRetrying = view_->retrying();
    const std::optional<CardV1> card = view_->orloCard();
    const bool dismiss = wasRetrying || view_->row().value(QLatin1String("openOnly")) == QJsonValue(true)
        || (card && card->bodyKind == QLatin1String("door"));
    const QJsonObject body = reason.isEmpty() ? QJsonObject() : QJsonObject { { QStringLiteral("reason"), reason } };
    const HttpResponse answer = co_await ApiHttpClient::http().post(ApiHttpClient::url(pendingPath(QStringLiteral("/reject"))), body);
    if (!self)
        co_return;
    if (approvalActionSucceeded(answer)) {
        QString title = QStringLiteral("Declined");
        if (dismiss)
            title = QStringLiteral("Dismissed");
        else if (view_->isSenderCheck())
            title = QStringLiteral("Filed as spam");
        else if (params_.skipOnDecline)
            title = QStringLiteral("Skipped");
        showWarning(this, title);
        if (params_.onPressed) {
            const auto told = params_.onPressed;
            told(QStringLiteral("reject"), approvalActionBodyOf(answer));
            if (!self)
                co_return;
        }
        co_await load(true);
    } else {
        qCInfo(lcUi) << "[ApprovalCard] decline failed:" << answer.failureText();
        refreshIfOutcome(answer);
        showError(this, wasRetrying ? QStringLiteral("Couldn't dismiss this") : QStringLiteral("Couldn't decline this"),
                  approvalActionServerMessage(answer).value_or(QStringLiteral("Please try again.")));
    }
    if (self)
        setBusy(false);
}

QCoro::Task<bool> ApprovalCard::postAnswer(QJsonObject answerMap)
{
    if (!idUsable() || view_->busy())
        co_return false;
    QPointer<ApprovalCard> self(this);
    if (params_.onPressStart) {
        const auto told = params_.onPressStart;
        told(QStringLiteral("answer"));
        if (!self)
            co_return false;
    }
    setBusy(true);
    HttpRequestOptions options;
    options.receiveTimeoutMs = kApproveTimeoutMs;
    const QJsonObject body { { QStringLiteral("answer"), answerMap } };
    const HttpResponse answer = co_await ApiHttpClient::http().post(ApiHttpClient::url(pendingPath(QStringLiteral("/approve"))), body, options);
    if (!self)
        co_return true;
    if (approvalActionSucceeded(answer) || approvalActionMayLand(answer)) {
        const bool landed = approvalActionSucceeded(answer);
        if (landed)
            showSuccess(this, QStringLiteral("Answer sent"));
        else
            showWarning(this, QStringLiteral("Still working on it"),
                        QStringLiteral("Orlo has your answer and is carrying on. It will show here when it lands."));
        if (params_.onPressed) {
            const auto told = params_.onPressed;
            told(QStringLiteral("answer"), landed ? approvalActionBodyOf(answer) : std::nullopt);
            if (!self)
                co_return true;
        }
        co_await load(true);
        if (self)
            setBusy(false);
        co_return true;
    }
    qCInfo(lcUi) << "[ApprovalCard] answer failed:" << answer.failureText();
    refreshIfOutcome(answer);
    showError(this, QStringLiteral("Couldn't send your answer"), approvalActionServerMessage(answer).value_or(QStringLiteral("Please try again.")));
    setBusy(false);
    co_return false;
}

QCoro::Task<bool> ApprovalCard::submitQuestionAnswer(QuestionCardAnswer response)
{
    const bool sent = co_await postAnswer(response.toJsonObject());
    co_return sent;
}

QCoro::Task<bool> ApprovalCard::answerAsk(const AskV2& ask, const AskAnswers& answers, bool nativeAsk)
{
    QJsonObject answer;
    if (nativeAsk)
        answer.insert(QStringLiteral("answers"), answers.toJsonObject());
    else
        answer = answers.legacyV1Fields(ask).toJsonObject();
    const bool sent = co_await postAnswer(std::move(answer));
    co_return sent;
}

void ApprovalCard::onQuestionAnswered(const QuestionAnswerResult& result)
{
    if (result.ok && result.stale)
        showInfo(this, result.message);
    else if (result.ok)
        showSuccess(this, result.message);
    else if (result.notAllowed || result.gone || result.cellChanged)
        showInfo(this, result.message);
    else
        showError(this, QStringLiteral("That didn't go through"), result.message);
    if (result.gone)
        gone();
    else if (result.ok)
        run(load(!result.stillOpen));
    else if (result.cellChanged)
        run(load());
}

QCoro::Task<bool> ApprovalCard::regenerate(std::optional<QString> guidance)
{
    if (regenerating_ || view_->busy() || view_->writing() || view_->takeUnwritten() || !idUsable())
        co_return false;
    QPointer<ApprovalCard> self(this);
    regenerating_ = true;
    rebuild();
    const QString words = guidance.value_or(QString()).trimmed();
    const QJsonObject body = words.isEmpty() ? QJsonObject() : QJsonObject { { QStringLiteral("guidance"), words } };
    const HttpResponse answer = co_await ApiHttpClient::http().post(ApiHttpClient::url(pendingPath(QStringLiteral("/regenerate-draft"))), body);
    if (!self)
        co_return false;
    const QJsonValue data = answer.data().toObject().value(QLatin1String("data"));
    if (!approvalActionSucceeded(answer) || !data.isObject()) {
        qCInfo(lcUi) << "[ApprovalCard] regenerate failed:" << answer.failureText();
        showError(this, QStringLiteral("Couldn't update the draft"), approvalActionServerMessage(answer).value_or(QStringLiteral("Please try again.")));
        regenerating_ = false;
        rebuild();
        co_return false;
    }
    view_->adoptRegenerated(data.toObject());
    typedWords_.clear();
    regenerating_ = false;
    rebuild();
    tellRowChanged();
    if (!self)
        co_return true;
    showSuccess(this, QStringLiteral("Draft updated"));
    co_return true;
}

QCoro::Task<> ApprovalCard::writeTake(bool quiet)
{
    if (!idUsable() || view_->busy() || view_->writing())
        co_return;
    QPointer<ApprovalCard> self(this);
    setWriting(true);
    HttpRequestOptions options;
    options.receiveTimeoutMs = kWriteTimeoutMs;
    options.extras.suppressErrorToast = quiet;
    const HttpResponse answer = co_await ApiHttpClient::http().post(ApiHttpClient::url(pendingPath(QStringLiteral("/write-draft"))), HttpBody(), options);
    if (!self)
        co_return;
    if (approvalActionSucceeded(answer)) {
        co_await load(true);
    } else if (answer.status == 409 && approvalActionOutcomeWord(answer) == QLatin1String("writing")) {
        if (!quiet)
            showInfo(this, QStringLiteral("Orlo is writing this already"), QStringLiteral("It will show here in a moment."));
        run(load());
        writeRereadTimer_ = std::make_unique<ClockTimer>(clock().singleShot(kWritingRereadMs, this, [this] { run(load()); }));
    } else if (answer.status == 409) {
        if (!quiet)
            showWarning(this, QStringLiteral("Orlo couldn't write this"),
                        approvalActionServerMessage(answer).value_or(QStringLiteral("Write your own words instead.")));
        run(load());
    } else {
        qCInfo(lcUi) << "[ApprovalCard] write-draft failed:" << answer.failureText();
        showError(this, QStringLiteral("Orlo couldn't write this"), approvalActionServerMessage(answer).value_or(QStringLiteral("Please try again.")));
    }
    if (self)
        setWriting(false);
}

void ApprovalCard::setBodyText(const QString& text)
{
    if (view_->busy() || view_->writing())
        return;
    if (view_->editableCardBody())
        view_->setCardEdit(QStringLiteral("body"), text);
    else
        typedWords_ = text;
    rebuild();
}

QCoro::Task<> ApprovalCard::handledOutside()
{
    if (!idUsable() || view_->busy())
        co_return;
    QPointer<ApprovalCard> self(this);
    setBusy(true);
    const HttpResponse answer = co_await ApiHttpClient::http().post(ApiHttpClient::url(pendingPath(QStringLiteral("/handled-outside"))));
    if (!self)
        co_return;
    if (approvalActionSucceeded(answer)) {
        showSuccess(this, QStringLiteral("Noted as handled by you"));
        co_await load(true);
    } else {
        qCInfo(lcUi) << "[ApprovalCard] handled-outside failed:" << answer.failureText();
        if (answer.status == 409)
            run(load());
        showError(this, QStringLiteral("I couldn't note that"), approvalActionServerMessage(answer).value_or(QStringLiteral("Please try again.")));
    }
    if (self)
        setBusy(false);
}

QCoro::Task<> ApprovalCard::openOwnPage()
{
    Router* router = Router::of(this);
    if (!router)
        co_return;
    QPointer<ApprovalCard> self(this);
    co_await router->push(QStringLiteral("/pending-action/") + url::pathSegment(params_.id));
    if (self)
        co_await load();
}

QCoro::Task<> ApprovalCard::openConnectorReview()
{
    const QString connection = jsonTextForm(view_->payload().value(QLatin1String("connectionId"))).value_or(QString());
    Router* router = Router::of(this);
    if (connection.isEmpty() || !router)
        co_return;
    QPointer<ApprovalCard> self(this);
    co_await router->push(QStringLiteral("/settings/accounts/review/") + url::pathSegment(connection));
    if (self)
        co_await load();
}

QCoro::Task<> ApprovalCard::openDoor()
{
    std::optional<CardV1> card = view_->orloCard();
    if (!card)
        card = view_->rowCard();
    const QString route = card ? card->doorRoute.value_or(QString()) : QString();
    if (route.isEmpty())
        co_return;
    const std::optional<ApprovalRouteTarget> target = approvalSafeRoute(route);
    if (!target) {
        qCWarning(lcUi) << "[ApprovalCard] refused to open a door that is not an allowed page or an https address";
        co_return;
    }
    QPointer<ApprovalCard> self(this);
    if (target->route) {
        Router* router = Router::of(this);
        if (!router || !routeResolves(router, *target->route)) {
            qCInfo(lcUi) << "[ApprovalCard] no page for the door's route";
            co_return;
        }
        co_await router->push(*target->route);
    } else {
        try {
            UrlLauncher::open(QUrl(target->url.value_or(QString()), QUrl::StrictMode));
        } catch (...) {
            qCWarning(lcUi) << "[ApprovalCard] the system did not open the door's address";
        }
    }
    if (self)
        co_await load(true);
}

QCoro::Task<> ApprovalCard::openOutcome()
{
    const std::optional<OutcomeOpenTarget> target = outcomeOpenTarget(PendingActionOutcome::fromRow(view_->row()), view_->actionType());
    if (target)
        openOutcomeTarget(this, *target);
    co_return;
}

void ApprovalCard::copyHandedOffWords()
{
    const QString words = handedOffWords(view_->row());
    if (words.isEmpty())
        return;
    QGuiApplication::clipboard()->setText(words);
    showSuccess(this, QStringLiteral("Copied"));
}

void ApprovalCard::startWriteDraft()
{
    run(writeTake(true));
}

bool ApprovalCard::startRegenerate(const QString& guidance)
{
    if (regenerating_ || view_->busy() || view_->writing() || view_->takeUnwritten())
        return false;
    QCoro::connect(regenerate(guidance), this, [](bool) {});
    return true;
}

void ApprovalCard::setBody(const QString& text)
{
    setBodyText(text);
}

QCoro::Task<> ApprovalCard::reloadRow()
{
    co_await load();
}

QCoro::Task<> ApprovalCard::writeDraftNow()
{
    co_await writeTake(true);
}

QCoro::Task<bool> ApprovalCard::regenerateDraft(QString guidance)
{
    const bool replaced = co_await regenerate(guidance);
    co_return replaced;
}
