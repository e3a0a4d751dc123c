#include "widgets/interrupts/ask_file_uploads.h"

#include "models/attachment.h"
#include "services/uploads/file_upload_service.h"
#include "toolkit/log_categories.h"

#include <QFileInfo>
#include <QMimeDatabase>

QCoro::Task<std::optional<AskUploadedFile>> uploadAskFile(QString path)
{
    const QFileInfo info(path);
    const QString mime = QMimeDatabase().mimeTypeForFile(info).name();
    Attachment staged = Attachment::fromLocalFile(info.fileName(), Attachment::generateId(QStringLiteral("ask")), path, mime, info.size());
    const Attachment done = co_await FileUploadService::instance().uploadFile(std::move(staged));
    if (done.uploadStatus != UploadStatus::success) {
        qCInfo(lcUploads).noquote() << QStringLiteral("[AskFileUploads] upload failed: ") + done.errorMessage.value_or(QString());
        co_return std::nullopt;
    }
    co_return AskUploadedFile {done.id, done.fileName};
}

void installAskFileUploads()
{
    AskFileHooks::instance().upload = [](QString path) { return uploadAskFile(std::move(path)); };
}
