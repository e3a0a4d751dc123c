// What a chat body asks of the artifact side panel, filled in where the panel is built (beside
// `ArtifactPanelHooks`, which the shell uses). Every member may be left empty: the chat body then skips
// that step; `known()` is false until the panel has been wired, and a chat body reads the panel only then.
// `pickDocument` opens the library's document picker and gives the picked document (none when the user
// closed it); `openFromUrl` throws on failure.
#pragma once

#include "models/bound_artifact.h"

#include <QList>
#include <QString>

#include <QCoroTask>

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

struct ChatArtifactPanelCalls {
    std::function<void(const std::optional<QString>& conversationId)> setActiveConversation;
    std::function<std::optional<QString>()> activeConversationId;
    std::function<void(const QString& conversationId, const QList<BoundArtifact>& artifacts)> hydrateBindings;
    std::function<void(const BoundArtifact& artifact, const std::optional<QString>& openedFromConversationId)> openFromBoundArtifact;
    std::function<void(const QString& fileName)> beginLoading;
    std::function<void(const QString& message)> cancelLoading;
    std::function<void(const BoundArtifact& artifact, const QString& conversationId)> noteIncomingImageArtifact;
    std::function<void(const QString& conversationId)> bumpConversationArtifactsRefresh;
    std::function<void(const QString& conversationId, const BoundArtifact& document)> bindToConversation;
    std::function<QCoro::Task<>(QString url, QString fileName, std::optional<QString> formatHint,
                                std::optional<QString> backendArtifactId, std::optional<QString> conversationId)> openFromUrl;
    std::function<bool()> isShown;
    std::function<std::optional<ChatPanelOpenArtifact>()> openArtifact;
    std::function<int()> loadGeneration;
    std::function<QCoro::Task<std::optional<BoundArtifact>>(QWidget* context)> pickDocument;

    bool known() const { return bool(setActiveConversation); }
    static ChatArtifactPanelCalls& instance();
};
