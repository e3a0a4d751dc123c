// The conversation side of the panel controller: bindings per conversation, newer derived versions of a
// picture or video, and the renewal of expired signed links.
#include "services/artifact_panel/artifact_panel_controller.h"

#include "services/artifact_panel/artifact_io.h"
#include "services/artifact_panel/read_only_artifacts.h"
#include "services/chat/conversation_side_services.h"
#include "toolkit/error_hooks.h"
#include "toolkit/log_categories.h"

#include <QDebug>
#include <QSet>

namespace {

bool artifactBindingsHas(const QList<BoundArtifact>& list, const QString& artifactId)
{
    return std::any_of(list.begin(), list.end(), [&](const BoundArtifact& bound) { return bound.artifactId == artifactId; });
}

qsizetype artifactBindingsIndex(const QList<BoundArtifact>& list, const QString& artifactId)
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.at(i).artifactId == artifactId)
            return i;
    }
    return -1;
}

void artifactBindingsAddUrl(QSet<QString>& urls, const std::optional<QString>& url)
{
    if (url && !url->isEmpty())
        urls.insert(*url);
}

} // namespace

void ArtifactPanelController::bindToConversation(const QString& conversationId, const BoundArtifact& artifact, bool writeThrough)
{
    QList<BoundArtifact>& list = bindings_[conversationId];
    if (artifactBindingsHas(list, artifact.artifactId))
        return;
    list.append(artifact);
    notify();
    if (writeThrough)
        ErrorHooks::guardDetached(ArtifactIO::bindArtifact(conversationId, artifact));
}

void ArtifactPanelController::unbindFromConversation(const QString& conversationId, const QString& artifactId)
{
    const auto found = bindings_.find(conversationId);
    if (found == bindings_.end())
        return;
    const qsizetype removed = found->removeIf([&](const BoundArtifact& bound) { return bound.artifactId == artifactId; });
    if (removed == 0)
        return;
    notify();
    ErrorHooks::guardDetached(ArtifactIO::unbindArtifact(conversationId, artifactId));
}

void ArtifactPanelController::hydrateBindings(const QString& conversationId, const QList<BoundArtifact>& artifacts)
{
    if (artifacts.isEmpty())
        return;
    bindings_[conversationId] = artifacts;
    notify();
}

QList<BoundArtifact> ArtifactPanelController::boundFor(const QString& conversationId) const
{
    return bindings_.value(conversationId);
}

bool ArtifactPanelController::currentIsBoundToActiveConversation() const
{
    if (!activeConversationId_ || !current_ || !current_->backendArtifactId)
        return false;
    const auto found = bindings_.constFind(*activeConversationId_);
    return found != bindings_.constEnd() && artifactBindingsHas(*found, *current_->backendArtifactId);
}

void ArtifactPanelController::bumpConversationArtifactsRefresh(const std::optional<QString>& conversationId)
{
    lastRefreshedConversationId_ = conversationId;
    artifactsRefresh_->setValue(artifactsRefresh_->value() + 1);
}

void ArtifactPanelController::applyImageDerivedVersion(const BoundArtifact& artifact, const QString& conversationId,
                                                       const QString& documentId, bool addIfAbsent)
{
    QSet<QString> evict;
    if (!conversationId.isEmpty()) {
        QList<BoundArtifact>& list = bindings_[conversationId];
        const qsizetype index = artifactBindingsIndex(list, artifact.artifactId);
        if (index >= 0) {
            artifactBindingsAddUrl(evict, list.at(index).downloadUrl);
            list[index] = artifact;
        } else if (addIfAbsent) {
            list.append(artifact);
        }
        bumpConversationArtifactsRefresh(conversationId);
        notify();
    }
    const bool hasLink = artifact.downloadUrl && !artifact.downloadUrl->isEmpty();
    if (current_ && current_->backendArtifactId == documentId && hasLink) {
        if (const auto* image = dynamic_cast<ImageArtifact*>(current_->artifact.get())) {
            evict.insert(image->url());
            evict.insert(image->currentUrl());
        }
        detachListener();
        disposeLater(current_->artifact, false);
        OpenArtifact next;
        next.id = current_->id;
        next.title = artifact.fileName;
        next.summary = artifact.summary ? artifact.summary : current_->summary;
        next.source = UrlSource { *artifact.downloadUrl, std::nullopt };
        next.formatHint = DocumentFormat::image;
        next.artifact = std::make_shared<ImageArtifact>(*artifact.downloadUrl);
        next.backendArtifactId = current_->backendArtifactId;
        next.openedFromConversationId = current_->openedFromConversationId;
        install(std::move(next));
        notify();
    }
    artifactBindingsAddUrl(evict, artifact.downloadUrl);
    if (evictImage_) {
        for (const QString& url : std::as_const(evict))
            evictImage_(url);
    }
}

void ArtifactPanelController::applyVideoDerivedVersion(const BoundArtifact& artifact, const QString& conversationId,
                                                       const QString& documentId)
{
    if (!conversationId.isEmpty()) {
        QList<BoundArtifact>& list = bindings_[conversationId];
        if (!artifactBindingsHas(list, artifact.artifactId))
            list.append(artifact);
        bumpConversationArtifactsRefresh(conversationId);
        notify();
    }
    const bool hasLink = artifact.downloadUrl && !artifact.downloadUrl->isEmpty();
    if (!current_ || current_->backendArtifactId != documentId || !hasLink)
        return;
    detachListener();
    disposeLater(current_->artifact, true);
    OpenArtifact next;
    next.id = current_->id;
    next.title = artifact.fileName;
    next.summary = artifact.summary ? artifact.summary : current_->summary;
    next.source = UrlSource { *artifact.downloadUrl, std::nullopt };
    next.formatHint = DocumentFormat::video;
    next.artifact = std::make_shared<VideoArtifact>(*artifact.downloadUrl);
    next.backendArtifactId = artifact.artifactId;
    next.openedFromConversationId = current_->openedFromConversationId;
    install(std::move(next));
    notify();
}

void ArtifactPanelController::noteIncomingImageArtifact(const QString& conversationId, const BoundArtifact& artifact)
{
    if (artifact.kind != QLatin1String("image"))
        return;
    QSet<QString> evict;
    bool replaced = false;
    if (!conversationId.isEmpty()) {
        const auto found = bindings_.find(conversationId);
        if (found != bindings_.end()) {
            const qsizetype index = artifactBindingsIndex(*found, artifact.artifactId);
            if (index >= 0) {
                artifactBindingsAddUrl(evict, found->at(index).downloadUrl);
                (*found)[index] = artifact;
                replaced = true;
            }
        }
    }
    if (current_ && current_->backendArtifactId == artifact.artifactId) {
        if (const auto* image = dynamic_cast<ImageArtifact*>(current_->artifact.get())) {
            evict.insert(image->url());
            evict.insert(image->currentUrl());
        }
    } else if (!replaced) {
        return;
    }
    artifactBindingsAddUrl(evict, artifact.downloadUrl);
    if (evictImage_) {
        for (const QString& url : std::as_const(evict))
            evictImage_(url);
    }
}

std::optional<QString> ArtifactPanelController::conversationFor(const std::optional<QString>& given) const
{
    if (given && !given->isEmpty())
        return given;
    if (current_ && current_->openedFromConversationId)
        return current_->openedFromConversationId;
    return activeConversationId_;
}

QCoro::Task<std::optional<BoundArtifact>> ArtifactPanelController::resolveCurrentBinding(QString backendId,
                                                                                        std::optional<QString> conversationId)
{
    if (conversationId && !conversationId->isEmpty()) {
        const QList<BoundArtifact> listed = co_await ConversationArtifactService::list(*conversationId);
        for (const BoundArtifact& bound : listed) {
            if (bound.artifactId == backendId)
                co_return bound;
        }
    }
    const QList<BoundArtifact> versions = co_await ArtifactIO::fetchVersions(backendId);
    for (const BoundArtifact& row : versions) {
        if (row.isCurrent.value_or(false) && row.downloadUrl && !row.downloadUrl->isEmpty())
            co_return row;
    }
    for (const BoundArtifact& row : versions) {
        if (row.artifactId == backendId && !row.renderPath && row.downloadUrl && !row.downloadUrl->isEmpty())
            co_return row;
    }
    qCDebug(lcArtifacts).noquote()
        << QStringLiteral("[ArtifactPanel] refreshSignedUrl(%1): no active binding and no version row with a signed URL.").arg(backendId);
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> ArtifactPanelController::refreshSignedUrl(QString backendId, std::optional<QString> conversationId)
{
    if (const auto found = urlRefreshesInFlight_.constFind(backendId); found != urlRefreshesInFlight_.constEnd()) {
        const Completer<std::optional<QString>> pending = *found;
        const std::optional<QString> shared = co_await pending.wait();
        co_return shared;
    }
    const Completer<std::optional<QString>> pending;
    urlRefreshesInFlight_.insert(backendId, pending);
    QPointer<ArtifactPanelController> self(this);
    std::optional<QString> link;
    try {
        const std::optional<BoundArtifact> resolved = co_await resolveCurrentBinding(backendId, conversationFor(conversationId));
        if (resolved)
            link = resolved->downloadUrl;
    } catch (const std::exception& error) {
        qCDebug(lcArtifacts).noquote() << QStringLiteral("[ArtifactPanel] refreshSignedUrl(%1) failed: %2")
                                              .arg(backendId, QString::fromUtf8(error.what()));
    }
    if (self)
        self->urlRefreshesInFlight_.remove(backendId);
    pending.complete(link);
    co_return link;
}

QCoro::Task<std::optional<BoundArtifact>> ArtifactPanelController::withFreshUrl(BoundArtifact artifact,
                                                                               std::optional<QString> conversationId)
{
    if (artifact.kind != QLatin1String("image") || artifact.artifactId.isEmpty() || artifact.refreshUrl)
        co_return artifact;
    const int intent = ++openIntent_;
    const int generation = loadGeneration_;
    QPointer<ArtifactPanelController> self(this);
    std::optional<BoundArtifact> resolved;
    try {
        resolved = co_await resolveCurrentBinding(artifact.artifactId, conversationFor(conversationId));
    } catch (const std::exception&) {
        resolved.reset();
    }
    if (!self || self->openIntent_ != intent || self->loadGeneration_ != generation)
        co_return std::nullopt;
    if (!resolved)
        co_return artifact;
    BoundArtifact fresh;
    fresh.artifactId = resolved->documentId.value_or(artifact.artifactId);
    fresh.kind = artifact.kind;
    fresh.role = artifact.role;
    fresh.fileName = resolved->fileName.isEmpty() ? artifact.fileName : resolved->fileName;
    fresh.summary = resolved->summary ? resolved->summary : artifact.summary;
    fresh.downloadUrl = resolved->downloadUrl && !resolved->downloadUrl->isEmpty() ? resolved->downloadUrl : artifact.downloadUrl;
    fresh.boundAt = artifact.boundAt;
    fresh.parentArtifactId = artifact.parentArtifactId;
    fresh.fingerprint = artifact.fingerprint;
    fresh.recipeFileId = resolved->recipeFileId;
    co_return fresh;
}

QCoro::Task<std::optional<QString>> ArtifactPanelController::refreshArtifactUrl(std::optional<QString> backendId,
                                                                               std::optional<QString> refreshUrl,
                                                                               std::function<bool()> stillShown)
{
    if (refreshUrl) {
        const std::optional<QString> fresh = co_await ArtifactIO::refreshVendorLink(*refreshUrl);
        co_return fresh;
    }
    if (!backendId || backendId->isEmpty() || (stillShown && !stillShown()))
        co_return std::nullopt;
    const std::optional<QString> fresh = co_await refreshSignedUrl(*backendId);
    co_return fresh;
}
