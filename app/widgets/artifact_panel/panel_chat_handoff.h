// Hands one plain-language instruction from the artifact panel or a studio editor (publish, convert,
// render a video...) to the assistant, and reports the outcome as one toast.
//
// Where it goes, in this order: the chat on screen (the floating composer's chat service while the top
// route is "/chat", "/unified-home", "/conversation/new" or the page of the composer's own
// conversation); the composer's conversation when it is the resolved target; otherwise a background run
// (`PanelRunSender`) into the conversation the document was opened from, the first conversation it is
// bound to, or a new one (`resolveHandoffTarget`). A conversation found gone is skipped and the next
// target tried (at most 4 attempts). Unsaved edits in the panel block the background run only ("Save
// your changes first"); a conversation still answering gets "Still finishing the last reply". A new
// conversation gets the document bound to it. Every outcome is one toast and a result; nothing is
// thrown to the caller.
//
// The reads of the app (composer session, panel, bound conversations, router, sender) go through
// `PanelHandoffHooks`, whose defaults read the application scope, the artifact panel controller, the
// router and the back end; tests replace single members.
//
// Tests: `tests/panel_handoff/`.
#pragma once

#include "services/panel_handoff_target.h"
#include "services/panel_run_sender.h"
#include "theme/toast.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <functional>
#include <optional>

class ChatService;
class FloatingComposerSession;
class QWidget;

// One instruction to hand over.
struct PanelInstruction {
    QString artifactId;
    std::function<QString()> fingerprint; // read once; may throw
    QString instruction;
    std::optional<QString> openedFromConversationId;
    QString sentNote; // the message of the "Sent" toast
    std::optional<QStringList> attachedArtifactIds;
    std::optional<QString> instructionOffScreen; // the fuller wording when the chat is not seen
};

// The app as the hand-off sees it. Empty members take the defaults.
struct PanelHandoffHooks {
    // The floating composer session of `context`'s application scope.
    std::function<FloatingComposerSession*(QWidget* context)> composerSession;
    // Whether the artifact panel's controller exists.
    std::function<bool(QWidget* context)> panelPresent;
    // The panel holds this artifact with unsaved edits.
    std::function<bool(const QString& artifactId)> hasUnsavedWork;
    // The binding of the artifact open in the panel when it is this one.
    std::function<std::optional<BoundArtifact>(const QString& artifactId)> bindingFor;
    // Binds the document to a conversation in the panel (no write-through).
    std::function<void(const QString& conversationId, const BoundArtifact& artifact)> bindToConversation;
    // The conversations the artifact is bound to (throws on failure).
    std::function<QCoro::Task<QStringList>(QString artifactId)> boundConversations;
    // The location on top of the router of `context`; none without a page. `hasRouter` false: no router.
    std::function<bool(QWidget* context)> hasRouter;
    std::function<std::optional<QString>(QWidget* context)> topLocation;
    // A sender for one send.
    std::function<PanelRunSender()> makeSender;
    // Opens a location from a toast action.
    std::function<void(QWidget* context, const QString& location)> navigate;

    static PanelHandoffHooks& instance();
    static void reset();
};

// The root navigator's context when there is one, else `context`. Actions report through it so their
// toasts outlive the panel.
QWidget* panelReportContext(QWidget* context);

// True when the instruction was handed over.
QCoro::Task<bool> sendPanelInstruction(PanelInstruction request, QWidget* context);

// Sends into a chat service the user can see; `openAction` (when given) rides on the "Sent" toast.
QCoro::Task<bool> deliverPanelInstruction(QString artifactId, std::optional<QStringList> attachedArtifactIds,
                                          QPointer<ChatService> chat, std::function<QString()> fingerprint,
                                          QString instruction, QString sentNote, QPointer<QWidget> context,
                                          std::optional<ToastAction> openAction = std::nullopt);

// Whether the floating composer's chat is on screen for the router's top location.
bool panelChatIsOnScreen(const std::optional<QString>& topLocation, bool hasRouter, bool hasChatService,
                         const std::optional<QString>& composerConversationId);
