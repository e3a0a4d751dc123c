// The one gateway of the artifact panel and the studio editors to the back end: every byte the panel
// reads or writes and every artifact request goes through these static operations, over the shared
// ApiHttpClient (session token, trace headers, its error toasts unless a request suppresses them).
//
//     const QByteArray bytes = co_await ArtifactIO::fetchUrl(url);          // throws ArtifactFetchException
//     const WriteLease lease = co_await ArtifactIO::acquireWriteLease(documentId);
//     const auto hash = co_await ArtifactIO::saveToSource(open, session.contentHash, session.leaseToken);
//
// Failures are raised (artifact_io_errors.h): a typed exception where the caller must react differently,
// else an ArtifactIOError whose message is user-readable (the server's "message", else "error", else a
// fixed sentence); failures that are not HTTP errors pass unchanged. The operations documented "never
// fails" log to the debug console ("[ArtifactIO] ...") and give a neutral value.
//
// Safety rules every operation keeps:
// - Ids go into paths as one percent-encoded segment each (url::pathSegment).
// - The session's credentials go only to the configured API host: a path, or an absolute address with the
//   API base URL's scheme, host and port (`isApiAddress`). Every other address is fetched without them,
//   whatever the caller asked, and a vendor-link refresh or a save goes nowhere else at all.
//
// Save dialog and share sheet are seams: the application sets the desktop ones at start-up, tests set
// fakes. Without one, a save-as gives none (nothing written) and a share does nothing.
#pragma once

#include "models/bound_artifact.h"
#include "services/artifact_panel/artifact_io_errors.h"
#include "services/artifact_panel/artifact_io_records.h"
#include "services/artifact_panel/document_format.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <QCoroTask>

#include <exception>
#include <functional>
#include <optional>

struct HttpResponse;
struct OpenArtifact;

struct ArtifactFetchOptions {
    bool skipAuth = false;
    bool suppressErrorToast = false;
};

class ArtifactIO {
public:
    using FetchOptions = ArtifactFetchOptions;

    // Time-outs of the requests that set their own (milliseconds).
    static constexpr qint64 kFetchReceiveTimeoutMs = 30000;
    static constexpr qint64 kFetchSendTimeoutMs = 15000;
    static constexpr qint64 kConvertReceiveTimeoutMs = 90000;
    static constexpr qint64 kModifyRouteReceiveTimeoutMs = 30000;
    static constexpr qint64 kExtendReceiveTimeoutMs = 150000;
    static constexpr qint64 kRepairReceiveTimeoutMs = 90000;

    // ---- reading, versions, bindings and leases ----

    // GET of the URL as raw bytes (receive 30 s, send 15 s). Credentials only for the API host.
    // Throws ArtifactFetchException for an HTTP or transport failure.
    static QCoro::Task<QByteArray> fetchUrl(QString url, FetchOptions options = {});
    // An ArtifactFetchException with status 401, 403 or 410; another error whose text holds "HTTP 401",
    // "HTTP 403" or "HTTP 410".
    static bool isExpiredUrlError(const std::exception_ptr& error);
    // data.url of GET on the refresh URL (a path or an address on the API host only); none on any
    // failure or an empty URL.
    static QCoro::Task<std::optional<QString>> refreshVendorLink(QString refreshUrl);
    // The document's versions in the server's order; an empty list on any failure.
    static QCoro::Task<QList<BoundArtifact>> fetchVersions(QString documentId);
    // The object rows of GET /documents/{id}/versions; ArtifactIOError "Version list response missing
    // data." when data is no list; HTTP errors pass as HttpFailure.
    static QCoro::Task<QList<QJsonObject>> fetchVersionRows(QString documentId, bool suppressErrorToast = false);
    // POST /conversations/{cid}/artifacts; failures only logged.
    static QCoro::Task<> bindArtifact(QString conversationId, BoundArtifact artifact);
    // The same; failures pass to the caller.
    static QCoro::Task<> bindArtifactOrThrow(QString conversationId, BoundArtifact artifact);
    // DELETE /conversations/{cid}/artifacts/{aid}; failures only logged.
    static QCoro::Task<> unbindArtifact(QString conversationId, QString artifactId);
    // POST /documents/{id}/write-lease. 409: WriteLeaseLockedException; no token: ArtifactIOError.
    static QCoro::Task<WriteLease> acquireWriteLease(QString documentId);
    // DELETE /documents/{id}/write-lease with X-Lease-Token; never fails, logs nothing.
    static QCoro::Task<> releaseWriteLease(QString documentId, QString leaseToken);
    // The failed reply's "message" text, else its "error" text (untrimmed; empty counts), when its body
    // is a JSON object; else none.
    static std::optional<QString> serverMessage(const HttpResponse& failed);
    // Whether `address` may carry the session's credentials: a path (no scheme), or an absolute address
    // with the API base URL's scheme, host and port.
    static bool isApiAddress(const QString& address);

    // ---- saving, exporting and converting ----

    // PUT of the editable artifact's bytes to its source's save URL with X-Lease-Token and
    // X-Expected-Hash; the new data.contentHash. Refuses (ArtifactIOError) without a lease token or an
    // expected hash, and for a save URL off the API host. 409: StaleDocumentException.
    static QCoro::Task<std::optional<QString>> saveToSource(OpenArtifact artifact, std::optional<QString> expectedHash,
                                                            std::optional<QString> leaseToken);
    static QString documentFilename(const QString& title, DocumentFormat format);
    static QString documentFilenameWithExtension(const QString& title, const QString& extension,
                                                 const QString& suffix = {});
    // The save dialog ("Save document", the one extension); the chosen path once written and flushed, or
    // none when cancelled. A write failure throws ArtifactIOError.
    static QCoro::Task<std::optional<QString>> saveRawBytesAs(QByteArray bytes, QString extension, QString suggestedName);
    static QCoro::Task<std::optional<QString>> saveBytesAs(QByteArray bytes, QString suggestedName, DocumentFormat format);
    static QCoro::Task<std::optional<QString>> exportLocal(QByteArray bytes, OpenArtifact artifact, DocumentFormat format);
    static QCoro::Task<> shareBytes(QByteArray bytes, QString mimeType);
    // POST /documents/convert; the converted file's bytes.
    static QCoro::Task<QByteArray> convertMarkdown(QString fileName, QString markdown, QString target);
    static QCoro::Task<DeckSaveResult> saveDeck(QJsonObject document, std::optional<QString> expectedHash, QString deckId);
    static QCoro::Task<DeckSaveResult> revertDeck(QString deckId, QString versionArtifactId);
    static QCoro::Task<QList<DeckVersion>> listDeckVersions(QString deckId);
    static QCoro::Task<DeckExportResult> exportDeck(QString deckId, QString format, std::optional<int> scale = std::nullopt);
    static QCoro::Task<MagazineSaveResult> editMagazine(std::optional<QString> expectedFingerprint, QString magazineId,
                                                        QJsonArray operations);
    static QCoro::Task<MagazineSaveResult> rethemeMagazine(QString magazineId,
                                                           std::optional<QString> designLanguage = std::nullopt,
                                                           std::optional<QString> expectedFingerprint = std::nullopt);
    static QCoro::Task<QByteArray> exportMagazinePdf(QString magazineId);
    static QCoro::Task<QJsonObject> fetchMagazineLayout(QString magazineId);

    // ---- image and media edits ----

    struct PlacementPreset {
        QString key;
        QString label;
    };
    // The reply object, holding at least a text "pick".
    static QCoro::Task<QJsonObject> modifyRoute(QString ask, bool hasSelection, QList<PlacementPreset> placements);
    // `sides`: {left, right, up, down}.
    static QCoro::Task<ExtendResult> extendBytes(QString imageBase64, int targetWidth, int targetHeight, QString requestId,
                                                 std::optional<QString> anchor = std::nullopt,
                                                 std::optional<QJsonObject> sides = std::nullopt,
                                                 std::optional<QString> scene = std::nullopt);
    static QCoro::Task<QString> repairBytes(QString imageBase64, QString maskBase64, QString requestId);
    static QCoro::Task<QString> removeBackgroundBytes(QString imageBase64);
    static QCoro::Task<ImageDerivedVersionResult> replaceImageRender(QByteArray bytes, std::optional<QString> conversationId,
                                                                     QString documentId, QString fileName,
                                                                     std::optional<QJsonObject> recipe,
                                                                     std::optional<QString> summary);
    static QCoro::Task<ImageDerivedVersionResult> restoreImageRender(QString documentId, QString renderPath);
    static QCoro::Task<ImageDerivedVersionResult> saveVideoDerivedVersion(std::optional<QString> conversationId,
                                                                          QString documentId, QJsonObject recipe,
                                                                          std::optional<QString> summary,
                                                                          QString uploadedFileId);

    // ---- seams ----

    // Asks where to save: the dialog's title, the suggested name and the one allowed extension; the
    // chosen path or none when cancelled.
    using SaveFileDialog = std::function<QCoro::Task<std::optional<QString>>(QString title, QString suggestedName,
                                                                             QString extension)>;
    static void setSaveFileDialog(SaveFileDialog dialog);
    using ShareSheet = std::function<QCoro::Task<>(QByteArray bytes, QString mimeType)>;
    static void setShareSheet(ShareSheet sheet);
};
