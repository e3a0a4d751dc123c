// The editing side of the panel controller: the edit session with its write lease, saving in place,
// discarding, saving a copy as a new document, exporting and the audio edit mode.
#include "services/artifact_panel/artifact_panel_controller.h"

#include "models/attachment.h"
#include "services/artifact_panel/artifact_io.h"
#include "services/artifact_panel/buffer_registry.h"
#include "services/artifact_panel/editable_artifact.h"
#include "services/artifact_panel/editable_artifact_audio.h"
#include "services/artifact_panel/markdown_buffer.h"
#include "services/artifact_panel/read_only_artifacts.h"
#include "services/uploads/file_upload_service.h"
#include "toolkit/clock.h"
#include "toolkit/error_hooks.h"
#include "toolkit/log_categories.h"
#include "utils/friendly_error.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <QUuid>

namespace {

QString artifactEditingErrorText(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ArtifactIOError& failure) {
        return failure.message();
    } catch (const std::exception& failure) {
        return QString::fromUtf8(failure.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

// Writes `bytes`, flushed, to a new file in the temporary folder whose name ends in `fileName`; the file's path.
QString artifactEditingWriteTemp(const QString& prefix, const QString& fileName, const QByteArray& bytes)
{
    // The name is chosen here; a title never becomes a path.
    QTemporaryFile file(QDir(QDir::tempPath()).filePath(prefix + QStringLiteral("XXXXXX")));
    file.setAutoRemove(false);
    if (!file.open())
        throw ArtifactIOError(QStringLiteral("Couldn't write a temporary copy of ") + fileName + QStringLiteral("."));
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.remove();
        throw ArtifactIOError(QStringLiteral("Couldn't write a temporary copy of ") + fileName + QStringLiteral("."));
    }
    file.close();
    return file.fileName();
}

// The bytes of an editable artifact as saving and exporting send them.
QByteArray artifactEditingBytes(const EditableArtifact& artifact)
{
    return artifact.serialize();
}

} // namespace

// ---- the edit session and its write lease

void ArtifactPanelController::startEditSession(std::optional<QString> contentHash, std::optional<QString> documentId)
{
    auto session = std::make_shared<DocumentEditSession>();
    session->backendArtifactId = std::move(documentId);
    session->contentHash = std::move(contentHash);
    editSession_ = session;
    ErrorHooks::guardDetached(acquireLease(session));
}

QCoro::Task<> ArtifactPanelController::acquireLease(std::shared_ptr<DocumentEditSession> session)
{
    QPointer<ArtifactPanelController> self(this);
    std::exception_ptr failure;
    std::optional<WriteLease> lease;
    std::optional<QString> lockMessage;
    if (!session->backendArtifactId) {
        failure = std::make_exception_ptr(ArtifactIOError(QStringLiteral("The document has no id to lease.")));
    } else {
        try {
            lease = co_await ArtifactIO::acquireWriteLease(*session->backendArtifactId);
        } catch (const WriteLeaseLockedException& locked) {
            lockMessage = locked.message();
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (!self || session != self->editSession_)
        co_return;
    session->ready = true;
    if (lease) {
        session->leaseToken = lease->leaseToken;
        session->lockMessage.reset();
        scheduleRenewal(session);
    } else if (lockMessage) {
        session->lockMessage = lockMessage;
    } else {
        qCDebug(lcArtifacts).noquote() << QStringLiteral("[ArtifactPanel] write-lease acquire failed: ") + artifactEditingErrorText(failure);
    }
    notify();
}

void ArtifactPanelController::scheduleRenewal(const std::shared_ptr<DocumentEditSession>& session)
{
    std::weak_ptr<DocumentEditSession> weak = session;
    leaseRenewalTimer_ = std::make_unique<ClockTimer>(clock_->periodic(kLeaseRenewalMs, this, [this, weak] {
        const auto held = weak.lock();
        if (held && held == editSession_)
            ErrorHooks::guardDetached(renewLease(held));
    }));
}

QCoro::Task<> ArtifactPanelController::renewLease(std::shared_ptr<DocumentEditSession> session)
{
    QPointer<ArtifactPanelController> self(this);
    std::exception_ptr failure;
    std::optional<WriteLease> lease;
    std::optional<QString> lockMessage;
    try {
        lease = co_await ArtifactIO::acquireWriteLease(session->backendArtifactId.value_or(QString()));
    } catch (const WriteLeaseLockedException& locked) {
        lockMessage = locked.message();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (lease) {
        if (session == editSession_)
            session->leaseToken = lease->leaseToken;
        co_return;
    }
    if (lockMessage) {
        if (session != editSession_)
            co_return;
        session->lockMessage = lockMessage;
        session->leaseToken.reset();
        leaseRenewalTimer_.reset();
        notify();
        co_return;
    }
    qCDebug(lcArtifacts).noquote() << QStringLiteral("[ArtifactPanel] write-lease renewal failed: ") + artifactEditingErrorText(failure);
    if (session != editSession_)
        co_return;
    std::weak_ptr<DocumentEditSession> weak = session;
    leaseRetryTimer_ = std::make_unique<ClockTimer>(clock_->singleShot(kLeaseRetryMs, this, [this, weak] {
        const auto held = weak.lock();
        if (held && held == editSession_)
            ErrorHooks::guardDetached(renewLease(held));
    }));
}

void ArtifactPanelController::endEditSession()
{
    leaseRenewalTimer_.reset();
    leaseRetryTimer_.reset();
    const std::shared_ptr<DocumentEditSession> old = std::exchange(editSession_, nullptr);
    if (old && old->leaseToken && old->backendArtifactId)
        ErrorHooks::guardDetached(ArtifactIO::releaseWriteLease(*old->backendArtifactId, *old->leaseToken));
}

// ---- saving and discarding

QCoro::Task<> ArtifactPanelController::saveToSource()
{
    if (!current_)
        co_return;
    if (!current_->canSaveToSource())
        throw ArtifactIOError(QStringLiteral("No save destination. Use Save as… (exportAs) instead."));
    // A lease held elsewhere, or none at all, means someone else may be writing: nothing is sent.
    if (editSession_ && editSession_->lockMessage)
        throw WriteLeaseLockedException(*editSession_->lockMessage);
    if (editSession_ && !editSession_->leaseToken)
        throw WriteLeaseMissingException(editSession_->ready
                ? QStringLiteral("This document can't be saved in place right now. Use Save as… instead.")
                : QStringLiteral("Still preparing to edit. Try again in a moment."));

    QPointer<ArtifactPanelController> self(this);
    const OpenArtifact record = *current_;
    const std::shared_ptr<EditableArtifact> artifact = std::dynamic_pointer_cast<EditableArtifact>(record.artifact);
    const std::shared_ptr<DocumentEditSession> session = editSession_;
    isSaving_ = true;
    error_.reset();
    notify();

    std::exception_ptr failure;
    try {
        co_await artifact->flush();
        const QByteArray bytes = artifactEditingBytes(*artifact);
        const std::optional<QString> expected = session ? session->contentHash : std::nullopt;
        const std::optional<QString> token = session ? session->leaseToken : std::nullopt;
        const std::optional<QString> newHash = co_await ArtifactIO::saveToSource(record, expected, token);
        if (session && newHash)
            session->contentHash = newHash;
        if (auto* markdown = dynamic_cast<MarkdownBuffer*>(artifact.get())) {
            markdown->recordSaved(bytes);
        } else if (auto* audio = dynamic_cast<EditableAudio*>(artifact.get())) {
            audio->resetAfterSave();
            audio->markClean(bytes);
        } else {
            artifact->markClean(bytes);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    isSaving_ = false;
    if (failure) {
        error_ = artifactEditingErrorText(failure);
        qCDebug(lcArtifacts).noquote() << QStringLiteral("[ArtifactPanel] save failed: ") + *error_;
        notify();
        std::rethrow_exception(failure);
    }
    notify();
}

QCoro::Task<> ArtifactPanelController::discardChanges()
{
    if (!current_ || !current_->formatHint)
        co_return;
    const auto editable = std::dynamic_pointer_cast<EditableArtifact>(current_->artifact);
    if (!editable)
        co_return;
    if (!editable->originalBytes()) {
        close();
        co_return;
    }
    BufferOptions options;
    if (const auto* markdown = dynamic_cast<const MarkdownBuffer*>(editable.get())) {
        options.prettyPrintJson = markdown->prettyPrintJson();
        options.sourceLanguage = markdown->sourceLanguage();
    }
    std::shared_ptr<EditableArtifact> rebuilt = dynamic_cast<EditableAudio*>(editable.get())
        ? nullptr
        : BufferRegistry::build(*current_->formatHint, *editable->originalBytes(), options);
    if (!rebuilt)
        co_return;
    detachListener();
    editable->dispose();
    OpenArtifact record = *current_;
    record.artifact = std::move(rebuilt);
    record.refreshUrl.reset();
    install(std::move(record));
    notify();
}

// ---- copies and exports

QCoro::Task<QString> ArtifactPanelController::saveAsNewDocument()
{
    if (!current_)
        throw ArtifactIOError(QStringLiteral("No document is open."));
    const auto editable = std::dynamic_pointer_cast<EditableArtifact>(current_->artifact);
    if (!editable || !current_->formatHint)
        throw ArtifactIOError(QStringLiteral("This artifact has no editable content to copy."));
    const QString name = co_await saveArtifactAsNewDocument(editable, *current_->formatHint, current_->title,
                                                            current_->backendArtifactId);
    co_return name;
}

QCoro::Task<QString> ArtifactPanelController::saveArtifactAsNewDocument(std::shared_ptr<EditableArtifact> artifact,
                                                                        DocumentFormat format, QString title,
                                                                        std::optional<QString> derivedFromFileId,
                                                                        std::optional<QString> script)
{
    co_await artifact->flush();
    const QByteArray bytes = artifactEditingBytes(*artifact);
    const bool audio = dynamic_cast<EditableAudio*>(artifact.get()) != nullptr;
    const QString extension = audio ? QStringLiteral("m4a") : fileExtension(format);
    const QString fileName = ArtifactIO::documentFilenameWithExtension(title, extension, QStringLiteral(" (copy)"));
    // An edited audio is rendered as MPEG-4 audio, whatever the format it came in.
    const QString mimeType = audio ? QStringLiteral("audio/mp4") : contentType(format);
    const QString path = artifactEditingWriteTemp(
        QStringLiteral("saveasnew_%1_").arg(QDateTime::currentMSecsSinceEpoch()), fileName, bytes);

    Attachment upload = Attachment::fromLocalFile(fileName, QStringLiteral("pending"), path, mimeType, bytes.size());
    upload.fileType = attachmentFileType(format);
    upload.uploadStatus = UploadStatus::uploading;
    upload.uploadProgress = 0;
    std::exception_ptr failure;
    Attachment done;
    try {
        done = co_await FileUploadService::instance().uploadFile(upload, FileUploadOptions { {}, derivedFromFileId, script });
    } catch (...) {
        failure = std::current_exception();
    }
    QFile::remove(path);
    if (failure)
        std::rethrow_exception(failure);
    if (done.uploadStatus == UploadStatus::error)
        throw ArtifactIOError(done.errorMessage.value_or(QStringLiteral("Upload failed.")));
    if (done.uploadStatus == UploadStatus::duplicate)
        throw ArtifactIOError(QStringLiteral("This already exists — saving an identical copy isn't supported here yet."));
    co_return fileName;
}

QCoro::Task<QByteArray> ArtifactPanelController::fetchWithExpiryRecovery(QString url, bool skipAuth)
{
    QPointer<ArtifactPanelController> self(this);
    const std::optional<QString> refreshUrl = current_ ? current_->refreshUrl : std::nullopt;
    const std::optional<QString> backendId = current_ ? current_->backendArtifactId : std::nullopt;
    std::exception_ptr firstError;
    try {
        const QByteArray bytes = co_await ArtifactIO::fetchUrl(url, { .skipAuth = skipAuth, .suppressErrorToast = true });
        co_return bytes;
    } catch (...) {
        firstError = std::current_exception();
    }
    if (!ArtifactIO::isExpiredUrlError(firstError) || (!refreshUrl && !backendId))
        std::rethrow_exception(firstError);
    std::optional<QString> fresh;
    if (refreshUrl)
        fresh = co_await ArtifactIO::refreshVendorLink(*refreshUrl);
    else if (self)
        fresh = co_await refreshSignedUrl(*backendId);
    if (!fresh || fresh->isEmpty())
        std::rethrow_exception(firstError);
    const QByteArray bytes = co_await ArtifactIO::fetchUrl(*fresh, { .skipAuth = skipAuth, .suppressErrorToast = true });
    co_return bytes;
}

QCoro::Task<std::optional<QString>> ArtifactPanelController::exportAs(std::optional<DocumentFormat> format)
{
    if (!current_)
        co_return std::nullopt;
    const OpenArtifact record = *current_;
    if (record.formatHint) {
        if (const auto editable = std::dynamic_pointer_cast<EditableArtifact>(record.artifact)) {
            co_await editable->flush();
            const DocumentFormat target = format.value_or(*record.formatHint);
            std::optional<QByteArray> converted;
            if (target != *record.formatHint)
                converted = editable->serializeAs(target);
            const QByteArray bytes = converted ? *converted : artifactEditingBytes(*editable);
            const std::optional<QString> path = co_await ArtifactIO::exportLocal(bytes, record, target);
            co_return path;
        }
        QString url;
        bool skipAuth = false;
        if (const auto* video = dynamic_cast<VideoArtifact*>(record.artifact.get())) {
            url = video->currentUrl();
        } else if (const auto* audio = dynamic_cast<AudioArtifact*>(record.artifact.get())) {
            url = audio->currentUrl();
        } else if (const auto* image = dynamic_cast<ImageArtifact*>(record.artifact.get())) {
            url = image->currentUrl();
        } else if (const auto* file = dynamic_cast<UrlOnlyArtifact*>(record.artifact.get())) {
            url = file->url();
            skipAuth = true;
        } else if (const auto* stored = dynamic_cast<ServerDocumentArtifact*>(record.artifact.get())) {
            url = stored->downloadUrl();
            skipAuth = true;
        }
        if (!url.isEmpty()) {
            const QByteArray bytes = co_await fetchWithExpiryRecovery(url, skipAuth);
            const std::optional<QString> path = co_await ArtifactIO::exportLocal(bytes, record, *record.formatHint);
            co_return path;
        }
    }
    throw ArtifactIOError(QStringLiteral("This cannot be downloaded."));
}

QCoro::Task<std::optional<QString>> ArtifactPanelController::exportMarkdownConverted(QString targetFormat, bool share)
{
    const auto* markdown = current_ ? dynamic_cast<MarkdownBuffer*>(current_->artifact.get()) : nullptr;
    if (!markdown || isConverting_)
        co_return std::nullopt;
    QPointer<ArtifactPanelController> self(this);
    const QString title = current_->title;
    const QString text = markdown->text();
    isConverting_ = true;
    notify();
    std::exception_ptr failure;
    std::optional<QString> result;
    try {
        const QByteArray bytes = co_await ArtifactIO::convertMarkdown(title, text, targetFormat);
        const QString fileName = ArtifactIO::documentFilenameWithExtension(title, targetFormat);
        if (share)
            co_await ArtifactIO::shareBytes(bytes, QStringLiteral("application/pdf"));
        else
            result = co_await ArtifactIO::saveRawBytesAs(bytes, targetFormat, fileName);
    } catch (...) {
        failure = std::current_exception();
    }
    if (self) {
        isConverting_ = false;
        notify();
    }
    if (failure)
        std::rethrow_exception(failure);
    co_return result;
}

// ---- the audio edit mode

QCoro::Task<> ArtifactPanelController::enterAudioEditMode()
{
    const auto* audio = current_ ? dynamic_cast<AudioArtifact*>(current_->artifact.get()) : nullptr;
    if (!audio || isEnteringAudioEdit_)
        co_return;
    QPointer<ArtifactPanelController> self(this);
    isEnteringAudioEdit_ = true;
    error_.reset();
    notify();
    const OpenArtifact record = *current_;
    const int generation = loadGeneration_;
    const QString firstUrl = audio->url();
    const auto overtaken = [&] {
        return !self || generation != self->loadGeneration_ || !self->current_ || self->current_->id != record.id;
    };

    std::shared_ptr<AudioEditTools> tools = audioTools_;
    QString path;
    bool wasOvertaken = false;
    std::exception_ptr failure;
    try {
        const bool located = tools && co_await tools->locate();
        if (!self)
            co_return;
        if (!located) {
            error_ = QStringLiteral("This computer isn't set up to edit audio yet.");
        } else {
            const QByteArray bytes = co_await ArtifactIO::fetchUrl(firstUrl, { .skipAuth = false, .suppressErrorToast = true });
            if (overtaken()) {
                wasOvertaken = true;
            } else {
                path = artifactEditingWriteTemp(QStringLiteral("quenby_audio_src_%1_")
                                                    .arg(QUuid::createUuid().toString(QUuid::WithoutBraces)),
                                                QStringLiteral("audio"), bytes);
                const QVariant probe = co_await tools->probeAudio(path);
                if (overtaken()) {
                    wasOvertaken = true;
                } else {
                    const QList<double> peaks = co_await tools->decodePeaks(path);
                    if (overtaken()) {
                        wasOvertaken = true;
                    } else {
                        std::shared_ptr<EditableAudio> editable = tools->makeEditable(probe, path, peaks, firstUrl);
                        detachListener();
                        current_->artifact->dispose();
                        OpenArtifact next = *current_;
                        next.formatHint = DocumentFormat::audio;
                        next.artifact = std::move(editable);
                        next.refreshUrl.reset();
                        install(std::move(next));
                        path.clear();
                        tools->checkForUpdate();
                    }
                }
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!path.isEmpty() && (wasOvertaken || failure))
        QFile::remove(path);
    if (!self)
        co_return;
    if (wasOvertaken) {
        if (record.backendArtifactId && current_ && current_->backendArtifactId == record.backendArtifactId)
            error_ = QStringLiteral("Opening the editor got interrupted. Please try again.");
    } else if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const AudioToolsError& toolsError) {
            error_ = toolsError.message();
        } catch (...) {
            error_ = friendlyErrorMessage(failure, QStringLiteral("open this audio for editing"));
            qCDebug(lcArtifacts).noquote() << QStringLiteral("[ArtifactPanel] enterAudioEditMode failed: ") + artifactEditingErrorText(failure);
        }
    }
    isEnteringAudioEdit_ = false;
    notify();
}

void ArtifactPanelController::exitAudioEditMode(std::shared_ptr<EditableAudio> editable)
{
    if (!editable)
        return;
    const QString sourcePath = editable->sourceFilePath();
    if (current_ && current_->artifact == editable) {
        detachListener();
        OpenArtifact next = *current_;
        next.formatHint = DocumentFormat::audio;
        next.artifact = std::make_shared<AudioArtifact>(editable->originalUrl());
        install(std::move(next));
        notify();
    }
    disposeLater(editable, true);
    clock_->callAfter(kAudioSourceDeleteMs, this, [sourcePath] {
        if (!sourcePath.isEmpty() && QFile::exists(sourcePath))
            QFile::remove(sourcePath);
    });
}
