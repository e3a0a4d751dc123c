#include "startup/artifact_panel_wiring.h"

#include "startup/media_tools_wiring.h"

#include "services/artifact_panel/artifact_io.h"
#include "services/artifact_panel/artifact_panel_controller.h"
#include "services/artifact_panel/artifact_player.h"
#include "services/artifact_panel/editable_artifact.h"
#include "shell/artifact_panel_calls.h"
#include "toolkit/image_loader.h"
#include "toolkit/log_categories.h"
#include "toolkit/widgets/embedded_web_media.h"
#include "widgets/artifact_formats/text/text_panel_bodies.h"
#include "widgets/artifact_formats/sheet/sheet_panel_views.h"
#include "widgets/audio/audio_artifact_view.h"
#include "widgets/chat/link_cards.h"
#include "widgets/documents/source_file_open.h"
#include "widgets/markdown/markdown_links.h"

#include <QDebug>
#include <QPointer>
#include <QTimer>

namespace {

// A video player over the web-media library's media view, which draws the picture (`surface`).
class ArtifactWiringVideoPlayer final : public ArtifactVideoPlayer {
public:
    using ArtifactVideoPlayer::ArtifactVideoPlayer;
    ~ArtifactWiringVideoPlayer() override { delete view_.data(); }

    void initialize(const QString& url) override
    {
        EmbeddedWebMediaFactory* factory = EmbeddedWebMedia::factory();
        if (!factory) {
            const QString reason = EmbeddedWebMedia::errorString();
            QTimer::singleShot(0, this, [this, reason] { emit initFailed(reason); });
            return;
        }
        view_ = factory->createMediaView(nullptr);
        connect(view_, &EmbeddedMediaView::loadStopped, this, [this] {
            if (initialized_)
                return;
            initialized_ = true;
            emit initialized();
        });
        connect(view_, &EmbeddedMediaView::loadError, this, [this](const QString& description) {
            if (initialized_)
                emit playbackError(description);
            else
                emit initFailed(description);
        });
        view_->play(QUrl(url));
        playing_ = true;
    }
    void play() override
    {
        if (!view_)
            return;
        view_->resume();
        playing_ = true;
    }
    void pause() override
    {
        if (view_)
            view_->pause();
        playing_ = false;
    }
    bool isPlaying() const override { return playing_; }
    bool hasCompleted() const override { return false; }
    QObject* surface() const override { return view_.data(); }

private:
    QPointer<EmbeddedMediaView> view_;
    bool initialized_ = false;
    bool playing_ = false;
};

class ArtifactWiringAudioPlayer final : public ArtifactAudioPlayer {
public:
    ArtifactWiringAudioPlayer(EmbeddedAudioPlayer* player, QObject* parent)
        : ArtifactAudioPlayer(parent)
        , player_(player)
    {
        player_->setParent(this);
        connect(player_, &EmbeddedAudioPlayer::loaded, this, [this] {
            setBusy(false);
            emit loaded();
        });
        connect(player_, &EmbeddedAudioPlayer::loadFailed, this, [this](const QString& description) {
            setBusy(false);
            emit loadFailed(description);
        });
        connect(player_, &EmbeddedAudioPlayer::playingChanged, this, [this](bool playing) { setPlaying(playing); });
        connect(player_, &EmbeddedAudioPlayer::finished, this, [this] { setPlaying(false); });
        connect(player_, &EmbeddedAudioPlayer::bufferingChanged, this, [this](bool buffering) { setBusy(buffering); });
        connect(player_, &EmbeddedAudioPlayer::positionChanged, this, &ArtifactAudioPlayer::positionChanged);
        connect(player_, &EmbeddedAudioPlayer::durationChanged, this, &ArtifactAudioPlayer::durationChanged);
    }
    void load(const QString& url) override
    {
        setBusy(true);
        player_->load(QUrl(url));
    }
    void play() override { player_->play(); }
    void pause() override { player_->pause(); }
    bool isPlaying() const override { return playing_; }
    qint64 positionMs() const override { return player_->positionMs(); }
    qint64 durationMs() const override { return player_->durationMs(); }
    void seek(qint64 positionMs) override { player_->seek(positionMs); }
    bool isBusy() const override { return busy_; }

private:
    void setPlaying(bool playing)
    {
        if (playing_ == playing)
            return;
        playing_ = playing;
        emit playingChanged(playing);
    }
    void setBusy(bool busy)
    {
        if (busy_ == busy)
            return;
        busy_ = busy;
        emit busyChanged(busy);
    }

    EmbeddedAudioPlayer* player_;
    bool playing_ = false;
    bool busy_ = false;
};

std::optional<ChatPanelOpenArtifact> artifactWiringOpenArtifact(const ArtifactPanelController& controller)
{
    const std::optional<OpenArtifact>& current = controller.current();
    if (!current)
        return std::nullopt;
    ChatPanelOpenArtifact open;
    open.backendArtifactId = current->backendArtifactId;
    open.format = current->formatHint ? toWire(*current->formatHint) : QString();
    if (const auto* editable = dynamic_cast<const EditableArtifact*>(current->artifact.get()))
        open.hasUnsavedChanges = editable->isDirty();
    if (current->artifact)
        open.contentFingerprint = current->artifact->fingerprint();
    return open;
}

void artifactWiringConnect(ArtifactPanelController* controller)
{
    controller->setImageCacheEvictor([](const QString& url) { ImageLoader::instance().evict(QUrl(url)); });
    mediaToolsWiringConnect(controller);
    QObject::connect(controller, &ChangeNotifier::changed, controller, [] { ArtifactPanelCalls::notifyChanged(); });
    QPointer<ArtifactPanelController> guarded(controller);
    QObject::connect(&controller->artifactsRefresh(), &ChangeNotifier::changed, controller, [guarded] {
        if (guarded)
            ArtifactPanelCalls::bumpConversationArtifactsRefresh(guarded->lastRefreshedConversationId());
    });
}

QCoro::Task<> artifactWiringOpenInPanel(QWidget*, QString url, std::optional<QString> title, std::optional<QString> formatHint)
{
    ArtifactPanelController* controller = ArtifactPanelController::live();
    if (!controller)
        throw ArtifactIOError(QStringLiteral("The side panel isn't available."));
    ArtifactOpenOptions options;
    options.title = title;
    options.formatHint = DocumentFormatDetector::fromKind(formatHint);
    co_await controller->openFromUrl(url, options);
}

} // namespace

void installArtifactPanelWiring()
{
    registerTextPanelBodies();
    registerSheetPanelViews();
    ArtifactPlayers::setVideoFactory([](QObject* parent) -> ArtifactVideoPlayer* { return new ArtifactWiringVideoPlayer(parent); });
    ArtifactPlayers::setAudioFactory([](QObject* parent) -> ArtifactAudioPlayer* {
        EmbeddedWebMediaFactory* factory = EmbeddedWebMedia::factory();
        EmbeddedAudioPlayer* player = factory ? factory->createAudioPlayer(nullptr) : nullptr;
        return player ? new ArtifactWiringAudioPlayer(player, parent) : nullptr;
    });

    registerAudioArtifactView();
    ArtifactPanelController::setOnCreated(&artifactWiringConnect);
    if (ArtifactPanelController* existing = ArtifactPanelController::live())
        artifactWiringConnect(existing);

    LinkCardHooks::instance().openInPanel = &artifactWiringOpenInPanel;
    // A document link whose open failed closes the panel unless something newer opened since.
    MarkdownLinkHooks::instance().closeIfStillOnGeneration = [](int generation) {
        if (ArtifactPanelController* controller = ArtifactPanelController::live())
            controller->closeIfStillOnGeneration(generation);
    };
    MarkdownLinkHooks::instance().openSourceFile = &openSourceFileFromLink;

    ArtifactPanelCalls& calls = ArtifactPanelCalls::instance();
    const ArtifactPanelCalls defaults = calls;
    using Conversation = ArtifactPanelCalls::Conversation;
    const auto live = [] { return ArtifactPanelController::live(); };

    calls.isShown = [live] { return live() && live()->isShown(); };
    calls.openBackendArtifactId = [live]() -> std::optional<QString> {
        ArtifactPanelController* c = live();
        return c && c->current() ? c->current()->backendArtifactId : std::nullopt;
    };
    calls.conversationId = [live]() -> Conversation {
        ArtifactPanelController* c = live();
        if (!c)
            return std::nullopt;
        if (c->current() && c->current()->openedFromConversationId)
            return c->current()->openedFromConversationId;
        return c->activeConversationId();
    };
    calls.withFreshUrl = [live, defaults](BoundArtifact artifact, Conversation conversation) {
        if (ArtifactPanelController* c = live())
            return c->withFreshUrl(std::move(artifact), std::move(conversation));
        return defaults.withFreshUrl(std::move(artifact), std::move(conversation));
    };
    calls.refreshSignedUrl = [live, defaults](QString artifactId, Conversation conversation) {
        if (ArtifactPanelController* c = live())
            return c->refreshSignedUrl(std::move(artifactId), std::move(conversation));
        return defaults.refreshSignedUrl(std::move(artifactId), std::move(conversation));
    };
    calls.openFromBoundArtifact = [live, defaults](QWidget* context, BoundArtifact artifact, Conversation conversation) {
        if (ArtifactPanelController* c = live())
            return c->openFromBoundArtifact(std::move(artifact), std::move(conversation));
        return defaults.openFromBoundArtifact(context, std::move(artifact), std::move(conversation));
    };
    calls.refreshVendorLink = [](QString refreshUrl) { return ArtifactIO::refreshVendorLink(std::move(refreshUrl)); };
    calls.setActiveConversation = [live](const std::optional<QString>& conversationId) {
        if (ArtifactPanelController* c = live())
            c->setActiveConversation(conversationId);
    };
    calls.hydrateBindings = [live](const QString& conversationId, const QList<BoundArtifact>& artifacts) {
        if (ArtifactPanelController* c = live())
            c->hydrateBindings(conversationId, artifacts);
    };
    calls.beginLoading = [live](const QString& fileName) {
        if (ArtifactPanelController* c = live())
            c->beginLoading(fileName);
    };
    calls.cancelLoading = [live](const QString& message) {
        if (ArtifactPanelController* c = live())
            c->cancelLoading(message.isEmpty() ? std::nullopt : std::optional<QString>(message));
    };
    calls.noteIncomingImageArtifact = [live](const BoundArtifact& artifact, const QString& conversationId) {
        if (ArtifactPanelController* c = live())
            c->noteIncomingImageArtifact(conversationId, artifact);
    };
    calls.bindToConversation = [live](const QString& conversationId, const BoundArtifact& document) {
        if (ArtifactPanelController* c = live())
            c->bindToConversation(conversationId, document);
    };
    calls.openFromUrl = [live](QString url, QString fileName, std::optional<QString> formatHint,
                               std::optional<QString> backendArtifactId, std::optional<QString> conversationId) -> QCoro::Task<> {
        ArtifactPanelController* c = live();
        if (!c)
            throw ArtifactIOError(QStringLiteral("The side panel isn't available."));
        ArtifactOpenOptions options;
        options.title = fileName;
        options.formatHint = DocumentFormatDetector::fromKind(formatHint);
        options.backendArtifactId = backendArtifactId;
        options.openedFromConversationId = conversationId;
        return c->openFromUrl(std::move(url), std::move(options));
    };
    calls.openFromUrlWithSave = [live](QString url, QString title, std::optional<QString> saveAddress,
                                       std::optional<QString> formatHint, std::optional<QString> backendArtifactId,
                                       std::optional<QString> conversationId) -> QCoro::Task<> {
        ArtifactPanelController* c = live();
        if (!c)
            throw ArtifactIOError(QStringLiteral("The side panel isn't available."));
        ArtifactOpenOptions options;
        options.title = title;
        options.saveUrl = saveAddress;
        options.formatHint = DocumentFormatDetector::fromKind(formatHint);
        options.backendArtifactId = backendArtifactId;
        options.openedFromConversationId = conversationId;
        return c->openFromUrl(std::move(url), std::move(options));
    };
    calls.openArtifact = [live]() -> std::optional<ChatPanelOpenArtifact> {
        ArtifactPanelController* c = live();
        return c ? artifactWiringOpenArtifact(*c) : std::nullopt;
    };
    calls.setVisibility = [live](bool visible) {
        if (ArtifactPanelController* c = live())
            c->setVisibility(visible);
    };
    calls.loadGeneration = [live] { return live() ? live()->loadGeneration() : 0; };
    calls.openSagaReview = [live](const QString& conversationId, const QString& interruptId, const QString& sagaId,
                                  const QString& title) {
        if (ArtifactPanelController* c = live())
            c->openSagaReview(conversationId, interruptId, sagaId, title);
    };
    calls.boundFor = [live, defaults](const QString& conversationId) {
        if (ArtifactPanelController* c = live())
            return c->boundFor(conversationId);
        return defaults.boundFor(conversationId);
    };
    calls.unbindFromConversation = [live](const QString& conversationId, const QString& artifactId) {
        if (ArtifactPanelController* c = live())
            c->unbindFromConversation(conversationId, artifactId);
    };
}
