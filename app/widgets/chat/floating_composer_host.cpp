#include "widgets/chat/floating_composer_host.h"

#include "config/floating_composer_route_policy.h"
#include "services/attachments/attachment_staging_controller.h"
#include "services/chat/chat_service.h"
#include "services/chat/conversation_side_services.h"
#include "services/chat/messaging_composer_api.h"
#include "services/http/http_failure.h"
#include "services/messaging/literal_dispatcher.h"
#include "shell/artifact_panel_calls.h"
#include "shell/composer_handoff.h"
#include "shell/desktop_shell.h"
#include "shell/page_route.h"
#include "state/floating_composer_metrics.h"
#include "theme/app_theme.h"
#include "theme/toast.h"
#include "theme/ui/elegant/fields/elegant_text_field_controller.h"
#include "theme/ui/responsive/composer_clearance.h"
#include "theme/ui/responsive/responsive_utils.h"
#include "toolkit/app_scope.h"
#include "toolkit/error_hooks.h"
#include "toolkit/frame_scheduler.h"
#include "toolkit/log_categories.h"
#include "toolkit/modal_presence.h"
#include "toolkit/router.h"
#include "toolkit/widgets/route_page.h"
#include "utils/friendly_error.h"
#include "widgets/chat/live_suggestion_strip.h"
#include "widgets/composer/attachment_drop_region.h"
#include "widgets/composer/composer.h"
#include "widgets/composer/composer_input_bar.h"
#include "theme/ui/elegant/fields/elegant_segmented_control.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLinearGradient>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kHostSideInset = 16;
constexpr int kHostVerticalInset = 4;
constexpr int kHostClearanceUnmeasured = 160;
constexpr int kHostClearanceExtra = 40;

QString hostTrimmedEnd(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

bool hostIsUploaded(const Attachment& attachment)
{
    return attachment.uploadStatus == UploadStatus::success && attachment.url && !attachment.url->isEmpty();
}

QStringList hostIds(const std::optional<QList<Attachment>>& attachments)
{
    QStringList ids;
    if (attachments) {
        for (const Attachment& attachment : *attachments)
            ids.append(attachment.id);
    }
    return ids;
}

bool hostSameAttachments(const QList<Attachment>& a, const QList<Attachment>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].id != b[i].id || a[i].uploadStatus != b[i].uploadStatus || a[i].uploadProgress != b[i].uploadProgress
            || a[i].url != b[i].url || a[i].errorMessage != b[i].errorMessage)
            return false;
    }
    return true;
}

QString hostErrorText(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

void hostLog(const QString& text) { qCInfo(lcComposer).noquote() << QStringLiteral("[FloatingComposerHost] ") + text; }

// The background behind the composer: the page's ground, fading in over the top band.
class FloatingComposerSurface : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QColor ground = AppTheme::bg(this);
        QColor clear = ground;
        clear.setAlpha(0);
        QLinearGradient fade(0, 0, 0, FloatingComposerHost::kFadeBand);
        fade.setColorAt(0, clear);
        fade.setColorAt(1, ground);
        painter.fillRect(QRect(0, 0, width(), FloatingComposerHost::kFadeBand), fade);
        painter.fillRect(QRect(0, FloatingComposerHost::kFadeBand, width(), height() - FloatingComposerHost::kFadeBand), ground);
    }
};

} // namespace

FloatingComposerHost::FloatingComposerHost(FloatingComposerHostParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    setObjectName(QStringLiteral("floatingComposerHost"));
    controller_ = new TextEditingController(QString(), this);
    focus_ = new FocusNode(this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    surface_ = new FloatingComposerSurface(this);
    outer->addWidget(surface_);
    auto* band = new QVBoxLayout(surface_);
    band->setContentsMargins(0, kFadeBand, 0, 0);
    band->setSpacing(0);
    auto* row = new QHBoxLayout();
    row->setContentsMargins(kHostSideInset, kHostVerticalInset, kHostSideInset, kHostVerticalInset);
    auto* column = new QWidget(surface_);
    column->setMaximumWidth(kMaxContentWidth);
    content_ = new QVBoxLayout(column);
    content_->setContentsMargins(0, 0, 0, 0);
    content_->setSpacing(0);
    // Centred, as wide as the pane allows up to the maximum.
    column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    row->addStretch(1);
    row->addWidget(column, 1000);
    row->addStretch(1);
    band->addLayout(row);

    ComposerParams initial;
    initial.controller = controller_;
    initial.focusNode = focus_;
    initial.hintText = QLatin1String(kHintText);
    initial.clearOnSend = false;
    composer_ = new Composer(initial, column);
    content_->addWidget(composer_);

    connect(controller_, &TextEditingController::changed, this, &FloatingComposerHost::onControllerChanged);
    connect(&ModalPresence::instance().count(), &ChangeNotifier::changed, this, [this] { scheduleRefresh(); });
    connect(&ArtifactPanelCalls::changes(), &ChangeNotifier::changed, this, [this] { scheduleRefresh(); });
    FrameScheduler::afterFrame(this, [this] { firstFrame(); });
}

FloatingComposerHost::~FloatingComposerHost()
{
    if (staging_ && !params_.docked)
        staging_->setSessionSink({});
}

void FloatingComposerHost::firstFrame()
{
    if (started_)
        return;
    started_ = true;
    AppScope* scope = AppScope::of(this);
    session_ = params_.session ? params_.session.data() : (scope ? scope->model<FloatingComposerSession>() : nullptr);
    staging_ = params_.staging ? params_.staging.data() : (scope ? scope->model<AttachmentStagingController>() : nullptr);
    if (staging_) {
        connect(staging_, &ChangeNotifier::changed, this, &FloatingComposerHost::onStagingChanged);
        if (!params_.docked && session_) {
            const QPointer<FloatingComposerSession> session = session_;
            staging_->setSessionSink([session](const QString& id, const Attachment& attachment) {
                if (session)
                    session->updateStagedAttachment(id, attachment);
            });
        }
    }
    for (QWidget* up = parentWidget(); up && staging_; up = up->parentWidget()) {
        if (auto* region = qobject_cast<AttachmentDropRegion*>(up)) {
            region->setStaging(staging_);
            break;
        }
    }
    router_ = params_.router ? params_.router : QPointer<Router>(Router::of(this));
    if (router_)
        connect(router_, &Router::pagesChanged, this, [this] {
            syncTarget();
            scheduleRefresh();
        });
    syncTarget();
    if (session_) {
        connect(session_, &ChangeNotifier::changed, this, &FloatingComposerHost::onSessionChanged);
        connect(&session_->focusRequests(), &ChangeNotifier::changed, this, [this] { focus_->requestFocus(); });
    }
    onSessionChanged();
    refreshNow();
}

// --- derived values ---------------------------------------------------------------------------------

QString FloatingComposerHost::topRoute() const { return router_ ? topPageRoute(*router_) : QString(); }

bool FloatingComposerHost::routeIsOnStack(const QString& route) const
{
    if (!router_)
        return false;
    for (const RouterPage& page : router_->pages()) {
        if (RoutePage::pathOf(page.location) == route)
            return true;
    }
    return false;
}

ComposerCapabilitiesPtr FloatingComposerHost::capsOf() const
{
    if (!session_)
        return ComposerCapabilities::aiOnly();
    const std::optional<QString> declared = session_->declaredRoute();
    if (declared && router_ && topRoute() != *declared)
        return ComposerCapabilities::aiOnly();
    return session_->capabilities();
}

bool FloatingComposerHost::capsAreDeclared() const { return session_ && capsOf() == session_->capabilities(); }

bool FloatingComposerHost::chatHonoured() const
{
    if (!session_ || !session_->chatService())
        return false;
    const std::optional<QString> owner = session_->ownerRoute();
    return !owner || !router_ || *owner == topRoute();
}

ChatService* FloatingComposerHost::chatOf() const { return chatHonoured() ? session_->chatService() : nullptr; }

ComposerMode FloatingComposerHost::modeOf() const { return capsAreDeclared() ? session_->mode() : ComposerMode::youPlusAiRefine; }

bool FloatingComposerHost::askOrloOf() const
{
    if (!capsAreDeclared())
        return false;
    const ComposerCapabilitiesPtr caps = capsOf();
    return caps->showAddressee && caps->literalBinding && session_->askOrlo();
}

QString FloatingComposerHost::targetKeyFor() const
{
    const ComposerCapabilitiesPtr caps = capsOf();
    if (caps->literalBinding)
        return caps->literalBinding->targetKey();
    if (chatHonoured() && session_->conversationId())
        return QStringLiteral("chat:") + *session_->conversationId();
    return QLatin1String(FloatingComposerSession::kOrloTarget);
}

bool FloatingComposerHost::isBusy() const { return session_ && session_->isBusyFor(targetKeyFor()); }

bool FloatingComposerHost::holdsUncertain(const QString& key) const
{
    if (!session_)
        return false;
    const std::optional<QString> uncertain = session_->uncertainTextFor(key);
    return uncertain && session_->draftFor(key).startsWith(hostTrimmedEnd(*uncertain));
}

QString FloatingComposerHost::platformForBindingKind(const QString& kind)
{
    if (kind == QLatin1String(LiteralSendBinding::kIgDm))
        return QStringLiteral("INSTAGRAM");
    if (kind == QLatin1String(LiteralSendBinding::kFbDm))
        return QStringLiteral("FACEBOOK");
    return QStringLiteral("WHATSAPP");
}

bool FloatingComposerHost::showsComposer() const
{
    if (!session_)
        return false;
    if (!params_.docked && router_ && policyForRoute(topRoute()) == FloatingComposerPolicy::Never)
        return false;
    return ModalPresence::instance().count().value() == 0;
}

// --- drafts and targets -----------------------------------------------------------------------------

void FloatingComposerHost::syncTarget()
{
    if (!session_)
        return;
    const QString key = targetKeyFor();
    if (key == currentKey_ && session_->activeTargetKey() == key)
        return;
    currentKey_ = key;
    session_->activateTarget(key);
    const QString draft = session_->draftFor(key);
    if (controller_->text() != draft)
        controller_->setText(draft);
    refillStaging(session_->stagedFor(key));
    scheduleRefresh();
}

void FloatingComposerHost::onSessionChanged()
{
    if (!session_)
        return;
    syncTarget();
    const QString draft = session_->draftFor(currentKey_);
    if (controller_->text() != draft)
        controller_->setText(draft);
    syncStagingFromSession();
    followChat(session_->chatService());
    scheduleRefresh();
}

void FloatingComposerHost::followChat(ChatService* chat)
{
    if (chat == chat_)
        return;
    disconnect(chatConnection_);
    chat_ = chat;
    if (chat_)
        chatConnection_ = connect(chat_, &ChangeNotifier::changed, this, [this] { scheduleRefresh(); });
}

void FloatingComposerHost::syncStagingFromSession()
{
    if (!staging_ || !session_)
        return;
    const QList<Attachment> staged = session_->stagedFor(currentKey_);
    if (hostSameAttachments(staging_->attachments(), staged))
        return;
    refillStaging(staged);
}

void FloatingComposerHost::refillStaging(const QList<Attachment>& attachments)
{
    if (!staging_)
        return;
    stagingSync_ = true;
    staging_->clear();
    for (const Attachment& attachment : attachments)
        staging_->add(attachment);
    stagingSync_ = false;
}

void FloatingComposerHost::onControllerChanged()
{
    if (session_ && started_)
        session_->setDraftFor(currentKey_, controller_->text());
}

void FloatingComposerHost::onStagingChanged()
{
    if (!stagingSync_ && session_ && staging_)
        session_->setStagedFor(currentKey_, staging_->attachments());
}

// --- building ---------------------------------------------------------------------------------------

void FloatingComposerHost::scheduleRefresh()
{
    if (refreshScheduled_)
        return;
    refreshScheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        if (refreshScheduled_)
            refreshNow();
    });
}

void FloatingComposerHost::refreshNow()
{
    refreshScheduled_ = false;
    const QString top = topRoute();
    if (lastTopRoute_ && *lastTopRoute_ != top && session_)
        releaseStaleCapabilities(session_->capabilities());
    lastTopRoute_ = top;

    const bool shown = showsComposer();
    surface_->setVisible(shown);
    if (!shown) {
        updateGeometry();
        return;
    }

    const QString key = targetKeyFor();
    const ComposerCapabilitiesPtr caps = capsOf();
    const bool pageOwned = bool(caps->onSend);
    const bool busy = session_->isBusyFor(key);
    const bool pendingDraft = session_->activePendingActionId().has_value();
    ChatService* chat = chatOf();
    const ComposerMode mode = modeOf();

    ComposerCapabilitiesPtr shownCaps = caps;
    if (!pageOwned && caps->paPending != pendingDraft) {
        auto copy = std::make_shared<ComposerCapabilities>();
        copy->literalBinding = caps->literalBinding;
        copy->defaultModeOverride = caps->defaultModeOverride;
        copy->modesOverride = caps->modesOverride;
        copy->youModeHint = caps->youModeHint;
        copy->aiModeHint = caps->aiModeHint;
        copy->youDisclaimer = caps->youDisclaimer;
        copy->aiDisclaimer = caps->aiDisclaimer;
        copy->reference = caps->reference;
        copy->paPending = pendingDraft;
        copy->showAddressee = true;
        shownCaps = copy;
    }

    ComposerParams params;
    params.controller = controller_;
    params.focusNode = focus_;
    params.staging = staging_;
    const QPointer<FloatingComposerHost> self(this);
    params.onSubmit = [self](const QString& text, const std::optional<QList<Attachment>>& attachments) {
        return self ? self->handleComposerSend(text, attachments) : false;
    };
    params.hintText = QLatin1String(kHintText);
    params.showNotice = true;
    params.clearOnSend = false;
    params.autofocus = false;
    params.horizontalPadding = 0;
    params.mode = mode;
    params.capabilities = shownCaps;
    params.onModePicked = [self](ComposerMode picked) {
        if (self)
            self->handleModeChange(picked);
    };
    params.askOrlo = askOrloOf();
    const QPointer<FloatingComposerSession> session = session_;
    params.onAskOrloChanged = [session](bool value) {
        if (session)
            session->setAskOrlo(value);
    };
    params.aiStatus = AiStatusRowState::idle;
    if (mode == ComposerMode::aiRegen && caps->literalBinding && (busy || (!pageOwned && !pendingDraft)))
        params.aiStatus = AiStatusRowState::drafting;
    params.isSending = (chat && chat->isSending()) || busy || holdsUncertain(key);
    params.isStreaming = chat && chat->isStreaming();
    if (chat)
        params.onStop = chat->stopGenerationCallback();
    // Direct-message channels carry words only: no attach button there unless the words go to Orlo.
    const bool wordsOnly = caps->literalBinding && caps->literalBinding->isDirectMessage() && mode == ComposerMode::you && !params.askOrlo;
    params.showAttach = !pageOwned && !wordsOnly;
    if (chat) {
        params.conversationId = session_->conversationId();
        if (const auto picker = session_->libraryPicker(); picker && *picker)
            params.onPickFromLibrary = [picker] { (*picker)(); };
    }
    composer_->setParams(std::move(params));

    // The live suggestions of the honoured chat, 6 px above the composer.
    if (chat != suggestionsChat_ || (!chat && suggestions_)) {
        if (suggestions_) {
            suggestions_->hide();
            suggestions_->deleteLater();
        }
        suggestions_ = nullptr;
        suggestionsChat_ = chat;
        if (chat) {
            auto* strip = new LiveSuggestionStrip(chat, [self](const QString& s) {
                if (self)
                    self->pickSuggestion(s);
            }, composer_->parentWidget());
            strip->setContentsMargins(0, 0, 0, kSuggestionGap);
            content_->insertWidget(0, strip);
            suggestions_ = strip;
        }
    }
    updateGeometry();
}

QSize FloatingComposerHost::sizeHint() const
{
    if (!surface_->isVisibleTo(this))
        return { 0, 0 };
    return { surface_->sizeHint().width(), surface_->sizeHint().height() };
}

bool FloatingComposerHost::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::LayoutRequest)
        reportHeight();
    return handled;
}

void FloatingComposerHost::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    reportHeight();
}

void FloatingComposerHost::reportHeight()
{
    // Hidden for a modal or a route: the stored height keeps its last value.
    if (!surface_->isVisibleTo(this))
        return;
    FloatingComposerMetrics* metrics = params_.metrics ? params_.metrics : &FloatingComposerMetrics::instance();
    metrics->setHeight(surface_->sizeHint().height());
    for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
        if (auto* region = qobject_cast<AttachmentDropRegion*>(up)) {
            region->setComposerShown(showsComposer() && isVisible());
            break;
        }
    }
}

void FloatingComposerHost::releaseStaleCapabilities(ComposerCapabilitiesPtr seen)
{
    const QPointer<FloatingComposerHost> self(this);
    QTimer::singleShot(0, this, [self, seen] {
        if (!self || !self->session_ || self->session_->capabilities() != seen)
            return;
        const std::optional<QString> declared = self->session_->declaredRoute();
        if (declared && self->routeIsOnStack(*declared))
            return;
        if (seen->literalBinding)
            self->session_->forgetChosenMode(seen->literalBinding->targetKey());
        self->session_->resetCapabilities();
    });
}

void FloatingComposerHost::pickSuggestion(const QString& suggestion)
{
    const QString text = controller_->text();
    controller_->setText(text.trimmed().isEmpty() ? suggestion : hostTrimmedEnd(text) + QLatin1Char(' ') + suggestion);
    focus_->requestFocus();
}

// --- sending ----------------------------------------------------------------------------------------

bool FloatingComposerHost::handleComposerSend(const QString& text, const std::optional<QList<Attachment>>& attachments)
{
    if (!session_)
        return false;
    const QString trimmed = text.trimmed();
    const bool anyUploaded = attachments && std::any_of(attachments->begin(), attachments->end(), hostIsUploaded);
    if (trimmed.isEmpty() && !anyUploaded)
        return false;
    if (askOrloOf())
        return sendToOrlo(trimmed, attachments);
    const ComposerCapabilitiesPtr caps = capsOf();
    if (caps->onSend)
        return dispatchToPage(trimmed);
    switch (modeOf()) {
    case ComposerMode::you:
        if (caps->literalBinding)
            return sendLiteral(*caps->literalBinding, trimmed, attachments);
        showError(this, QStringLiteral("Cannot send — You mode lost its target."));
        return false;
    case ComposerMode::youPlusAiRefine:
        return dispatchComposerCall(attachments, trimmed);
    case ComposerMode::aiRegen:
        break;
    }
    return dispatchComposerCall(attachments, std::nullopt);
}

bool FloatingComposerHost::sendToOrlo(const QString& text, const std::optional<QList<Attachment>>& attachments)
{
    const QString trimmed = text.trimmed();
    const bool anyUploaded = attachments && std::any_of(attachments->begin(), attachments->end(), hostIsUploaded);
    if (trimmed.isEmpty() && !anyUploaded)
        return false;
    ChatService* chat = chatOf();
    const QString key = targetKeyFor();
    if (!chat) {
        if (!params_.onStartChat)
            return false;
        // The new conversation takes the words and files with it.
        const auto onStartChat = params_.onStartChat;
        controller_->clear();
        session_->clearDraft();
        if (staging_)
            staging_->clear();
        focus_->unfocus();
        onStartChat(trimmed, attachments);
        return true;
    }
    // A chat that is sending or streaming would refuse the turn: keep the words and the files.
    if (chat->isSending() || chat->isStreaming() || session_->isBusyFor(key)) {
        hostLog(QStringLiteral("the chat is busy; the turn stays in the composer"));
        return false;
    }
    ChatSendOptions options;
    options.attachments = attachments.value_or(QList<Attachment>());
    const ArtifactPanelCalls& panel = ArtifactPanelCalls::instance();
    const std::optional<ChatPanelOpenArtifact> open = panel.openArtifact ? panel.openArtifact() : std::nullopt;
    const std::optional<QString> panelConversation = panel.conversationId ? panel.conversationId() : std::nullopt;
    if (open && open->backendArtifactId && panelConversation && panelConversation == session_->conversationId()) {
        options.activeArtifactId = open->backendArtifactId;
        options.activeArtifactFingerprint = open->contentFingerprint;
    }
    session_->beginSend(key, hostIds(attachments));
    ErrorHooks::guardDetached(runChatSend(QPointer<FloatingComposerHost>(this), session_, QPointer<ChatService>(chat), key, trimmed,
                                          std::move(options)));
    return true;
}

QCoro::Task<> FloatingComposerHost::runChatSend(QPointer<FloatingComposerHost> self, QPointer<FloatingComposerSession> session,
                                                QPointer<ChatService> chat, QString key, QString text, ChatSendOptions options)
{
    bool opened = false;
    try {
        if (chat)
            opened = co_await chat->sendMessage(text, std::move(options));
    } catch (const std::exception& error) {
        hostLog(QStringLiteral("assistant send failed: ") + QString::fromUtf8(error.what()));
    }
    if (!session)
        co_return;
    if (opened) {
        // Only what went out leaves the draft; words typed meanwhile stay.
        session->completeSend(key);
        if (self)
            self->focus_->unfocus();
    } else {
        hostLog(QStringLiteral("the chat did not take the turn; the words and files stay"));
        session->failSend(key, false);
    }
    session->settleDispatch(key);
}

bool FloatingComposerHost::refuseIfUncertain(const QString& key)
{
    if (!holdsUncertain(key))
        return false;
    showWarning(this, QString::fromUtf8(kUncertainWarning));
    return true;
}

bool FloatingComposerHost::sendLiteral(const LiteralSendBinding& binding, const QString& text,
                                       const std::optional<QList<Attachment>>& attachments)
{
    const QString key = targetKeyFor();
    if (session_->isBusyFor(key) || refuseIfUncertain(key))
        return false;
    if (binding.isDirectMessage() && attachments && !attachments->isEmpty()) {
        showError(this, QStringLiteral("Files can't be sent on %1 yet").arg(binding.label),
                  QStringLiteral("Remove them to send your words to %1.").arg(binding.addressee));
        return false;
    }
    session_->beginSend(key, hostIds(attachments));
    ErrorHooks::guardDetached(runLiteralSend(QPointer<FloatingComposerHost>(this), session_, binding, key, text, attachments));
    return true;
}

QCoro::Task<> FloatingComposerHost::runLiteralSend(QPointer<FloatingComposerHost> self, QPointer<FloatingComposerSession> session,
                                                   LiteralSendBinding binding, QString key, QString text,
                                                   std::optional<QList<Attachment>> attachments)
{
    // The pending reply draft and its service as they are now.
    const std::optional<QString> pendingId = session ? session->activePendingActionId() : std::nullopt;
    const QPointer<PendingActionsForThreadService> pending = session ? session->pendingActionsService() : nullptr;
    std::exception_ptr failure;
    try {
        co_await LiteralDispatcher::send(binding, text, attachments);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!session)
        co_return;
    if (!failure) {
        session->completeSend(key);
        if (pendingId && pending) {
            auto decline = [](QPointer<PendingActionsForThreadService> service, QString id) -> QCoro::Task<> {
                try {
                    if (service)
                        co_await service->decline(id, QStringLiteral("user-sent-own-message"));
                } catch (const std::exception& error) {
                    hostLog(QStringLiteral("decline after take-over failed: ") + QString::fromUtf8(error.what()));
                }
            };
            ErrorHooks::guardDetached(decline(pending, *pendingId));
        }
        session->settleDispatch(key);
        co_return;
    }
    const bool uncertain = isUncertainOutcome(failure);
    const bool held = session->holdsSentWords(key);
    session->failSend(key, uncertain);
    hostLog(QStringLiteral("verbatim send failed: ") + hostErrorText(failure));
    if (self && self->isVisible()) {
        if (uncertain) {
            showWarning(self, QString::fromUtf8(kUncertainWarning));
        } else if (const std::optional<QString> refusal = serverRefusal(failure)) {
            showError(self, *refusal);
        } else {
            const QString friendly = friendlyErrorMessage(failure);
            showError(self, QStringLiteral("Couldn't send to %1.").arg(binding.addressee),
                      held ? QStringLiteral("Your words are still here. ") + friendly : friendly);
        }
    }
    session->settleDispatch(key);
}

bool FloatingComposerHost::dispatchComposerCall(const std::optional<QList<Attachment>>& attachments, const std::optional<QString>& guidance)
{
    const ComposerCapabilitiesPtr caps = capsOf();
    if (!caps->literalBinding)
        return sendToOrlo(guidance.value_or(QString()), attachments);
    const LiteralSendBinding& binding = *caps->literalBinding;
    std::optional<QString> threadKey = binding.param(QStringLiteral("contactPhone"));
    if (!threadKey)
        threadKey = binding.param(QStringLiteral("conversationId"));
    if (!threadKey || threadKey->isEmpty()) {
        showError(this, QStringLiteral("Cannot reach this conversation."));
        return false;
    }
    const QString platform = platformForBindingKind(binding.kind);
    std::optional<QString> account;
    if (binding.kind == QLatin1String(LiteralSendBinding::kFbDm))
        account = binding.param(QStringLiteral("pageId"));
    else if (binding.kind == QLatin1String(LiteralSendBinding::kIgDm))
        account = binding.param(QStringLiteral("igAccountId"));
    const QString key = targetKeyFor();
    if (session_->isBusyFor(key))
        return false;
    // The staged files are not sent with a draft request, so they stay staged; only guidance words
    // leave the draft once the request succeeds.
    if (guidance)
        session_->beginSend(key, {});
    else
        session_->beginDispatch(key);
    ErrorHooks::guardDetached(runComposerCall(QPointer<FloatingComposerHost>(this), session_, key, *threadKey, platform,
                                              account.value_or(QString()), session_->activePendingActionId(), guidance));
    return true;
}

QCoro::Task<> FloatingComposerHost::runComposerCall(QPointer<FloatingComposerHost> self, QPointer<FloatingComposerSession> session,
                                                    QString key, QString threadKey, QString platform, QString account,
                                                    std::optional<QString> pendingId, std::optional<QString> guidance)
{
    const QPointer<PendingActionsForThreadService> pending = session ? session->pendingActionsService() : nullptr;
    std::exception_ptr failure;
    std::optional<PendingActionSnapshot> snapshot;
    try {
        const QString words = guidance.value_or(QString());
        if (pendingId)
            snapshot = co_await MessagingComposerApi::regenerateDraft(*pendingId, words);
        else
            snapshot = co_await MessagingComposerApi::draftForThread(threadKey, platform, account, words);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!session)
        co_return;
    if (!failure) {
        if (pending && snapshot)
            pending->upsertSnapshot(*snapshot);
        session->completeSend(key);
    } else {
        session->failSend(key, false);
        if (self && self->isVisible()) {
            bool coldStart = false;
            try {
                std::rethrow_exception(failure);
            } catch (const ColdStartNoSeedError&) {
                coldStart = true;
            } catch (...) {
            }
            if (coldStart) {
                showError(self, QStringLiteral("No conversation to draft from"), QStringLiteral("Type your reply directly."));
            } else if (const std::optional<QString> refusal = serverRefusal(failure)) {
                showError(self, *refusal);
            } else {
                showError(self, QStringLiteral("Could not draft the reply"), QStringLiteral("Please try again in a moment."));
                hostLog(QStringLiteral("composer dispatch failed: ") + hostErrorText(failure));
            }
        }
    }
    session->settleDispatch(key);
}

bool FloatingComposerHost::dispatchToPage(const QString& text)
{
    const QString key = targetKeyFor();
    if (session_->isBusyFor(key) || refuseIfUncertain(key))
        return false;
    const ComposerCapabilitiesPtr caps = capsOf();
    session_->beginSend(key, hostIds(staging_ ? std::optional<QList<Attachment>>(staging_->attachments()) : std::nullopt));
    try {
        caps->onSend(text);
        session_->completeSend(key);
    } catch (const std::exception& error) {
        session_->failSend(key, false);
        showError(this, QStringLiteral("Couldn't do that"), friendlyErrorMessage(error));
        hostLog(QStringLiteral("page-owned send failed: ") + QString::fromUtf8(error.what()));
    }
    session_->settleDispatch(key);
    return true;
}

// --- modes ------------------------------------------------------------------------------------------

void FloatingComposerHost::handleModeChange(ComposerMode picked)
{
    if (!session_)
        return;
    const ComposerMode current = modeOf();
    const bool redraft = picked == current && picked == ComposerMode::aiRegen;
    if (picked == current && !redraft)
        return;
    const ComposerCapabilitiesPtr caps = capsOf();
    const auto handler = caps->onModeChanged;
    const bool pendingDraft = session_->activePendingActionId().has_value();
    ComposerMode fallback = current;
    if (redraft)
        fallback = !pendingDraft && !handler ? ComposerMode::you : ComposerMode::youPlusAiRefine;
    const QString key = targetKeyFor();
    if (!handler) {
        const bool needsDraft = picked == ComposerMode::aiRegen && caps->literalBinding && (redraft || !pendingDraft);
        if (needsDraft && session_->isBusyFor(key))
            return;
        if (!caps->offers(picked) && !caps->literalBinding)
            return;
        session_->setMode(picked);
        if (needsDraft)
            ErrorHooks::guardDetached(draftFromToggle(fallback));
        return;
    }
    if (session_->isBusyFor(key))
        return;
    session_->setMode(picked);
    session_->beginDispatch(key);
    bool accepted = true;
    try {
        handler(picked);
    } catch (const std::exception& error) {
        accepted = false;
        showError(this, QStringLiteral("Couldn't do that"), friendlyErrorMessage(error));
        hostLog(QStringLiteral("page-owned mode change failed: ") + QString::fromUtf8(error.what()));
    }
    session_->settleDispatch(key);
    if (!accepted)
        session_->revertModeFor(key, fallback);
}

QCoro::Task<> FloatingComposerHost::draftFromToggle(ComposerMode fallback)
{
    const QPointer<FloatingComposerHost> self(this);
    const QPointer<FloatingComposerSession> session = session_;
    const QString key = targetKeyFor();
    if (!session || session->isBusyFor(key))
        co_return;
    const ComposerCapabilitiesPtr caps = capsOf();
    if (!caps->literalBinding)
        co_return;
    const LiteralSendBinding binding = *caps->literalBinding;
    std::optional<QString> threadKey = binding.param(QStringLiteral("contactPhone"));
    if (!threadKey)
        threadKey = binding.param(QStringLiteral("conversationId"));
    if (!threadKey || threadKey->isEmpty()) {
        showError(this, QStringLiteral("Cannot reach this conversation."));
        session->setMode(fallback);
        co_return;
    }
    std::optional<QString> account;
    if (binding.kind == QLatin1String(LiteralSendBinding::kFbDm))
        account = binding.param(QStringLiteral("pageId"));
    else if (binding.kind == QLatin1String(LiteralSendBinding::kIgDm))
        account = binding.param(QStringLiteral("igAccountId"));
    const QPointer<PendingActionsForThreadService> pending = session->pendingActionsService();
    const std::optional<QString> pendingId = session->activePendingActionId();
    session->beginDispatch(key);
    std::exception_ptr failure;
    try {
        const QString platform = platformForBindingKind(binding.kind);
        const QString accountId = account.value_or(QString());
        std::optional<PendingActionSnapshot> snapshot;
        if (pendingId)
            snapshot = co_await MessagingComposerApi::regenerateDraft(*pendingId);
        else
            snapshot = co_await MessagingComposerApi::draftForThread(*threadKey, platform, accountId);
        if (pending && snapshot)
            pending->upsertSnapshot(*snapshot);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!session)
        co_return;
    if (failure) {
        bool coldStart = false;
        try {
            std::rethrow_exception(failure);
        } catch (const ColdStartNoSeedError&) {
            coldStart = true;
        } catch (...) {
        }
        if (self && self->isVisible()) {
            if (coldStart)
                showError(self, QStringLiteral("No conversation to draft from yet — type your first reply."));
            else if (const std::optional<QString> refusal = serverRefusal(failure))
                showError(self, *refusal);
            else
                showError(self, QStringLiteral("Could not draft the reply"), QStringLiteral("Please try again in a moment."));
        }
        if (!coldStart)
            hostLog(QStringLiteral("toggle draft failed: ") + hostErrorText(failure));
    }
    session->settleDispatch(key);
    if (failure)
        session->revertModeFor(key, fallback);
}

// --- failures ---------------------------------------------------------------------------------------

bool FloatingComposerHost::isUncertainOutcome(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const HttpFailure& failure) {
        switch (failure.kind()) {
        case HttpErrorKind::ConnectionTimeout:
        case HttpErrorKind::SendTimeout:
        case HttpErrorKind::ReceiveTimeout:
        case HttpErrorKind::ConnectionError:
            return true;
        case HttpErrorKind::BadResponse:
            return failure.status() == 502 || failure.status() == 504;
        case HttpErrorKind::Unknown:
            // A socket that failed under the request: no answer came.
            return !failure.hasResponse();
        case HttpErrorKind::BadCertificate:
        case HttpErrorKind::Cancel:
        case HttpErrorKind::None:
            return false;
        }
        return false;
    } catch (...) {
        return false;
    }
}

std::optional<QString> FloatingComposerHost::serverRefusal(const std::exception_ptr& error)
{
    QJsonObject body;
    int status = 0;
    try {
        std::rethrow_exception(error);
    } catch (const HttpFailure& failure) {
        if (!failure.body().isObject())
            return std::nullopt;
        body = failure.body().toObject();
        status = failure.status();
    } catch (...) {
        return std::nullopt;
    }
    const QString operatorMessage = body.value(QStringLiteral("operatorMessage")).toString().trimmed();
    if (!operatorMessage.isEmpty())
        return operatorMessage;
    const QString message = body.value(QStringLiteral("message")).toString().trimmed();
    if (message.isEmpty())
        return std::nullopt;
    const QJsonValue code = body.value(QStringLiteral("code"));
    if (code.toString() == QLatin1String("CHANNEL_SWITCHED_OFF"))
        return message;
    if (message.startsWith(QLatin1String("You turned off"))
        && (code.toString() == QLatin1String("CHANNEL_NOT_SUPPORTED") || ((code.isUndefined() || code.isNull()) && status == 409)))
        return message;
    return std::nullopt;
}

// --- installation -----------------------------------------------------------------------------------

void installFloatingComposerHost()
{
    FloatingComposerHooks& hooks = FloatingComposerHooks::instance();
    hooks.hostFactory = [](QWidget* parent) -> QWidget* {
        FloatingComposerHostParams params;
        const QPointer<QWidget> pane(parent);
        params.onStartChat = [pane](const QString& text, const std::optional<QList<Attachment>>& attachments) {
            if (pane)
                submitComposerHandoff(pane, text, attachments.value_or(QList<Attachment>()));
        };
        return new FloatingComposerHost(std::move(params), parent);
    };
    hooks.modalOpen = [] { return ModalPresence::instance().count().value() > 0; };
    hooks.dropRegionFactory = [](QWidget* content, QWidget* parent) -> QWidget* {
        // The staging controller is a root model: the composer host hands it over after its first frame.
        auto* region = new AttachmentDropRegion(content, nullptr, parent);
        region->setComposerHeightSource([] { return FloatingComposerMetrics::instance().height(); });
        const QPointer<AttachmentDropRegion> guarded(region);
        QObject::connect(&ModalPresence::instance().count(), &ChangeNotifier::changed, region, [guarded] {
            if (guarded)
                guarded->setEnabledForDrops(ModalPresence::instance().count().value() == 0);
        });
        return region;
    };
    static const bool clearanceInstalled = [] {
        QObject::connect(&FloatingComposerMetrics::instance(), &ChangeNotifier::changed, &ComposerClearance::instance(),
                         [] { ComposerClearance::instance().notifyListeners(); });
        return true;
    }();
    Q_UNUSED(clearanceInstalled);
    ComposerClearance::instance().setRule([](const QWidget* context) {
        if (!context || ResponsiveUtils::isExpanded(context))
            return 0;
        Router* router = Router::of(context);
        if (!router || policyForRoute(ownPageRoute(context, *router)) != FloatingComposerPolicy::Always)
            return 0;
        const double height = FloatingComposerMetrics::instance().height();
        if (height <= 0)
            return kHostClearanceUnmeasured;
        return int(std::max(height - FloatingComposerHost::kFadeBand, 0.0)) + kHostClearanceExtra;
    });
}
