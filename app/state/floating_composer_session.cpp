#include "state/floating_composer_session.h"

#include "services/chat/chat_service.h"
#include "services/chat/conversation_side_services.h"
#include "toolkit/frame_scheduler.h"

#include <algorithm>
#include <stdexcept>

namespace {

QString composerTrimmedEnd(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

QString composerTrimmedStart(const QString& text)
{
    qsizetype start = 0;
    while (start < text.size() && text.at(start).isSpace())
        ++start;
    return text.mid(start);
}

} // namespace

QString toWire(ComposerMode mode)
{
    switch (mode) {
    case ComposerMode::you:
        return QStringLiteral("you");
    case ComposerMode::youPlusAiRefine:
        return QStringLiteral("youPlusAiRefine");
    case ComposerMode::aiRegen:
        break;
    }
    return QStringLiteral("aiRegen");
}

template <>
std::optional<ComposerMode> fromWire<ComposerMode>(const QString& wire)
{
    for (ComposerMode mode : { ComposerMode::you, ComposerMode::youPlusAiRefine, ComposerMode::aiRegen }) {
        if (toWire(mode) == wire)
            return mode;
    }
    return std::nullopt;
}

QString label(ComposerMode mode)
{
    switch (mode) {
    case ComposerMode::you:
        return QStringLiteral("You");
    case ComposerMode::youPlusAiRefine:
        return QStringLiteral("You + AI");
    case ComposerMode::aiRegen:
        break;
    }
    return QStringLiteral("AI");
}

ComposerMode ComposerCapabilities::defaultMode() const
{
    if (defaultModeOverride)
        return *defaultModeOverride;
    return !literalBinding || paPending ? ComposerMode::youPlusAiRefine : ComposerMode::you;
}

QList<ComposerModeOption> ComposerCapabilities::modes() const
{
    if (modesOverride)
        return *modesOverride;
    if (!literalBinding)
        return {};
    return { { ComposerMode::you, label(ComposerMode::you) },
             { ComposerMode::youPlusAiRefine, label(ComposerMode::youPlusAiRefine) },
             { ComposerMode::aiRegen, label(ComposerMode::aiRegen) } };
}

bool ComposerCapabilities::offers(ComposerMode mode) const
{
    const auto options = modes();
    return std::any_of(options.begin(), options.end(), [mode](const ComposerModeOption& o) { return o.mode == mode; });
}

std::shared_ptr<const ComposerCapabilities> ComposerCapabilities::aiOnly()
{
    static const auto instance = std::make_shared<const ComposerCapabilities>();
    return instance;
}

ComposerCapabilitiesPtr pendingActionDraftCapabilities(const QJsonObject& row, bool cardBodyEditable,
                                                        std::function<void(ComposerMode)> onModeChanged,
                                                        std::function<void(const QString&)> onSend,
                                                        const QString& pendingActionId, const QString& platformName)
{
    const QString actionType = row.value(QStringLiteral("actionType")).toString().toUpper();
    const QJsonObject payload = row.value(QStringLiteral("payload")).toObject();
    QString bindingLabel;
    QString addressee;
    if (actionType == QLatin1String("DM_REPLY")) {
        bindingLabel = platformName;
        addressee = payload.value(QStringLiteral("contactDisplay")).toString();
        if (addressee.isEmpty())
            addressee = QStringLiteral("this contact");
    } else {
        QString platform = payload.value(QStringLiteral("platform")).toString();
        if (platform.isEmpty())
            platform = row.value(QStringLiteral("platform")).toString();
        bindingLabel = platform.isEmpty() ? QStringLiteral("this platform") : platform.left(1).toUpper() + platform.mid(1).toLower();
        addressee = payload.value(QStringLiteral("commentAuthorName")).toString();
        if (addressee.isEmpty())
            addressee = QStringLiteral("this commenter");
    }
    auto capabilities = std::make_shared<ComposerCapabilities>();
    capabilities->literalBinding = LiteralSendBinding::pageOwned(bindingLabel, addressee, pendingActionId);
    if (cardBodyEditable)
        capabilities->modesOverride = QList<ComposerModeOption> {
            { ComposerMode::youPlusAiRefine, label(ComposerMode::youPlusAiRefine) },
            { ComposerMode::aiRegen, label(ComposerMode::aiRegen) },
        };
    capabilities->paPending = true;
    capabilities->youModeHint = QStringLiteral("Edit the draft above, or type your own version here…");
    capabilities->youDisclaimer = QStringLiteral("This updates the draft above. Nothing sends until you tap Approve.");
    capabilities->onSend = std::move(onSend);
    capabilities->onModeChanged = std::move(onModeChanged);
    return capabilities;
}

FloatingComposerSession::FloatingComposerSession(QObject* parent)
    : ChangeNotifier(parent)
    , capabilities_(ComposerCapabilities::aiOnly())
{
}

FloatingComposerSession::~FloatingComposerSession() { dispose(); }

void FloatingComposerSession::dispose() { disposed_ = true; }

void FloatingComposerSession::notifySafely()
{
    if (disposed_)
        return;
    if (!FrameScheduler::isBuilding()) {
        notifyListeners();
        return;
    }
    if (notificationScheduled_)
        return;
    notificationScheduled_ = true;
    FrameScheduler::afterFrame(this, [this] {
        notificationScheduled_ = false;
        if (!disposed_)
            notifyListeners();
    });
}

FloatingComposerSession::TargetDraft& FloatingComposerSession::draftRef(const QString& targetKey)
{
    return drafts_[targetKey];
}

const FloatingComposerSession::TargetDraft* FloatingComposerSession::findDraft(const QString& targetKey) const
{
    const auto it = drafts_.constFind(targetKey);
    return it == drafts_.constEnd() ? nullptr : &it.value();
}

void FloatingComposerSession::compact(const QString& targetKey)
{
    const auto it = drafts_.find(targetKey);
    if (it != drafts_.end() && it->isEmpty())
        drafts_.erase(it);
}

QString FloatingComposerSession::draftFor(const QString& targetKey) const
{
    const TargetDraft* draft = findDraft(targetKey);
    return draft ? draft->text : QString();
}

void FloatingComposerSession::setDraftFor(const QString& targetKey, const QString& text)
{
    TargetDraft& draft = draftRef(targetKey);
    if (draft.text == text) {
        compact(targetKey);
        return;
    }
    draft.text = text;
    if (draft.uncertainText && !text.startsWith(composerTrimmedEnd(*draft.uncertainText)))
        draft.uncertainText.reset();
    compact(targetKey);
    notifySafely();
}

void FloatingComposerSession::activateTarget(const QString& targetKey)
{
    if (targetKey == activeTarget_)
        return;
    activeTarget_ = targetKey;
    notifySafely();
}

void FloatingComposerSession::focus(std::optional<QString> seed)
{
    if (seed)
        setDraft(*seed);
    focusRequests_.setValue(focusRequests_.value() + 1);
}

QList<Attachment> FloatingComposerSession::stagedFor(const QString& targetKey) const
{
    const TargetDraft* draft = findDraft(targetKey);
    return draft ? draft->staged : QList<Attachment>();
}

void FloatingComposerSession::setStagedFor(const QString& targetKey, const QList<Attachment>& attachments)
{
    draftRef(targetKey).staged = attachments;
    compact(targetKey);
}

void FloatingComposerSession::updateStagedAttachment(const QString& attachmentId, const Attachment& attachment)
{
    bool replaced = false;
    for (TargetDraft& draft : drafts_) {
        // The first entry with this id only (lists handed out earlier are implicitly shared copies).
        const auto it = std::find_if(draft.staged.cbegin(), draft.staged.cend(),
                                     [&attachmentId](const Attachment& staged) { return staged.id == attachmentId; });
        if (it == draft.staged.cend())
            continue;
        draft.staged[it - draft.staged.cbegin()] = attachment;
        replaced = true;
    }
    if (replaced)
        notifySafely();
}

std::optional<QString> FloatingComposerSession::uncertainTextFor(const QString& targetKey) const
{
    const TargetDraft* draft = findDraft(targetKey);
    return draft ? draft->uncertainText : std::nullopt;
}

bool FloatingComposerSession::isBusyFor(const QString& targetKey) const
{
    const TargetDraft* draft = findDraft(targetKey);
    return draft && draft->sending;
}

bool FloatingComposerSession::holdsSentWords(const QString& targetKey) const
{
    const TargetDraft* draft = findDraft(targetKey);
    if (!draft)
        return false;
    const std::optional<QString> words = draft->sentText ? draft->sentText : draft->uncertainText;
    return words && !words->isEmpty() && draft->text.startsWith(composerTrimmedEnd(*words));
}

void FloatingComposerSession::beginSend(const QString& targetKey, const QStringList& attachmentIds)
{
    TargetDraft& draft = draftRef(targetKey);
    draft.sending = true;
    draft.sentText = draft.text;
    draft.sentAttachmentIds = attachmentIds;
    notifySafely();
}

void FloatingComposerSession::completeSend(const QString& targetKey)
{
    const auto found = drafts_.find(targetKey);
    if (found == drafts_.end())
        return;
    TargetDraft& draft = found.value();
    if (draft.sentText) {
        const QString sent = *draft.sentText;
        const QString sentCore = composerTrimmedEnd(sent);
        if (draft.text == sent || draft.text == sentCore) {
            draft.text.clear();
        } else if (draft.text.startsWith(sentCore) && draft.text.size() > sentCore.size()
                   && (draft.text.at(sentCore.size()) == QLatin1Char(' ') || draft.text.at(sentCore.size()) == QLatin1Char('\n'))) {
            draft.text = composerTrimmedStart(draft.text.mid(sentCore.size()));
        }
        const QStringList sentIds = draft.sentAttachmentIds;
        draft.staged.removeIf([&sentIds](const Attachment& a) { return sentIds.contains(a.id); });
        draft.uncertainText.reset();
    }
    draft.sending = false;
    draft.sentText.reset();
    draft.sentAttachmentIds.clear();
    compact(targetKey);
    notifySafely();
}

void FloatingComposerSession::failSend(const QString& targetKey, bool uncertain)
{
    const auto found = drafts_.find(targetKey);
    if (found == drafts_.end())
        return;
    TargetDraft& draft = found.value();
    if (uncertain)
        draft.uncertainText = draft.sentText ? draft.sentText : std::optional<QString>(draft.text);
    draft.sending = false;
    draft.sentText.reset();
    draft.sentAttachmentIds.clear();
    notifySafely();
}

void FloatingComposerSession::beginDispatch(const QString& targetKey)
{
    TargetDraft& draft = draftRef(targetKey);
    if (draft.sending)
        return;
    draft.sending = true;
    notifySafely();
}

void FloatingComposerSession::settleDispatch(const QString& targetKey)
{
    const auto it = drafts_.find(targetKey);
    if (it == drafts_.end() || !it->sending)
        return;
    it->sending = false;
    it->sentText.reset();
    it->sentAttachmentIds.clear();
    compact(targetKey);
    notifySafely();
}

std::optional<QString> FloatingComposerSession::bindingKey() const
{
    if (capabilities_ && capabilities_->literalBinding)
        return capabilities_->literalBinding->targetKey();
    return std::nullopt;
}

ComposerMode FloatingComposerSession::resolvedMode() const
{
    const ComposerCapabilities& caps = *capabilities_;
    if (caps.literalBinding) {
        const QString key = caps.literalBinding->targetKey();
        const auto chosen = chosenModes_.constFind(key);
        if (chosen != chosenModes_.constEnd() && caps.offers(*chosen))
            return *chosen;
        if (activePaId_ || (!pendingActionsSynced_ && !draftFor(key).isEmpty()))
            return ComposerMode::youPlusAiRefine;
    }
    return caps.defaultMode();
}

void FloatingComposerSession::declareCapabilities(ComposerCapabilitiesPtr capabilities, const std::optional<QString>& route)
{
    if (!capabilities)
        capabilities = ComposerCapabilities::aiOnly();
    if (capabilities == capabilities_) {
        if (route == declaredRoute_)
            return;
        declaredRoute_ = route;
        notifySafely();
        return;
    }
    const std::optional<QString> previousKey = bindingKey();
    const bool sameTarget = capabilities->literalBinding && previousKey && capabilities->literalBinding->targetKey() == *previousKey;
    capabilities_ = std::move(capabilities);
    declaredRoute_ = route;
    pendingActionsSynced_ = false;
    if (!sameTarget)
        askOrlo_ = false;
    mode_ = resolvedMode();
    notifySafely();
}

void FloatingComposerSession::setMode(ComposerMode mode)
{
    if (mode == mode_)
        return;
    if (!capabilities_->literalBinding) {
        if (mode == ComposerMode::you)
            throw std::logic_error("Cannot switch to You mode without a LiteralSendBinding");
        if (mode == ComposerMode::aiRegen)
            throw std::logic_error("Cannot switch to AI Regen mode without a reply binding");
    }
    mode_ = mode;
    if (const auto key = bindingKey(); key && mode != ComposerMode::aiRegen)
        chosenModes_.insert(*key, mode);
    notifySafely();
}

void FloatingComposerSession::revertModeFor(const QString& targetKey, ComposerMode mode)
{
    if (mode != ComposerMode::aiRegen)
        chosenModes_.insert(targetKey, mode);
    if (bindingKey() == targetKey && mode != mode_) {
        mode_ = mode;
        notifySafely();
    }
}

void FloatingComposerSession::resetCapabilitiesState()
{
    capabilities_ = ComposerCapabilities::aiOnly();
    declaredRoute_.reset();
    pendingActionsSynced_ = false;
    askOrlo_ = false;
    mode_ = ComposerMode::youPlusAiRefine;
    activePaId_.reset();
    pendingActions_ = nullptr;
}

void FloatingComposerSession::resetCapabilities()
{
    if (capabilities_ == ComposerCapabilities::aiOnly() && !activePaId_ && !pendingActions_)
        return;
    resetCapabilitiesState();
    notifySafely();
}

void FloatingComposerSession::setAskOrlo(bool value)
{
    if (value == askOrlo_)
        return;
    askOrlo_ = value;
    notifySafely();
}

void FloatingComposerSession::bindActivePa(const std::optional<QString>& pendingActionId)
{
    if (pendingActionId == activePaId_ && pendingActionsSynced_)
        return;
    activePaId_ = pendingActionId;
    pendingActionsSynced_ = true;
    mode_ = resolvedMode();
    notifySafely();
}

bool FloatingComposerSession::syncActivePaFrom(PendingActionsForThreadService* service, const ComposerCapabilitiesPtr& capabilities)
{
    if (capabilities != capabilities_ || !service || !service->isLoaded())
        return false;
    std::optional<QString> id;
    for (const PendingActionSnapshot& item : service->items()) {
        if (item.status == QLatin1String("PENDING")) {
            id = item.id;
            break;
        }
    }
    bindActivePa(id);
    return true;
}

void FloatingComposerSession::bindPendingActionsService(PendingActionsForThreadService* service)
{
    if (service == pendingActions_)
        return;
    pendingActions_ = service;
    notifySafely();
}

void FloatingComposerSession::attach(ChatService* chat, const std::optional<QString>& conversationId, LibraryPicker picker,
                                     const std::optional<QString>& route)
{
    if (chatIdentity_ == chat && chat_ == chat && conversationId_ == conversationId && picker_ == picker && ownerRoute_ == route)
        return;
    chat_ = chat;
    chatIdentity_ = chat;
    conversationId_ = conversationId;
    picker_ = std::move(picker);
    ownerRoute_ = route;
    notifySafely();
}

void FloatingComposerSession::detach(const void* owner)
{
    if (owner && owner == chatIdentity_) {
        chat_ = nullptr;
        chatIdentity_ = nullptr;
        conversationId_.reset();
        picker_.reset();
        ownerRoute_.reset();
        notifySafely();
        return;
    }
    if (owner && owner == capabilities_.get() && capabilities_ != ComposerCapabilities::aiOnly()) {
        if (const auto key = bindingKey())
            chosenModes_.remove(*key);
        resetCapabilitiesState();
        notifySafely();
    }
}

ChatService* FloatingComposerSession::chatService() const { return chat_; }
