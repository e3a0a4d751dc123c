// What the transcript's artifact views ask of the artifact side panel's controller, beside the shell's
// `ArtifactPanelHooks`: whether the panel is shown and which artifact it holds (for a card's selection),
// the conversation it works for, renewing signed download links and opening a bound artifact. The panel's
// owner puts its controller's functions in place and calls `notifyChanged()` on every change of the
// panel; until then every call has a plain default and none is an error.
//
// Defaults (`ArtifactPanelCalls::reset()`): not shown, nothing open, no conversation; `withFreshUrl` gives the
// artifact back unchanged; `refreshSignedUrl` gives nothing; `openFromBoundArtifact` shows an image in the
// full-window viewer and hands any other download link to the external opener (http, https and mailto
// only); `refreshVendorLink` is `refreshArtifactVendorLink` (GET of the refresh address, "url" of the answer's
// data, nothing on any failure, no toast).
//
// Tests: `tests/chat_artifacts/` (the default vendor link refresh against the stand-in service).
#pragma once

#include "models/bound_artifact.h"
#include "toolkit/change_notifier.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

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

    static ArtifactPanelCalls& instance();
    // Puts every default back.
    static void reset();
    // Emits `changed()` when the panel's shown state or open artifact changed; views that follow the
    // panel listen to it.
    static ChangeNotifier& changes();
    static void notifyChanged() { changes().notifyListeners(); }
};

// GET of `refreshUrl` through the application's HTTP client (no error toast): the non-empty text "url" of
// the answer's data; nothing on any failure (logged).
QCoro::Task<std::optional<QString>> refreshArtifactVendorLink(QString refreshUrl);
