// What the transcript's artifact views ask of the artifact side panel's controller, beside the shell's
// `ArtifactPanelHooks`: whether the panel is shown and which artifact it holds (for a card's selection),
// the conversation it works for, renewing signed download links and opening a bound artifact. The panel's
// owner puts its controller's functions in place and calls `notifyChanged()` on every change of the
// panel; until then every call has a plain default and none is an error.
//
// Defaults (`ArtifactPanelCalls::reset()`): not shown, nothing open, no conversation; `withFreshUrl` gives the
// artifact back unchanged; `refreshSignedUrl` gives nothing; `openFromBoundArtifact` shows an image in the
// full-window viewer and hands any other download link to the external opener (http, https and mailto
// only); `refreshVendorLink` is `refreshArtifactVendorLink` (GET of the refresh address on the API host, "url" of the
// answer's data, nothing on any failure, no toast).
//
// A chat body's steps (binding the panel to its conversation, hydrating bindings, loading indicators)
// are empty until the panel is built; `chatBodyKnown()` is false until then and a chat body reads the
// panel only when it is true. `pickDocument` opens the library's document picker (`DocumentPickerSheet`,
// by default) and gives the picked document (none when the user closed it); `openFromUrl` throws on
// failure.
//
// The conversation-artifacts refresh counter (`conversationArtifactsRefresh()`): whoever changes a conversation's
// bound files calls `bumpConversationArtifactsRefresh(id)` (none: every conversation); views that list a
// conversation's files reload on each tick for their conversation or for none.
//
// Bindings: `boundFor(conversationId)` lists the artifacts bound to a conversation and
// `unbindFromConversation(conversationId, artifactId)` detaches one; the panel calls `notifyChanged()` whenever
// bindings change. Until the panel fills them, `boundFor` gives the bindings the server lists for the
// conversation (`ConversationArtifactService::list`, asked for on the first call and again on every refresh
// tick for it; none until the answer comes, then a `notifyChanged()`), and `unbindFromConversation` drops the
// binding there at once, asks the server to drop it (`unbindConversationArtifact`) and then bumps the refresh
// counter for the conversation.
//
// Tests: `tests/chat_artifacts/` (the default vendor link refresh against the stand-in service),
// `tests/conversation_refs/` (the refresh ticks).
#pragma once

#include "models/bound_artifact.h"
#include "toolkit/change_notifier.h"
#include "toolkit/value_notifier.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

// The artifact open in the panel, as far as a chat body needs it.
struct ChatPanelOpenArtifact {
    std::optional<QString> backendArtifactId;
    QString format;                         // "markdown", "csv", ...
    bool hasUnsavedChanges = false;         // an editable buffer with unsaved changes
    std::optional<QString> contentFingerprint;
};

// One tick of the conversation-artifacts refresh counter: the count so far and the conversation whose files
// changed last (none: any).
struct ConversationArtifactsTick {
    int count = 0;
    std::optional<QString> conversationId;
    friend bool operator==(const ConversationArtifactsTick&, const ConversationArtifactsTick&) = default;
};

struct ArtifactPanelCalls {
    using Conversation = std::optional<QString>;

    std::function<bool()> isShown;
    // The `backendArtifactId` of the artifact open in the panel, if any.
    std::function<std::optional<QString>()> openBackendArtifactId;
    // The conversation the panel works for, if any.
    std::function<Conversation()> conversationId;
    // A copy with a fresh link (or the artifact unchanged); nothing when a newer request or opening
    // started in the meantime.
    std::function<QCoro::Task<std::optional<BoundArtifact>>(BoundArtifact artifact, Conversation conversation)> withFreshUrl;
    // A fresh signed download link for the artifact id; nothing when there is none.
    std::function<QCoro::Task<std::optional<QString>>(QString artifactId, Conversation conversation)> refreshSignedUrl;
    std::function<QCoro::Task<>(QWidget* context, BoundArtifact artifact, Conversation openedFromConversationId)>
        openFromBoundArtifact;
    // The fresh link behind an artifact's `refreshUrl`; nothing on any failure.
    std::function<QCoro::Task<std::optional<QString>>(QString refreshUrl)> refreshVendorLink;

    // A chat body's steps; empty until the panel is built.
    std::function<void(const std::optional<QString>& conversationId)> setActiveConversation;
    std::function<void(const QString& conversationId, const QList<BoundArtifact>& artifacts)> hydrateBindings;
    std::function<void(const QString& fileName)> beginLoading;
    std::function<void(const QString& message)> cancelLoading;
    std::function<void(const BoundArtifact& artifact, const QString& conversationId)> noteIncomingImageArtifact;
    std::function<void(const QString& conversationId, const BoundArtifact& document)> bindToConversation;
    std::function<QCoro::Task<>(QString url, QString fileName, std::optional<QString> formatHint,
                                std::optional<QString> backendArtifactId, std::optional<QString> conversationId)> openFromUrl;
    std::function<std::optional<ChatPanelOpenArtifact>()> openArtifact;
    // Shows or hides the panel without closing what it holds; empty until the panel is built.
    std::function<void(bool visible)> setVisibility;
    // As openFromUrl, with the address the panel saves the user's edits to (none: read-only). Empty until
    // the panel is built; callers then open through openFromUrl.
    std::function<QCoro::Task<>(QString url, QString title, std::optional<QString> saveAddress, std::optional<QString> formatHint,
                                std::optional<QString> backendArtifactId, std::optional<QString> conversationId)> openFromUrlWithSave;
    std::function<int()> loadGeneration;
    std::function<QCoro::Task<std::optional<BoundArtifact>>(QWidget* context)> pickDocument;
    // Opens a broadcast batch's review grid under `title`; the grid answers the batch's interrupt itself.
    // Until the panel fills it in, the call is only logged.
    std::function<void(const QString& conversationId, const QString& interruptId, const QString& sagaId,
                       const QString& title)> openSagaReview;
    // The artifacts bound to a conversation, and detaching one of them.
    std::function<QList<BoundArtifact>(const QString& conversationId)> boundFor;
    std::function<void(const QString& conversationId, const QString& artifactId)> unbindFromConversation;
    bool chatBodyKnown() const { return bool(setActiveConversation); }

    static ArtifactPanelCalls& instance();
    // Puts every default back.
    static void reset();
    // Emits `changed()` when the panel's shown state or open artifact changed; views that follow the
    // panel listen to it.
    static ChangeNotifier& changes();
    static void notifyChanged() { changes().notifyListeners(); }

    // The refresh counter; every bump notifies.
    static ValueNotifier<ConversationArtifactsTick>& conversationArtifactsRefresh();
    // Remembers `conversationId` and adds one to the counter.
    static void bumpConversationArtifactsRefresh(std::optional<QString> conversationId);
};

// ArtifactIO::refreshVendorLink: GET of `refreshUrl` (a path or an address of the API host only; no error
// toast): the non-empty text "url" of the answer's data; nothing on any failure (logged).
QCoro::Task<std::optional<QString>> refreshArtifactVendorLink(QString refreshUrl);

// ArtifactIO::unbindArtifact: DELETE /conversations/<conversationId>/artifacts/<artifactId> (no error toast); a
// failure is only logged ("[ArtifactIO] unbindArtifact failed (non-fatal): ...").
QCoro::Task<> unbindConversationArtifact(QString conversationId, QString artifactId);
