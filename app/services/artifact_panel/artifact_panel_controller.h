// The one controller of the artifact side panel: which artifact is open, whether a load runs or failed,
// whether the panel is shown and how wide it is, the conversation it follows, the artifacts bound to each
// conversation, the edit session with its write lease, and saving, exporting and the audio edit mode. The
// application root makes one per view tree (root_models.cpp); `ArtifactPanelController::live()` is the one
// alive now. Every other part of the application opens, closes and binds artifacts only through it.
//
// Notification: `changed()` (ChangeNotifier) after every change of its state, bracketed in the debug log by
// "[Controller#<hash>] notifyListeners START ..." / "END". Changes of the open artifact itself are passed on
// the same way. `artifactsRefresh()` ticks when a conversation's bound files changed.
//
// Loads: `loadGeneration` rises in `beginLoading` and `open` only. An asynchronous open notes it after its own
// `beginLoading` and drops its result without a word when it moved meanwhile, so of two overlapping opens only
// the later shows. Media formats open from their URL without a fetch; other formats are fetched through
// ArtifactIO, and a fetch refused as expired (401/403/410) is retried once with a fresh link (the refresh URL,
// else the signed link of the document), else the failure reads "This link timed out and I couldn't renew it.
// Try opening it again.". A document id is read from a URL only on the configured service hosts or localhost
// (exact host match).
//
// Edit session: an open with a save URL takes the document's write lease (renewed every 3000 s, a failed
// renewal retried after 120 s, released with the last token when the session ends). A lease held elsewhere
// (409) leaves the document open with `lockMessage` set, no timer and no saving in place: `saveToSource` then
// refuses with `WriteLeaseLockedException` and sends nothing. A save sends the lease token and the last known
// content hash; the hash the server answers goes with the next save.
//
// Disposal: a replaced artifact is disposed after the next frame and a further 300 ms on the controller's
// clock; an editable audio that the audio editor still uses is only disposed by `exitAudioEditMode`.
//
// Seams: `setClock` (timers: lease renewal and retry, deferred disposal, the temporary audio file's removal),
// `setAudioEditTools` (the media tools of the audio edit mode; without them entering it says "This computer
// isn't set up to edit audio yet."), `setImageCacheEvictor` (drops decoded pictures by URL; default: none),
// `setMiddleColumnCollapse` (default: ShellChromeState::middleColumnCollapsed()).
//
// Tests: tests/artifact_controller/ against the stand-in service and a fake clock.
#pragma once

#include "models/bound_artifact.h"
#include "services/artifact_panel/artifact_model.h"
#include "toolkit/change_notifier.h"
#include "toolkit/completer.h"
#include "toolkit/value_notifier.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class Clock;
class ClockTimer;
class EditableArtifact;
class EditableAudio;
class AudioEditTools;

// The named arguments of `openFromUrl`.
struct ArtifactOpenOptions {
    std::optional<QString> title;
    std::optional<QString> backendArtifactId;
    std::optional<QString> contentHash;
    std::optional<DocumentFormat> formatHint;
    std::optional<QString> openedFromConversationId;
    bool prettyPrintJson = false;
    std::optional<QString> refreshUrl;
    std::optional<QString> saveUrl;
    std::optional<QString> sourceLanguage;
    std::optional<QString> summary;
};

class ArtifactPanelController : public ChangeNotifier {
    Q_OBJECT
public:
    static constexpr qint64 kLeaseRenewalMs = 3000LL * 1000;
    static constexpr qint64 kLeaseRetryMs = 120LL * 1000;
    static constexpr qint64 kDeferredDisposeMs = 300;
    static constexpr qint64 kAudioSourceDeleteMs = 600;
    static constexpr const char* kWidthPreference = "document_panel_width";
    static constexpr const char* kExpiredLinkMessage = "This link timed out and I couldn't renew it. Try opening it again.";

    explicit ArtifactPanelController(QObject* parent = nullptr);
    ~ArtifactPanelController() override;

    // The controller alive now (the latest made and not yet destroyed); nullptr when none.
    static ArtifactPanelController* live();
    // Runs for every controller made from now on (start-up wiring connects it to the shell's seams).
    static void setOnCreated(std::function<void(ArtifactPanelController*)> onCreated);

    // The title of a path or URL: its last non-empty piece before any query or fragment ("Document" when none).
    static QString titleFromPath(const QString& path);
    // The document id of a URL on the service's own hosts (exact host match) or localhost: the segment after the
    // first "documents" segment, none for "available"; none on every other host.
    static std::optional<QString> documentIdFromUrl(const QString& url);

    // --- seams
    void setClock(Clock* clock);
    Clock& clock() const { return *clock_; }
    void setAudioEditTools(std::shared_ptr<AudioEditTools> tools);
    void setImageCacheEvictor(std::function<void(const QString& url)> evict);
    void setMiddleColumnCollapse(ValueNotifier<bool>* collapsed);

    // --- state
    const std::optional<OpenArtifact>& current() const { return current_; }
    std::optional<double> width() const { return width_; }
    bool isSaving() const { return isSaving_; }
    bool isConverting() const { return isConverting_; }
    bool isVisible() const { return isVisible_; }
    const std::optional<QString>& error() const { return error_; }
    bool isLoading() const { return isLoading_; }
    const std::optional<QString>& loadingLabel() const { return loadingLabel_; }
    const std::optional<QString>& loadFailure() const { return loadFailure_; }
    const std::optional<QString>& loadFailureLabel() const { return loadFailureLabel_; }
    // A copy of the edit session, if any.
    std::optional<DocumentEditSession> editSession() const;
    const std::optional<QString>& activeConversationId() const { return activeConversationId_; }
    int loadGeneration() const { return loadGeneration_; }
    bool isEnteringAudioEdit() const { return isEnteringAudioEdit_; }
    bool isDisposed() const { return isDisposed_; }
    // Ticks (adds one) whenever a conversation's bound artifacts changed.
    ValueNotifier<int>& artifactsRefresh() { return *artifactsRefresh_; }
    const std::optional<QString>& lastRefreshedConversationId() const { return lastRefreshedConversationId_; }
    // False when nothing is open, no load runs and there is no error; else `isVisible`.
    bool isShown() const;
    // Whether the lease renewal or retry timer runs (tests and diagnostics).
    bool leaseRenewalScheduled() const;
    bool leaseRetryScheduled() const;

    // --- opening, loading and showing
    void open(OpenArtifact artifact);
    // Fetch or stream, build and open; may start an edit session. Completes when shown or overtaken; throws the
    // load's error (a plain ArtifactIOError for the controller's own refusals).
    QCoro::Task<> openFromUrl(QString url, ArtifactOpenOptions options = {});
    // The binding's download link with its file name, summary, kind, id, fingerprint and refresh URL. A binding
    // without download link is only logged. Save URL "/documents/<id>/content" only for created or derived
    // markdown and CSV.
    QCoro::Task<> openFromBoundArtifact(BoundArtifact artifact, std::optional<QString> openedFromConversationId = std::nullopt);
    void openVideo(const QString& url);
    // Throws ArtifactIOError("No buffer builder for format DocumentFormat.csv") when no CSV buffer is registered.
    void openFromBytes(const QByteArray& bytes, const QString& title);
    // The live review grid of a broadcast batch; needs a builder registered by its view (none: only logged).
    void openSagaReview(const QString& conversationId, const QString& messageRef, const QString& sagaId, const QString& title);
    using SagaReviewBuilder = std::function<std::shared_ptr<Artifact>(const QString& messageRef, const QString& sagaId)>;
    static void setSagaReviewBuilder(SagaReviewBuilder builder);

    void beginLoading(const QString& label);
    void cancelLoading(const std::optional<QString>& error = std::nullopt);
    void closeIfStillOnGeneration(int generation);
    void dismissLoadFailure();
    void close();
    void setVisibility(bool visible);
    void toggleVisibility() { setVisibility(!isVisible_); }
    // Sets the width and stores it under "document_panel_width".
    void setWidth(double width);
    void setActiveConversation(const std::optional<QString>& conversationId);
    void dispose();

    // --- conversation bindings, derived versions and link refresh
    void bindToConversation(const QString& conversationId, const BoundArtifact& artifact, bool writeThrough = true);
    void unbindFromConversation(const QString& conversationId, const QString& artifactId);
    void hydrateBindings(const QString& conversationId, const QList<BoundArtifact>& artifacts);
    QList<BoundArtifact> boundFor(const QString& conversationId) const;
    bool currentIsBoundToActiveConversation() const;
    void bumpConversationArtifactsRefresh(const std::optional<QString>& conversationId);
    void applyImageDerivedVersion(const BoundArtifact& artifact, const QString& conversationId, const QString& documentId,
                                  bool addIfAbsent = true);
    void applyVideoDerivedVersion(const BoundArtifact& artifact, const QString& conversationId, const QString& documentId);
    void noteIncomingImageArtifact(const QString& conversationId, const BoundArtifact& artifact);
    // A fresh download link for the backend id, one request sequence per id at a time; none when there is none.
    QCoro::Task<std::optional<QString>> refreshSignedUrl(QString backendId, std::optional<QString> conversationId = std::nullopt);
    // The image binding with a fresh link, the binding unchanged, or none when the user moved on meanwhile.
    QCoro::Task<std::optional<BoundArtifact>> withFreshUrl(BoundArtifact artifact, std::optional<QString> conversationId);
    // A view's link healing: the vendor refresh URL when given, else this controller's signed link (none when
    // `stillShown` says the asking view is gone, or without a backend id).
    QCoro::Task<std::optional<QString>> refreshArtifactUrl(std::optional<QString> backendId, std::optional<QString> refreshUrl,
                                                           std::function<bool()> stillShown = {});

    // --- editing, saving, exporting and the audio edit mode
    QCoro::Task<> saveToSource();
    QCoro::Task<> discardChanges();
    // The new document's file name.
    QCoro::Task<QString> saveAsNewDocument();
    QCoro::Task<QString> saveArtifactAsNewDocument(std::shared_ptr<EditableArtifact> artifact, DocumentFormat format,
                                                   QString title, std::optional<QString> derivedFromFileId = std::nullopt,
                                                   std::optional<QString> script = std::nullopt);
    // The chosen path; none when cancelled or nothing is open.
    QCoro::Task<std::optional<QString>> exportAs(std::optional<DocumentFormat> format = std::nullopt);
    // `targetFormat` "pdf" or "docx"; none when cancelled, shared, or a conversion already runs.
    QCoro::Task<std::optional<QString>> exportMarkdownConverted(QString targetFormat, bool share = false);
    QCoro::Task<> enterAudioEditMode();
    void exitAudioEditMode(std::shared_ptr<EditableAudio> editable);

private:
    struct LeaseState;

    void notify();
    void notifySafely();
    void setCollapsed(bool collapsed);
    bool middleColumnCollapsed() const;
    void restoreAfterCancelledLoad(bool loadWasRunning);
    void install(OpenArtifact artifact);
    void attachListener();
    void detachListener();
    void disposeLater(std::shared_ptr<Artifact> artifact, bool endingEditSession);
    QCoro::Task<> acquireLease(std::shared_ptr<DocumentEditSession> session);
    QCoro::Task<> renewLease(std::shared_ptr<DocumentEditSession> session);
    void startEditSession(std::optional<QString> contentHash, std::optional<QString> documentId);
    void scheduleRenewal(const std::shared_ptr<DocumentEditSession>& session);
    void endEditSession();
    QCoro::Task<std::optional<BoundArtifact>> resolveCurrentBinding(QString backendId, std::optional<QString> conversationId);
    QCoro::Task<QByteArray> fetchWithExpiryRecovery(QString url, bool skipAuth);
    std::optional<QString> conversationFor(const std::optional<QString>& given) const;

    Clock* clock_;
    std::shared_ptr<AudioEditTools> audioTools_;
    std::function<void(const QString&)> evictImage_;
    QPointer<ValueNotifier<bool>> collapsed_;

    std::optional<OpenArtifact> current_;
    std::optional<double> width_;
    bool isSaving_ = false;
    bool isConverting_ = false;
    bool isVisible_ = true;
    std::optional<QString> error_;
    bool isLoading_ = false;
    std::optional<QString> loadingLabel_;
    std::optional<QString> loadFailure_;
    std::optional<QString> loadFailureLabel_;
    std::shared_ptr<DocumentEditSession> editSession_;
    std::unique_ptr<ClockTimer> leaseRenewalTimer_;
    std::unique_ptr<ClockTimer> leaseRetryTimer_;
    QHash<QString, QList<BoundArtifact>> bindings_;
    std::optional<QString> activeConversationId_;
    bool isDisposed_ = false;
    bool notifyPending_ = false;
    ValueNotifier<int>* artifactsRefresh_;
    std::optional<QString> lastRefreshedConversationId_;
    int loadGeneration_ = 0;
    bool isEnteringAudioEdit_ = false;
    QHash<QString, Completer<std::optional<QString>>> urlRefreshesInFlight_;
    int openIntent_ = 0;
    QMetaObject::Connection bufferListener_;
    std::optional<bool> visibleBeforeLoad_;
    bool collapsedMiddleColumnForLoad_ = false;
};
