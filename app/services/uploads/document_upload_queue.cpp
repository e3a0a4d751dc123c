#include "services/uploads/document_upload_queue.h"

#include "services/documents/document_service.h"
#include "services/uploads/file_upload_service.h"
#include "services/uploads/source_upload_service.h"
#include "services/uploads/upload_cancel_token.h"
#include "toolkit/log_categories.h"
#include "utils/exception_text.h"

#include <QFileInfo>
#include <QPointer>

#include <algorithm>

namespace {

const char* const kUploadQueueUnreadable = "I couldn't read this file on your computer.";
const char* const kUploadQueueNoConnection = "The upload didn't go through. Check your connection and try again.";
const char* const kUploadQueueFailed = "The upload didn't go through. Try again.";

QPointer<DocumentUploadQueue>& documentUploadQueueCurrent()
{
    static QPointer<DocumentUploadQueue> current;
    return current;
}

QString uploadQueueQuoted(const QString& text)
{
    return u'"' + text + u'"';
}

QCoro::Task<UploadRunResult> uploadQueueToDrive(std::shared_ptr<UploadJob> job, QString sourceId, QString folderId,
                                                std::function<void(double)> onProgress, std::shared_ptr<UploadCancelToken> token)
{
    SourceUploadOutcome outcome = co_await SourceUploadService::instance().upload(
        token, sourceId, DocumentUploadQueue::uploadMimeType(job->file), job->name(), std::move(onProgress), folderId, job->file.path);
    if (outcome.cancelled)
        co_return UploadRunResult::stopped();
    if (outcome.failure)
        co_return UploadRunResult::failed(outcome.failure->message, outcome.failure->canRetry, outcome.failure->code);
    job->entry = std::move(outcome.entry);
    co_return UploadRunResult::done();
}

} // namespace

UploadRunResult UploadRunResult::failed(QString message, bool canRetry, std::optional<QString> code)
{
    UploadRunResult result;
    result.error = std::move(message);
    result.canRetry = canRetry;
    result.errorCode = std::move(code);
    return result;
}

DocumentUploadQueue::DocumentUploadQueue(QObject* parent)
    : ChangeNotifier(parent)
{
    documentUploadQueueCurrent() = this;
}

DocumentUploadQueue::~DocumentUploadQueue()
{
    dispose();
}

Completer<bool> DocumentUploadQueue::addToOrlo(QList<UploadFile> files, QString label, std::optional<QString> folderPath)
{
    UploadRunner runner = [folderPath](std::shared_ptr<UploadJob> job, std::function<void(double)> onProgress,
                                       std::shared_ptr<UploadCancelToken> token) {
        return uploadToOrlo(std::move(job), folderPath, std::move(onProgress), std::move(token));
    };
    return addJobs(std::move(files), false, std::move(label), std::move(runner), QStringLiteral("orlo"));
}

Completer<bool> DocumentUploadQueue::addToDrive(QList<UploadFile> files, QString sourceId, QString folderId, QString label)
{
    const QString scope = driveScope(sourceId, folderId);
    UploadRunner runner = [sourceId, folderId](std::shared_ptr<UploadJob> job, std::function<void(double)> onProgress,
                                               std::shared_ptr<UploadCancelToken> token) {
        return uploadQueueToDrive(std::move(job), sourceId, folderId, std::move(onProgress), std::move(token));
    };
    return addJobs(std::move(files), true, std::move(label), std::move(runner), scope);
}

Completer<bool> DocumentUploadQueue::addJobs(QList<UploadFile> files, bool stoppable, QString label, UploadRunner runner, QString scope)
{
    Completer<bool> left;
    if (disposed_ || files.isEmpty()) {
        left.complete(true);
        return left;
    }
    QList<std::weak_ptr<UploadJob>> added;
    for (UploadFile& file : files) {
        auto job = std::make_shared<UploadJob>();
        job->file = std::move(file);
        job->scope = scope;
        job->label = label;
        job->stoppable = stoppable;
        job->runner = runner;
        jobs_.append(job);
        added.append(job);
    }
    // Completes once none of these jobs is listed any more, or the queue is disposed; then lets go.
    auto watch = std::make_shared<QMetaObject::Connection>();
    const auto check = [this, added, left, watch] {
        const bool anyLeft = std::any_of(added.begin(), added.end(), [this](const std::weak_ptr<UploadJob>& weak) {
            const std::shared_ptr<UploadJob> job = weak.lock();
            return job && jobs_.contains(job);
        });
        if (disposed_ || !anyLeft) {
            QObject::disconnect(*watch);
            left.complete(true);
        }
    };
    *watch = connect(this, &ChangeNotifier::changed, this, check);
    notify();
    [[maybe_unused]] QCoro::Task<> running = pump();
    return left;
}

bool DocumentUploadQueue::pendingIn(const QString& scope) const
{
    return std::any_of(jobs_.begin(), jobs_.end(), [&scope](const std::shared_ptr<UploadJob>& job) { return job->scope == scope && !job->error; });
}

void DocumentUploadQueue::remove(const std::shared_ptr<UploadJob>& job)
{
    if (!job)
        return;
    if (job->cancelToken)
        job->cancelToken->cancel();
    jobs_.removeOne(job);
    notify();
}

void DocumentUploadQueue::retry(const std::shared_ptr<UploadJob>& job)
{
    if (disposed_ || !job || !job->error || !jobs_.contains(job))
        return;
    job->error.reset();
    job->errorCode.reset();
    job->progress = 0;
    notify();
    [[maybe_unused]] QCoro::Task<> running = pump();
}

void DocumentUploadQueue::dispose()
{
    if (disposed_)
        return;
    if (documentUploadQueueCurrent() == this)
        documentUploadQueueCurrent() = nullptr;
    disposed_ = true;
    for (const auto& job : jobs_)
        if (job->cancelToken)
            job->cancelToken->cancel();
    notifyListeners();
}

QString DocumentUploadQueue::driveScope(const QString& sourceId, const QString& folderId)
{
    return QStringLiteral("drive|") + sourceId + u'|' + folderId;
}

QString DocumentUploadQueue::uploadMimeType(const UploadFile& file)
{
    if (file.mimeType && !file.mimeType->isEmpty())
        return *file.mimeType;
    return AttachmentIntake::mimeTypeForName(file.name);
}

void DocumentUploadQueue::stopAllForTeamSwitch()
{
    if (DocumentUploadQueue* queue = current())
        queue->stopAll();
}

DocumentUploadQueue* DocumentUploadQueue::current()
{
    return documentUploadQueueCurrent().data();
}

QCoro::Task<> DocumentUploadQueue::pump()
{
    if (pumping_)
        co_return;
    pumping_ = true;
    const QPointer<DocumentUploadQueue> self(this);
    try {
        while (self && !self->disposed_) {
            const auto next = std::find_if(self->jobs_.begin(), self->jobs_.end(),
                                           [](const std::shared_ptr<UploadJob>& job) { return !job->running && !job->error; });
            if (next == self->jobs_.end())
                break;
            const std::shared_ptr<UploadJob> job = *next;
            co_await self->runOne(job);
        }
    } catch (...) {
        qCWarning(lcDocuments).noquote() << QStringLiteral("[DocumentUploadQueue] the run loop stopped: ") + exceptionText(std::current_exception());
    }
    if (self)
        self->pumping_ = false;
}

QCoro::Task<> DocumentUploadQueue::runOne(std::shared_ptr<UploadJob> job)
{
    const QPointer<DocumentUploadQueue> self(this);
    auto token = std::make_shared<UploadCancelToken>();
    job->running = true;
    job->entry.reset();
    job->notice.reset();
    job->noticeTitle.reset();
    job->noticeWarning = false;
    job->cancelToken = token;
    notify();
    const std::weak_ptr<UploadJob> weakJob = job;
    std::function<void(double)> onProgress = [self, weakJob](double fraction) {
        const std::shared_ptr<UploadJob> progressed = weakJob.lock();
        if (!self || !progressed)
            return;
        progressed->progress = std::clamp(fraction, 0.0, 1.0);
        self->notify();
    };
    UploadRunResult result;
    bool threw = false;
    try {
        result = co_await job->runner(job, onProgress, token);
    } catch (...) {
        threw = true;
        qCDebug(lcDocuments).noquote() << QStringLiteral("[DocumentUploadQueue] ") + job->name() + QStringLiteral(": ")
                + exceptionText(std::current_exception());
    }
    bool settled = false;
    if (token->isCancelled() || (!threw && result.cancelled)) {
        if (self)
            self->jobs_.removeOne(job);
    } else if (threw) {
        job->error = QString::fromUtf8(kUploadQueueFailed);
        job->errorCode.reset();
        job->canRetry = true;
        settled = true;
    } else if (result.error) {
        job->error = result.error;
        job->errorCode = result.errorCode;
        job->canRetry = result.canRetry;
        settled = true;
    } else {
        if (self)
            self->jobs_.removeOne(job);
        settled = true;
    }
    job->running = false;
    job->cancelToken.reset();
    if (!self)
        co_return;
    self->notify();
    if (settled && !self->disposed_)
        emit self->settled(job);
}

void DocumentUploadQueue::stopAll()
{
    if (disposed_ || jobs_.isEmpty())
        return;
    for (const auto& job : jobs_)
        if (job->cancelToken)
            job->cancelToken->cancel();
    jobs_.clear();
    notify();
}

void DocumentUploadQueue::notify()
{
    if (!disposed_)
        notifyListeners();
}

QCoro::Task<UploadRunResult> uploadToOrlo(std::shared_ptr<UploadJob> job, std::optional<QString> folderPath,
                                          std::function<void(double)> onProgress, std::shared_ptr<UploadCancelToken> token)
{
    const QFileInfo info(job->file.path);
    if (!info.exists() || !info.isFile() || !info.isReadable())
        co_return UploadRunResult::failed(QString::fromUtf8(kUploadQueueUnreadable), true);
    const qint64 size = info.size();
    if (size > DocumentUploadQueue::kMaxLibraryBytes)
        co_return UploadRunResult::failed(QStringLiteral("Over 25 MB. Files up to 25 MB can be added to Orlo."), false);
    // The library keeps the file as it is: the bytes go up unchanged, under the file's own name.
    const Attachment attachment = Attachment::fromLocalFile(job->name(), Attachment::generateId(job->name()), job->file.path,
                                                            DocumentUploadQueue::uploadMimeType(job->file), size);
    if (token->isCancelled())
        co_return UploadRunResult::stopped();
    FileUploadOptions options;
    options.onProgress = [onProgress](int percent) {
        if (onProgress)
            onProgress(percent / 100.0);
    };
    const Attachment sent = co_await FileUploadService::instance().uploadFile(attachment, std::move(options));
    if (token->isCancelled())
        co_return UploadRunResult::stopped();
    if (sent.uploadStatus == UploadStatus::duplicate) {
        const QString existing = sent.duplicateOf && !sent.duplicateOf->fileName.isEmpty() ? sent.duplicateOf->fileName : job->name();
        job->noticeTitle = QStringLiteral("Already in your files");
        job->notice = uploadQueueQuoted(job->name()) + QStringLiteral(" is already here as ") + uploadQueueQuoted(existing) + u'.';
        co_return UploadRunResult::done();
    }
    if (sent.uploadStatus != UploadStatus::success)
        co_return UploadRunResult::failed(QString::fromUtf8(kUploadQueueNoConnection), true);
    if (folderPath) {
        bool filed = false;
        if (sent.id != attachment.id) {
            const ApiResult<std::optional<Document>> moved = co_await DocumentService().updateDocument(sent.id, std::nullopt, *folderPath);
            filed = moved.ok();
            if (!moved)
                qCDebug(lcDocuments).noquote() << QStringLiteral("[DocumentUploadQueue] ") + job->name() + QStringLiteral(": ")
                        + moved.error().describe();
        }
        if (!filed) {
            job->noticeTitle = QStringLiteral("Added, not filed");
            job->noticeWarning = true;
            job->notice = uploadQueueQuoted(job->name()) + QStringLiteral(" is in Orlo, but I couldn't put it in ") + job->label + u'.';
        }
    }
    co_return UploadRunResult::done();
}
