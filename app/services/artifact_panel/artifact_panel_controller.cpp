#include "services/artifact_panel/artifact_panel_controller.h"

#include "services/artifact_panel/artifact_io.h"
#include "services/artifact_panel/buffer_registry.h"
#include "services/artifact_panel/editable_artifact.h"
#include "services/artifact_panel/editable_artifact_audio.h"
#include "services/artifact_panel/read_only_artifacts.h"
#include "services/http/api_http_client.h"
#include "state/shell_chrome_state.h"
#include "toolkit/clock.h"
#include "toolkit/error_hooks.h"
#include "toolkit/frame_scheduler.h"
#include "toolkit/log_categories.h"
#include "toolkit/preferences.h"
#include "utils/friendly_error.h"
#include "utils/url_helpers.h"

#include <QDebug>
#include <QMetaMethod>
#include <QRegularExpression>
#include <QUrl>

namespace {

QPointer<ArtifactPanelController>& artifactPanelLive()
{
    static QPointer<ArtifactPanelController> live;
    return live;
}

std::function<void(ArtifactPanelController*)>& artifactPanelOnCreated()
{
    static std::function<void(ArtifactPanelController*)> onCreated;
    return onCreated;
}

ArtifactPanelController::SagaReviewBuilder& artifactPanelSagaBuilder()
{
    static ArtifactPanelController::SagaReviewBuilder builder;
    return builder;
}

QString artifactPanelTag(const ArtifactPanelController* controller)
{
    return QStringLiteral("[Controller#%1] ").arg(quintptr(controller), 0, 16);
}

// The title of a path: the last non-empty piece before any query or fragment, split at "/" and "\".
QString artifactPanelTitleFromPathImpl(const QString& path)
{
    QString text = path;
    const qsizetype cut = text.indexOf(QRegularExpression(QStringLiteral("[?#]")));
    if (cut >= 0)
        text.truncate(cut);
    const QStringList pieces = text.split(QRegularExpression(QStringLiteral("[/\\\\]")), Qt::SkipEmptyParts);
    return pieces.isEmpty() ? QStringLiteral("Document") : pieces.last();
}

// The document id of a URL on one of the service's own hosts (compared exactly) or on localhost: the segment
// after the first "documents" ("available" gives none).
std::optional<QString> artifactPanelDocumentIdImpl(const QString& url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.host().isEmpty())
        return std::nullopt;
    const QString host = parsed.host().toLower();
    bool own = host == QLatin1String("localhost");
    for (const MicroserviceHost service : { MicroserviceHost::Api, MicroserviceHost::Auth, MicroserviceHost::Ai, MicroserviceHost::Sm }) {
        if (own)
            break;
        const QString configured = QUrl(ApiHttpClient::baseUrlFor(service)).host().toLower();
        own = !configured.isEmpty() && configured == host;
    }
    if (!own)
        return std::nullopt;
    const QStringList segments = parsed.path(QUrl::FullyDecoded).split(QLatin1Char('/'));
    for (qsizetype i = 0; i + 1 < segments.size(); ++i) {
        if (segments.at(i) != QLatin1String("documents"))
            continue;
        const QString next = segments.at(i + 1);
        if (next == QLatin1String("available") || next.isEmpty())
            return std::nullopt;
        return next;
    }
    return std::nullopt;
}

// The read-only artifact of a media format; throws ArtifactIOError for what cannot be built from a URL.
std::shared_ptr<Artifact> artifactPanelMediaArtifact(DocumentFormat format, const QString& url, const QString& title,
                                                     const ArtifactOpenOptions& options)
{
    const QString backendId = options.backendArtifactId.value_or(QString());
    switch (format) {
    case DocumentFormat::image:
        return std::make_shared<ImageArtifact>(url);
    case DocumentFormat::video:
        return std::make_shared<VideoArtifact>(url);
    case DocumentFormat::audio:
        return std::make_shared<AudioArtifact>(url);
    case DocumentFormat::pdf:
        return std::make_shared<PdfArtifact>(url);
    case DocumentFormat::docx:
        return std::make_shared<DocxArtifact>(url);
    case DocumentFormat::pptx:
        return std::make_shared<PptxArtifact>(url);
    case DocumentFormat::deck:
        if (backendId.isEmpty())
            throw ArtifactIOError(QStringLiteral("Deck artifacts require a backend id to open."));
        return std::make_shared<DeckArtifact>(backendId, title, url, options.contentHash);
    case DocumentFormat::magazine:
        if (backendId.isEmpty())
            throw ArtifactIOError(QStringLiteral("Magazine artifacts require a backend id to open."));
        return std::make_shared<MagazineArtifact>(backendId, title, url, options.contentHash);
    case DocumentFormat::markdown:
    case DocumentFormat::csv:
    case DocumentFormat::xlsx:
        break;
    }
    throw ArtifactIOError(QStringLiteral("Non-media format %1 cannot use the media streaming path.").arg(toString(format)));
}

} // namespace

QString ArtifactPanelController::titleFromPath(const QString& path)
{
    return artifactPanelTitleFromPathImpl(path);
}

std::optional<QString> ArtifactPanelController::documentIdFromUrl(const QString& url)
{
    return artifactPanelDocumentIdImpl(url);
}

ArtifactPanelController::ArtifactPanelController(QObject* parent)
    : ChangeNotifier(parent)
    , clock_(&Clock::system())
    , collapsed_(&ShellChromeState::middleColumnCollapsed())
    , artifactsRefresh_(new ValueNotifier<int>(0, this))
{
    artifactPanelLive() = this;
    // The stored width, read once after the current turn.
    FrameScheduler::afterFrame(this, [this] {
        const std::optional<double> stored = Preferences::instance().doubleValue(QString::fromLatin1(kWidthPreference));
        if (stored && !isDisposed_) {
            width_ = *stored;
            notify();
        }
    });
    if (const auto& onCreated = artifactPanelOnCreated())
        onCreated(this);
}

ArtifactPanelController::~ArtifactPanelController()
{
    if (!isDisposed_)
        dispose();
}

ArtifactPanelController* ArtifactPanelController::live()
{
    return artifactPanelLive().data();
}

void ArtifactPanelController::setOnCreated(std::function<void(ArtifactPanelController*)> onCreated)
{
    artifactPanelOnCreated() = std::move(onCreated);
}

void ArtifactPanelController::setSagaReviewBuilder(SagaReviewBuilder builder)
{
    artifactPanelSagaBuilder() = std::move(builder);
}

void ArtifactPanelController::setClock(Clock* clock)
{
    clock_ = clock ? clock : &Clock::system();
}

void ArtifactPanelController::setAudioEditTools(std::shared_ptr<AudioEditTools> tools)
{
    audioTools_ = std::move(tools);
}

void ArtifactPanelController::setImageCacheEvictor(std::function<void(const QString& url)> evict)
{
    evictImage_ = std::move(evict);
}

void ArtifactPanelController::setMiddleColumnCollapse(ValueNotifier<bool>* collapsed)
{
    collapsed_ = collapsed;
}

std::optional<DocumentEditSession> ArtifactPanelController::editSession() const
{
    if (!editSession_)
        return std::nullopt;
    return *editSession_;
}

bool ArtifactPanelController::isShown() const
{
    if (!current_ && !isLoading_ && !error_)
        return false;
    return isVisible_;
}

bool ArtifactPanelController::leaseRenewalScheduled() const
{
    return leaseRenewalTimer_ && leaseRenewalTimer_->isActive();
}

bool ArtifactPanelController::leaseRetryScheduled() const
{
    return leaseRetryTimer_ && leaseRetryTimer_->isActive();
}

void ArtifactPanelController::notify()
{
    if (isDisposed_)
        return;
    const bool listening = isSignalConnected(QMetaMethod::fromSignal(&ChangeNotifier::changed));
    qCDebug(lcArtifacts).noquote() << artifactPanelTag(this) + QStringLiteral("notifyListeners START hasListeners=")
            + (listening ? QStringLiteral("true") : QStringLiteral("false"));
    notifyListeners();
    qCDebug(lcArtifacts).noquote() << artifactPanelTag(this) + QStringLiteral("notifyListeners END");
}

void ArtifactPanelController::notifySafely()
{
    if (!FrameScheduler::isBuilding()) {
        notify();
        return;
    }
    if (notifyPending_)
        return;
    notifyPending_ = true;
    FrameScheduler::afterFrame(this, [this] {
        notifyPending_ = false;
        if (!isDisposed_)
            notify();
    });
}

bool ArtifactPanelController::middleColumnCollapsed() const
{
    return collapsed_ && collapsed_->value();
}

void ArtifactPanelController::setCollapsed(bool collapsed)
{
    if (collapsed_)
        collapsed_->setValue(collapsed);
}

void ArtifactPanelController::attachListener()
{
    detachListener();
    if (!current_ || !current_->artifact)
        return;
    bufferListener_ = connect(current_->artifact.get(), &ChangeNotifier::changed, this, [this] {
        const bool listening = isSignalConnected(QMetaMethod::fromSignal(&ChangeNotifier::changed));
        qCDebug(lcArtifacts).noquote() << artifactPanelTag(this)
                + QStringLiteral("buffer fired; calling notifyListeners (listeners=%1)")
                      .arg(listening ? QStringLiteral("true") : QStringLiteral("false"));
        notify();
    });
}

void ArtifactPanelController::detachListener()
{
    if (bufferListener_)
        disconnect(bufferListener_);
    bufferListener_ = {};
}

void ArtifactPanelController::disposeLater(std::shared_ptr<Artifact> artifact, bool endingEditSession)
{
    if (!artifact)
        return;
    if (!endingEditSession && dynamic_cast<EditableAudio*>(artifact.get())) {
        qCDebug(lcArtifacts).noquote()
            << QStringLiteral("[ArtifactPanel] refused to dispose a live audio edit session — only exitAudioEditMode ends it");
        return;
    }
    QPointer<ArtifactPanelController> self(this);
    FrameScheduler::afterFrame(this, [self, artifact] {
        if (!self)
            return;
        self->clock_->callAfter(kDeferredDisposeMs, self, [artifact] {
            try {
                artifact->dispose();
            } catch (const std::exception& error) {
                qCDebug(lcArtifacts).noquote()
                    << QStringLiteral("[ArtifactPanel] deferred dispose failed: ") + QString::fromUtf8(error.what());
            }
        });
    });
}

void ArtifactPanelController::install(OpenArtifact artifact)
{
    current_ = std::move(artifact);
    attachListener();
}

void ArtifactPanelController::beginLoading(const QString& label)
{
    const bool wasShown = isShown();
    if (!isLoading_) {
        visibleBeforeLoad_ = isVisible_;
        collapsedMiddleColumnForLoad_ = false;
    }
    ++loadGeneration_;
    isLoading_ = true;
    loadingLabel_ = label;
    if (!current_)
        error_.reset();
    loadFailure_.reset();
    loadFailureLabel_.reset();
    if (!isVisible_ && current_ && current_->artifact)
        current_->artifact->onVisibilityChanged(true);
    isVisible_ = true;
    if (!wasShown) {
        if (!middleColumnCollapsed())
            collapsedMiddleColumnForLoad_ = true;
        setCollapsed(true);
    }
    notify();
}

void ArtifactPanelController::restoreAfterCancelledLoad(bool loadWasRunning)
{
    if (!loadWasRunning)
        return;
    if (visibleBeforeLoad_ && *visibleBeforeLoad_ != isVisible_) {
        isVisible_ = *visibleBeforeLoad_;
        if (current_ && current_->artifact)
            current_->artifact->onVisibilityChanged(isVisible_);
    }
    visibleBeforeLoad_.reset();
    if (collapsedMiddleColumnForLoad_ && !isShown())
        setCollapsed(false);
    collapsedMiddleColumnForLoad_ = false;
}

void ArtifactPanelController::cancelLoading(const std::optional<QString>& error)
{
    const bool running = isLoading_;
    if (!running) {
        const bool errorShown = current_ ? loadFailure_.has_value() : error_.has_value();
        if (!error || errorShown)
            return;
    }
    isLoading_ = false;
    if (current_) {
        if (error) {
            loadFailure_ = error;
            loadFailureLabel_ = loadingLabel_;
            visibleBeforeLoad_.reset();
        } else {
            restoreAfterCancelledLoad(running);
        }
        loadingLabel_.reset();
    } else if (error) {
        error_ = error;
    } else {
        restoreAfterCancelledLoad(running);
    }
    notify();
}

void ArtifactPanelController::closeIfStillOnGeneration(int generation)
{
    if (loadGeneration_ == generation)
        close();
}

void ArtifactPanelController::dismissLoadFailure()
{
    if (!loadFailure_)
        return;
    loadFailure_.reset();
    loadFailureLabel_.reset();
    notify();
}

void ArtifactPanelController::open(OpenArtifact artifact)
{
    ++loadGeneration_;
    endEditSession();
    detachListener();
    std::shared_ptr<Artifact> previous = current_ ? current_->artifact : nullptr;
    const bool sameObject = previous && previous == artifact.artifact;
    error_.reset();
    isLoading_ = false;
    loadingLabel_.reset();
    loadFailure_.reset();
    loadFailureLabel_.reset();
    visibleBeforeLoad_.reset();
    collapsedMiddleColumnForLoad_ = false;
    isVisible_ = true;
    setCollapsed(true);
    install(std::move(artifact));
    if (previous && !sameObject)
        disposeLater(previous, false);
    notify();
}

void ArtifactPanelController::close()
{
    if (!current_ && !isLoading_ && !error_)
        return;
    ++openIntent_;
    endEditSession();
    detachListener();
    if (current_)
        disposeLater(current_->artifact, false);
    current_.reset();
    error_.reset();
    loadingLabel_.reset();
    loadFailure_.reset();
    loadFailureLabel_.reset();
    visibleBeforeLoad_.reset();
    isLoading_ = false;
    collapsedMiddleColumnForLoad_ = false;
    setCollapsed(false);
    notify();
}

void ArtifactPanelController::setVisibility(bool visible)
{
    if (visible == isVisible_)
        return;
    isVisible_ = visible;
    if (isLoading_)
        visibleBeforeLoad_ = visible;
    if (current_ && current_->artifact)
        current_->artifact->onVisibilityChanged(visible);
    notify();
}

void ArtifactPanelController::setWidth(double width)
{
    width_ = width;
    notify();
    Preferences::instance().setDouble(QString::fromLatin1(kWidthPreference), width);
}

void ArtifactPanelController::setActiveConversation(const std::optional<QString>& conversationId)
{
    if (conversationId == activeConversationId_)
        return;
    const std::optional<QString> previous = activeConversationId_;
    activeConversationId_ = conversationId;
    const bool leaving = previous && !conversationId;
    const bool switching = previous && conversationId && *previous != *conversationId;
    if (leaving || switching) {
        const int generation = loadGeneration_;
        FrameScheduler::afterFrame(this, [this, generation] {
            if (isDisposed_)
                return;
            closeIfStillOnGeneration(generation);
            notifySafely();
        });
        return;
    }
    notifySafely();
}

void ArtifactPanelController::dispose()
{
    if (isDisposed_)
        return;
    endEditSession();
    isDisposed_ = true;
    detachListener();
    if (current_ && current_->artifact) {
        try {
            current_->artifact->dispose();
        } catch (const std::exception& error) {
            qCDebug(lcArtifacts).noquote() << QStringLiteral("[ArtifactPanel] dispose failed: ") + QString::fromUtf8(error.what());
        }
    }
    current_.reset();
    disconnect(this, nullptr, nullptr, nullptr);
    artifactsRefresh_->disconnect();
}

void ArtifactPanelController::openVideo(const QString& url)
{
    OpenArtifact record;
    record.id = OpenArtifact::newId();
    record.title = titleFromPath(url);
    record.source = UrlSource { url, std::nullopt };
    record.formatHint = DocumentFormat::video;
    record.artifact = std::make_shared<VideoArtifact>(url);
    open(std::move(record));
}

void ArtifactPanelController::openFromBytes(const QByteArray& bytes, const QString& title)
{
    std::shared_ptr<EditableArtifact> buffer = BufferRegistry::build(DocumentFormat::csv, bytes);
    if (!buffer)
        throw ArtifactIOError(QStringLiteral("No buffer builder for format ") + toString(DocumentFormat::csv));
    OpenArtifact record;
    record.id = OpenArtifact::newId();
    record.title = title;
    record.source = InlineSource {};
    record.formatHint = DocumentFormat::csv;
    record.artifact = std::move(buffer);
    open(std::move(record));
}

void ArtifactPanelController::openSagaReview(const QString& conversationId, const QString& messageRef,
                                             const QString& sagaId, const QString& title)
{
    const auto& builder = artifactPanelSagaBuilder();
    std::shared_ptr<Artifact> grid = builder ? builder(messageRef, sagaId) : nullptr;
    if (!grid) {
        qCDebug(lcArtifacts).noquote() << QStringLiteral("[ArtifactPanel] openSagaReview: no review grid for ") + sagaId;
        return;
    }
    OpenArtifact record;
    record.id = OpenArtifact::newId();
    record.title = title;
    record.source = InlineSource {};
    record.artifact = std::move(grid);
    record.openedFromConversationId = conversationId;
    const std::shared_ptr<Artifact> shown = record.artifact;
    open(std::move(record));
    // The review keeps itself fresh only while the panel is shown, and opening shows the panel.
    shown->onVisibilityChanged(isVisible_);
}

QCoro::Task<> ArtifactPanelController::openFromBoundArtifact(BoundArtifact artifact, std::optional<QString> openedFromConversationId)
{
    ++openIntent_;
    const QString url = artifact.downloadUrl.value_or(QString());
    if (url.isEmpty()) {
        qCDebug(lcArtifacts).noquote() << QStringLiteral("[ArtifactPanel] openFromBoundArtifact: no downloadUrl on %1 (%2)")
                                              .arg(artifact.artifactId, artifact.fileName);
        co_return;
    }
    std::optional<DocumentFormat> format = DocumentFormatDetector::fromKind(artifact.kind);
    if (!format)
        format = DocumentFormatDetector::fromUrl(url);
    ArtifactOpenOptions options;
    const bool madeHere = artifact.role == BoundArtifactRole::created || artifact.role == BoundArtifactRole::derived;
    if (madeHere && format && (*format == DocumentFormat::markdown || *format == DocumentFormat::csv))
        options.saveUrl = QStringLiteral("/documents/") + url::pathSegment(artifact.artifactId) + QStringLiteral("/content");
    options.title = artifact.fileName;
    options.summary = artifact.summary;
    options.formatHint = format;
    options.backendArtifactId = artifact.artifactId;
    options.contentHash = artifact.fingerprint;
    options.openedFromConversationId = openedFromConversationId;
    options.refreshUrl = artifact.refreshUrl;
    co_await openFromUrl(url, std::move(options));
}

QCoro::Task<> ArtifactPanelController::openFromUrl(QString url, ArtifactOpenOptions options)
{
    const QString title = options.title.value_or(titleFromPath(url));
    const std::optional<DocumentFormat> format = options.formatHint ? options.formatHint : DocumentFormatDetector::fromUrl(url);
    beginLoading(title);
    const int generation = loadGeneration_;
    QPointer<ArtifactPanelController> self(this);

    const auto makeRecord = [&](const QString& resolved, std::shared_ptr<Artifact> artifact, DocumentFormat decided,
                                std::optional<QString> documentId) {
        OpenArtifact record;
        record.id = OpenArtifact::newId();
        record.title = title;
        record.summary = options.summary;
        record.source = UrlSource { resolved, options.saveUrl };
        record.formatHint = decided;
        record.artifact = std::move(artifact);
        record.backendArtifactId = std::move(documentId);
        record.openedFromConversationId = options.openedFromConversationId;
        record.refreshUrl = options.refreshUrl;
        return record;
    };

    // Media play from their link: nothing is fetched and no edit session starts.
    if (format && isMedia(*format)) {
        std::shared_ptr<Artifact> media = artifactPanelMediaArtifact(*format, url, title, options);
        open(makeRecord(url, std::move(media), *format, options.backendArtifactId));
        co_return;
    }

    std::exception_ptr failure;
    try {
        QByteArray bytes;
        QString resolved = url;
        std::exception_ptr firstError;
        try {
            bytes = co_await ArtifactIO::fetchUrl(url, { .skipAuth = false, .suppressErrorToast = true });
        } catch (...) {
            firstError = std::current_exception();
        }
        if (!self)
            co_return;
        const std::optional<QString> documentId =
            options.backendArtifactId ? options.backendArtifactId : documentIdFromUrl(url);
        if (firstError) {
            if (!ArtifactIO::isExpiredUrlError(firstError) || (!options.refreshUrl && !documentId))
                std::rethrow_exception(firstError);
            std::optional<QString> fresh;
            if (options.refreshUrl)
                fresh = co_await ArtifactIO::refreshVendorLink(*options.refreshUrl);
            else
                fresh = co_await refreshSignedUrl(*documentId, options.openedFromConversationId);
            if (!self)
                co_return;
            if (!fresh || fresh->isEmpty())
                std::rethrow_exception(firstError);
            if (generation != loadGeneration_)
                co_return;
            qCDebug(lcArtifacts).noquote() << QStringLiteral("[ArtifactPanel] link expired; fetching a renewed link for ") + title;
            bytes = co_await ArtifactIO::fetchUrl(*fresh, { .skipAuth = true, .suppressErrorToast = true });
            if (!self)
                co_return;
            resolved = *fresh;
        }
        if (generation != loadGeneration_)
            co_return;

        std::optional<DocumentFormat> decided = options.formatHint;
        if (!decided)
            decided = DocumentFormatDetector::fromPath(url);
        if (!decided)
            decided = DocumentFormatDetector::detect(resolved, bytes);
        if (!decided)
            throw ArtifactIOError(QStringLiteral("Unsupported document format for ") + url);
        if (isMedia(*decided)) {
            std::shared_ptr<Artifact> media = artifactPanelMediaArtifact(*decided, resolved, title, options);
            open(makeRecord(resolved, std::move(media), *decided, options.backendArtifactId));
            co_return;
        }
        const BufferOptions bufferOptions { options.prettyPrintJson, options.sourceLanguage };
        std::shared_ptr<EditableArtifact> buffer = co_await BufferRegistry::buildAsync(*decided, bytes, bufferOptions);
        if (!self || generation != loadGeneration_)
            co_return;
        if (!buffer)
            throw ArtifactIOError(QStringLiteral("No buffer builder for format ") + toString(*decided));
        open(makeRecord(resolved, std::move(buffer), *decided, documentId));
        if (options.saveUrl)
            startEditSession(options.contentHash, documentId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return;
    // An overtaken load reports nothing, neither on screen nor to its caller.
    if (!self || generation != self->loadGeneration_)
        co_return;
    const QString message = ArtifactIO::isExpiredUrlError(failure) ? QString::fromLatin1(kExpiredLinkMessage)
                                                                    : friendlyErrorMessage(failure);
    qCDebug(lcArtifacts).noquote() << QStringLiteral("[ArtifactPanel] open failed for %1: %2").arg(title, message);
    self->cancelLoading(message);
    std::rethrow_exception(failure);
}
