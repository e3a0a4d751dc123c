#include "services/uploads/document_upload_queue.h"

#include "services/uploads/upload_cancel_token.h"

#include <QPointer>

namespace {

QPointer<DocumentUploadQueue>& documentUploadQueueCurrent()
{
    static QPointer<DocumentUploadQueue> current;
    return current;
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

Completer<bool> DocumentUploadQueue::addToOrlo(QList<UploadFile>, QString, std::optional<QString>)
{
    Completer<bool> done;
    done.complete(true);
    return done;
}

Completer<bool> DocumentUploadQueue::addToDrive(QList<UploadFile>, QString, QString, QString)
{
    Completer<bool> done;
    done.complete(true);
    return done;
}

Completer<bool> DocumentUploadQueue::addJobs(QList<UploadFile>, bool, QString, UploadRunner, QString)
{
    Completer<bool> done;
    done.complete(true);
    return done;
}

bool DocumentUploadQueue::pendingIn(const QString& scope) const
{
    for (const auto& job : jobs_)
        if (job->scope == scope && !job->error)
            return true;
    return false;
}

void DocumentUploadQueue::remove(const std::shared_ptr<UploadJob>&) {}
void DocumentUploadQueue::retry(const std::shared_ptr<UploadJob>&) {}

void DocumentUploadQueue::dispose()
{
    if (disposed_)
        return;
    if (documentUploadQueueCurrent() == this)
        documentUploadQueueCurrent() = nullptr;
    disposed_ = true;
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

QCoro::Task<> DocumentUploadQueue::pump() { co_return; }
QCoro::Task<> DocumentUploadQueue::runOne(std::shared_ptr<UploadJob>) { co_return; }
void DocumentUploadQueue::stopAll() {}
void DocumentUploadQueue::notify()
{
    if (!disposed_)
        notifyListeners();
}

QCoro::Task<UploadRunResult> uploadToOrlo(std::shared_ptr<UploadJob>, std::optional<QString>, std::function<void(double)>,
                                          std::shared_ptr<UploadCancelToken>)
{
    co_return UploadRunResult::done();
}
