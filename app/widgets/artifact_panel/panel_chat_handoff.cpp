#include "widgets/artifact_panel/panel_chat_handoff.h"

#include "root_view.h"
#include "services/chat/chat_service.h"
#include "services/chat/conversation_side_services.h"
#include "services/artifact_panel/artifact_panel_controller.h"
#include "services/artifact_panel/editable_artifact.h"
#include "state/floating_composer_session.h"
#include "toolkit/app_scope.h"
#include "toolkit/log_categories.h"
#include "toolkit/router.h"
#include "toolkit/widgets/context_utils.h"
#include "utils/friendly_error.h"

#include <QDebug>
#include <QUrl>

namespace {

constexpr int kHandoffAttempts = 4;
constexpr int kHandoffSentToastMs = 8000;

const QString& handoffTryLater()
{
    static const QString text = QStringLiteral("Try again in a moment.");
    return text;
}

void handoffToast(QWidget* context, ToastVariant variant, const QString& title, const QString& message,
                  std::optional<ToastAction> action = std::nullopt, int durationMs = 4000)
{
    ToastOptions options;
    options.message = message;
    options.variant = variant;
    options.durationMs = durationMs;
    if (action)
        options.actions.append(*action);
    showToast(context, title, options);
}

void handoffNoConversation(QWidget* context)
{
    handoffToast(context, ToastVariant::error, QStringLiteral("Couldn't open a conversation for this"), handoffTryLater());
}

void handoffStillAnswering(QWidget* context)
{
    handoffToast(context, ToastVariant::warning, QStringLiteral("Still finishing the last reply"),
                 QStringLiteral("Give me a moment, then try again."));
}

ToastAction handoffOpenAction(QPointer<QWidget> context, const QString& conversationId)
{
    const QString location = QStringLiteral("/conversation/") + QString::fromUtf8(QUrl::toPercentEncoding(conversationId));
    return ToastAction { QStringLiteral("Open conversation"), [context, location] {
                            if (const auto& navigate = PanelHandoffHooks::instance().navigate)
                                navigate(context.data(), location);
                            else
                                ContextUtils::safeNavigate(context, location);
                        } };
}

ArtifactPanelController* handoffController(QWidget* context)
{
    AppScope* scope = context ? AppScope::of(context) : nullptr;
    if (scope)
        if (auto* controller = scope->model<ArtifactPanelController>())
            return controller;
    return ArtifactPanelController::live();
}

PanelHandoffHooks defaultPanelHandoffHooks()
{
    PanelHandoffHooks hooks;
    hooks.composerSession = [](QWidget* context) -> FloatingComposerSession* {
        AppScope* scope = context ? AppScope::of(context) : nullptr;
        return scope ? scope->model<FloatingComposerSession>() : nullptr;
    };
    hooks.panelPresent = [](QWidget* context) { return handoffController(context) != nullptr; };
    hooks.hasUnsavedWork = [](const QString& artifactId) {
        ArtifactPanelController* controller = ArtifactPanelController::live();
        if (!controller || !controller->current() || controller->current()->backendArtifactId != artifactId)
            return false;
        const auto* editable = dynamic_cast<const EditableArtifact*>(controller->current()->artifact.get());
        return editable && editable->isDirty();
    };
    hooks.bindingFor = [](const QString& artifactId) -> std::optional<BoundArtifact> {
        ArtifactPanelController* controller = ArtifactPanelController::live();
        if (!controller || !controller->current() || controller->current()->backendArtifactId != artifactId)
            return std::nullopt;
        const OpenArtifact& open = *controller->current();
        BoundArtifact binding;
        binding.artifactId = artifactId;
        binding.kind = open.artifact ? open.artifact->kind() : QString();
        binding.fileName = open.title;
        binding.role = BoundArtifactRole::referenced;
        binding.summary = open.summary;
        return binding;
    };
    hooks.bindToConversation = [](const QString& conversationId, const BoundArtifact& artifact) {
        if (ArtifactPanelController* controller = ArtifactPanelController::live())
            controller->bindToConversation(conversationId, artifact, false);
    };
    hooks.boundConversations = [](QString artifactId) { return ConversationArtifactService::conversationsForDocument(std::move(artifactId)); };
    hooks.hasRouter = [](QWidget* context) { return context && Router::of(context) != nullptr; };
    hooks.topLocation = [](QWidget* context) -> std::optional<QString> {
        Router* router = context ? Router::of(context) : nullptr;
        if (!router || router->location().value().isEmpty())
            return std::nullopt;
        return router->location().value();
    };
    hooks.makeSender = [] { return PanelRunSender(); };
    return hooks;
}

// Every empty member of the installed hooks takes its default.
PanelHandoffHooks handoffHooks()
{
    PanelHandoffHooks hooks = PanelHandoffHooks::instance();
    const PanelHandoffHooks defaults = defaultPanelHandoffHooks();
    if (!hooks.composerSession) hooks.composerSession = defaults.composerSession;
    if (!hooks.panelPresent) hooks.panelPresent = defaults.panelPresent;
    if (!hooks.hasUnsavedWork) hooks.hasUnsavedWork = defaults.hasUnsavedWork;
    if (!hooks.bindingFor) hooks.bindingFor = defaults.bindingFor;
    if (!hooks.bindToConversation) hooks.bindToConversation = defaults.bindToConversation;
    if (!hooks.boundConversations) hooks.boundConversations = defaults.boundConversations;
    if (!hooks.hasRouter) hooks.hasRouter = defaults.hasRouter;
    if (!hooks.topLocation) hooks.topLocation = defaults.topLocation;
    if (!hooks.makeSender) hooks.makeSender = defaults.makeSender;
    return hooks;
}

} // namespace

PanelHandoffHooks& PanelHandoffHooks::instance()
{
    static PanelHandoffHooks hooks;
    return hooks;
}

void PanelHandoffHooks::reset() { instance() = PanelHandoffHooks {}; }

QWidget* panelReportContext(QWidget* context)
{
    if (RootView* root = RootView::current())
        return root;
    return context;
}

bool panelChatIsOnScreen(const std::optional<QString>& topLocation, bool hasRouter, bool hasChatService,
                         const std::optional<QString>& composerConversationId)
{
    if (!hasChatService)
        return false;
    if (!hasRouter)
        return true;
    if (!topLocation)
        return false;
    const QString path = QUrl(*topLocation).path();
    if (path == QLatin1String("/chat") || path == QLatin1String("/unified-home"))
        return true;
    const QStringList segments = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (segments.size() == 2 && segments.first() == QLatin1String("conversation")) {
        const QString second = QUrl::fromPercentEncoding(segments.at(1).toUtf8());
        return second == QLatin1String("new") || (composerConversationId && second == *composerConversationId);
    }
    return false;
}

QCoro::Task<bool> deliverPanelInstruction(QString artifactId, std::optional<QStringList> attachedArtifactIds,
                                          QPointer<ChatService> chat, std::function<QString()> fingerprint,
                                          QString instruction, QString sentNote, QPointer<QWidget> context,
                                          std::optional<ToastAction> openAction)
{
    if (!context || !chat)
        co_return false;
    if (chat->isSending() || chat->isStreaming()) {
        handoffStillAnswering(context);
        co_return false;
    }
    bool sent = false;
    try {
        ChatSendOptions options;
        options.activeArtifactId = artifactId;
        options.activeArtifactFingerprint = fingerprint ? std::optional<QString>(fingerprint()) : std::nullopt;
        options.attachedArtifactIds = attachedArtifactIds.value_or(QStringList());
        sent = co_await chat->sendMessage(instruction, options);
    } catch (...) {
        if (context)
            handoffToast(context, ToastVariant::error, QStringLiteral("Couldn't send that"),
                         friendlyErrorMessage(std::current_exception()));
        co_return false;
    }
    if (!context)
        co_return sent;
    if (!sent) {
        handoffToast(context, ToastVariant::error, QStringLiteral("Couldn't send that"), handoffTryLater());
    } else if (openAction) {
        handoffToast(context, ToastVariant::success, QStringLiteral("Sent"), sentNote, openAction, kHandoffSentToastMs);
    } else {
        handoffToast(context, ToastVariant::success, QStringLiteral("Sent"), sentNote);
    }
    co_return sent;
}

QCoro::Task<bool> sendPanelInstruction(PanelInstruction request, QWidget* contextWidget)
{
    QPointer<QWidget> context(contextWidget);
    if (!context)
        co_return false;
    const PanelHandoffHooks hooks = handoffHooks();
    FloatingComposerSession* composer = hooks.composerSession(context);
    if (!composer || !hooks.panelPresent(context)) {
        handoffNoConversation(context);
        co_return false;
    }
    QPointer<FloatingComposerSession> session(composer);
    QPointer<ChatService> visibleChat(composer->chatService());
    if (visibleChat
        && panelChatIsOnScreen(hooks.topLocation(context), hooks.hasRouter(context), true, composer->conversationId())) {
        const bool sent = co_await deliverPanelInstruction(request.artifactId, request.attachedArtifactIds, visibleChat, request.fingerprint,
                                                           request.instruction, request.sentNote, context);
        co_return sent;
    }

    QString fingerprint;
    try {
        fingerprint = request.fingerprint ? request.fingerprint() : QString();
    } catch (...) {
        handoffToast(context, ToastVariant::error, QStringLiteral("Couldn't send that"), handoffTryLater());
        co_return false;
    }
    const std::optional<BoundArtifact> binding = hooks.bindingFor(request.artifactId);
    const bool unsaved = hooks.hasUnsavedWork(request.artifactId);
    const QString offScreen = request.instructionOffScreen.value_or(request.instruction);
    QSet<QString> gone;
    const QString artifactId = request.artifactId;
    const HandoffConversationLookup lookup = [hooks, artifactId]() { return hooks.boundConversations(artifactId); };

    for (int attempt = 0; attempt < kHandoffAttempts; ++attempt) {
        const std::optional<HandoffTarget> target = co_await resolveHandoffTarget(lookup, request.openedFromConversationId, gone);
        if (!context)
            co_return false;
        if (!target) {
            handoffNoConversation(context);
            co_return false;
        }
        const std::optional<QString> conversation = target->conversationId;
        ChatService* composerChat = session ? session->chatService() : nullptr;
        if (composerChat && conversation && composerChat->conversationId() == conversation) {
            const bool sent = co_await deliverPanelInstruction(request.artifactId, request.attachedArtifactIds, QPointer<ChatService>(composerChat),
                                                               [fingerprint] { return fingerprint; }, offScreen, request.sentNote, context,
                                                               handoffOpenAction(context, *conversation));
            co_return sent;
        }
        if (unsaved) {
            handoffToast(context, ToastVariant::warning, QStringLiteral("Save your changes first"),
                         QStringLiteral("Then try again, so I work from what you see."));
            co_return false;
        }

        PanelRun run;
        run.conversationId = conversation;
        run.instruction = offScreen;
        run.activeArtifactId = request.artifactId;
        run.fingerprint = fingerprint;
        run.attachedArtifactIds = request.attachedArtifactIds;
        PanelSendResult result;
        try {
            PanelRunSender sender = hooks.makeSender();
            result = co_await sender.send(run, conversation ? std::nullopt : binding);
        } catch (const PanelSendUncertain&) {
            if (context)
                handoffToast(context, ToastVariant::warning, QStringLiteral("I couldn't confirm that went through"),
                             QStringLiteral("Check your conversations before sending it again."),
                             conversation ? std::optional<ToastAction>(handoffOpenAction(context, *conversation)) : std::nullopt);
            co_return false;
        } catch (const std::exception& error) {
            qCDebug(lcChat).noquote() << QStringLiteral("[PanelChatHandoff] background run failed: ") + QString::fromUtf8(error.what());
            if (context)
                handoffToast(context, ToastVariant::error, QStringLiteral("Couldn't send that"), handoffTryLater());
            co_return false;
        } catch (...) {
            if (context)
                handoffToast(context, ToastVariant::error, QStringLiteral("Couldn't send that"), handoffTryLater());
            co_return false;
        }
        if (!context)
            co_return !result.busy && !result.gone;
        if (result.gone) {
            if (conversation)
                gone.insert(*conversation);
            continue;
        }
        if (result.busy) {
            handoffStillAnswering(context);
            co_return false;
        }
        const QString taken = result.conversationId.value_or(QString());
        if (!conversation && binding && !result.bindFailed)
            hooks.bindToConversation(taken, *binding);
        handoffToast(context, ToastVariant::success, QStringLiteral("Sent"), request.sentNote, handoffOpenAction(context, taken),
                     kHandoffSentToastMs);
        if (result.bindFailed)
            handoffToast(context, ToastVariant::error, QStringLiteral("Couldn't attach the document to this conversation"),
                         QStringLiteral("Open it from your documents to try again."));
        co_return true;
    }
    handoffNoConversation(context);
    co_return false;
}
