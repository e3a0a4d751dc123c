// The shared state of the floating composer: a draft per send target, the active target, the chat
// surface it is bound to, and what the page on top declared about sending (ComposerCapabilities).
// One session lives at the application root (a root model of AppScope, made afresh on a tree restart);
// notifications that fall inside a frame being built are sent once after it.
//
// Target keys: the literal binding's targetKey() when the page declared one, else "chat:<conversation
// id>" for a bound chat with a conversation, else "orlo". A draft that holds nothing (no text, nothing
// staged, no uncertain words, not busy) is dropped; a missing draft reads as an empty one, and every
// operation on it is a quiet no-op.
//
// Sends: beginSend records the words and attachments that go out. completeSend clears what was sent
// and keeps what the user typed meanwhile: a draft equal to the sent text (with or without its trailing
// white space) empties; one that continues after a space or line feed keeps only the later words; an
// edited draft, or one continuing the last word, stays as it is. The sent attachments leave the staged
// list. failSend(mayHaveSent) keeps the words as uncertain: the host refuses to send them again while
// the draft still starts with them (holdsSentWords); editing them away or a later success clears them.
// beginDispatch / settleDispatch mark a target busy around mode switches and draft requests.
//
// Modes: you and aiRegen need a literal binding (setMode throws std::logic_error otherwise, a
// programming fault: the host only offers listed modes). The chosen mode is remembered per binding
// target, aiRegen never. The pending-action binding (syncActivePaFrom) binds the first PENDING reply
// draft of the open thread, only for the capabilities object that is still current.
// Which routes show the composer: config/floating_composer_route_policy.h; its measured height:
// FloatingComposerMetrics. Tests: tests/composer/floating_composer_test.cpp.
#pragma once

#include "models/attachment.h"
#include "models/literal_send_binding.h"
#include "services/chat/conversation_side_services.h"
#include "models/wire_enum.h"
#include "toolkit/change_notifier.h"
#include "toolkit/value_notifier.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class ChatService;


enum class ComposerMode { you, youPlusAiRefine, aiRegen };
QString toWire(ComposerMode mode);
template <>
std::optional<ComposerMode> fromWire<ComposerMode>(const QString& wire);
QString label(ComposerMode mode); // "You", "You + AI", "AI"

struct ComposerModeOption {
    ComposerMode mode;
    QString label;
};

// What a page declares about sending. Immutable; compared by identity (hold it in a shared pointer).
struct ComposerCapabilities {
    std::optional<LiteralSendBinding> literalBinding;
    std::optional<ComposerMode> defaultModeOverride;
    std::optional<QList<ComposerModeOption>> modesOverride;
    bool paPending = false;
    std::optional<QString> youModeHint;
    std::optional<QString> aiModeHint;
    std::optional<QString> youDisclaimer;
    std::optional<QString> aiDisclaimer;
    std::function<void(const QString&)> onSend;
    std::function<void(ComposerMode)> onModeChanged;
    QJsonObject reference;
    std::optional<QString> sendOffReason;
    bool showAddressee = true;

    // youPlusAiRefine without a binding or while a pending action is edited; you otherwise.
    ComposerMode defaultMode() const;
    // None without a binding; otherwise "You", "You + AI", "AI".
    QList<ComposerModeOption> modes() const;
    bool offers(ComposerMode mode) const;

    static std::shared_ptr<const ComposerCapabilities> aiOnly();
};
using ComposerCapabilitiesPtr = std::shared_ptr<const ComposerCapabilities>;

// The capabilities of a page that edits a pending action's drafted reply.
ComposerCapabilitiesPtr pendingActionDraftCapabilities(const QJsonObject& row, bool cardBodyEditable,
                                                        std::function<void(ComposerMode)> onModeChanged,
                                                        std::function<void(const QString&)> onSend,
                                                        const QString& pendingActionId, const QString& platformName);

class FloatingComposerSession : public ChangeNotifier {
    Q_OBJECT
public:
    static constexpr const char* kOrloTarget = "orlo";

    struct TargetDraft {
        QString text;
        QList<Attachment> staged;
        std::optional<QString> uncertainText;
        bool sending = false;
        std::optional<QString> sentText;
        QStringList sentAttachmentIds;
        bool isEmpty() const { return text.isEmpty() && staged.isEmpty() && !uncertainText && !sending; }
    };

    explicit FloatingComposerSession(QObject* parent = nullptr);
    ~FloatingComposerSession() override;
    void dispose();

    // Drafts and focus.
    QString activeTargetKey() const { return activeTarget_; }
    QString draft() const { return draftFor(activeTarget_); }
    QString draftFor(const QString& targetKey) const;
    void setDraft(const QString& text) { setDraftFor(activeTarget_, text); }
    void setDraftFor(const QString& targetKey, const QString& text);
    void clearDraft() { setDraftFor(activeTarget_, QString()); }
    void activateTarget(const QString& targetKey);
    void focus(std::optional<QString> seed = std::nullopt);
    ValueNotifier<int>& focusRequests() { return focusRequests_; }
    QList<Attachment> stagedFor(const QString& targetKey) const;
    void setStagedFor(const QString& targetKey, const QList<Attachment>& attachments);
    void updateStagedAttachment(const QString& attachmentId, const Attachment& attachment);
    std::optional<QString> uncertainTextFor(const QString& targetKey) const;
    bool isBusyFor(const QString& targetKey) const;
    bool holdsSentWords(const QString& targetKey) const;
    void beginSend(const QString& targetKey, const QStringList& attachmentIds);
    void completeSend(const QString& targetKey);
    void failSend(const QString& targetKey, bool uncertain);
    void beginDispatch(const QString& targetKey);
    void settleDispatch(const QString& targetKey);

    // Capabilities and modes.
    ComposerCapabilitiesPtr capabilities() const { return capabilities_; }
    std::optional<QString> declaredRoute() const { return declaredRoute_; }
    ComposerMode mode() const { return mode_; }
    bool askOrlo() const { return askOrlo_; }
    void declareCapabilities(ComposerCapabilitiesPtr capabilities, const std::optional<QString>& route);
    void forgetChosenMode(const QString& targetKey) { chosenModes_.remove(targetKey); }
    // Throws std::logic_error for you / aiRegen without a literal binding.
    void setMode(ComposerMode mode);
    void revertModeFor(const QString& targetKey, ComposerMode mode);
    void resetCapabilities();
    void setAskOrlo(bool value);
    std::optional<QString> activePendingActionId() const { return activePaId_; }
    void bindActivePa(const std::optional<QString>& pendingActionId);
    bool syncActivePaFrom(PendingActionsForThreadService* service, const ComposerCapabilitiesPtr& capabilities);
    void bindPendingActionsService(PendingActionsForThreadService* service);
    PendingActionsForThreadService* pendingActionsService() const { return pendingActions_; }

    // Binding a chat surface.
    using LibraryPicker = std::shared_ptr<std::function<void()>>;
    void attach(ChatService* chat, const std::optional<QString>& conversationId = std::nullopt,
                LibraryPicker picker = nullptr, const std::optional<QString>& route = std::nullopt);
    // A chat service or a capabilities object (by identity); anything else is ignored.
    void detach(const void* owner);
    ChatService* chatService() const;
    std::optional<QString> conversationId() const { return conversationId_; }
    LibraryPicker libraryPicker() const { return picker_; }
    std::optional<QString> ownerRoute() const { return ownerRoute_; }

private:
    TargetDraft& draftRef(const QString& targetKey);
    const TargetDraft* findDraft(const QString& targetKey) const;
    void compact(const QString& targetKey);
    ComposerMode resolvedMode() const;
    void resetCapabilitiesState();
    void notifySafely();
    std::optional<QString> bindingKey() const;

    QHash<QString, TargetDraft> drafts_;
    QString activeTarget_ = QLatin1String(kOrloTarget);
    QPointer<ChatService> chat_;
    const void* chatIdentity_ = nullptr;
    std::optional<QString> conversationId_;
    LibraryPicker picker_;
    std::optional<QString> ownerRoute_;
    ComposerCapabilitiesPtr capabilities_;
    std::optional<QString> declaredRoute_;
    ComposerMode mode_ = ComposerMode::youPlusAiRefine;
    QHash<QString, ComposerMode> chosenModes_;
    bool pendingActionsSynced_ = false;
    std::optional<QString> activePaId_;
    QPointer<PendingActionsForThreadService> pendingActions_;
    bool askOrlo_ = false;
    bool disposed_ = false;
    bool notificationScheduled_ = false;
    ValueNotifier<int> focusRequests_ { 0 };
};
