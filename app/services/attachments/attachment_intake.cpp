#include "services/attachments/attachment_intake.h"

#include "services/attachments/attachment_staging_controller.h"
#include "services/attachments/clipboard_paste_service.h"
#include "services/attachments/image_compression.h"
#include "toolkit/log_categories.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <exception>
#include <memory>

AttachmentIntakeFile AttachmentIntakeFile::fromPasted(const PastedFile& pasted)
{
    return { pasted.name, pasted.path, pasted.mimeType };
}

AttachmentIntakeFile AttachmentIntakeFile::fromPath(const QString& path)
{
    return { QFileInfo(path).fileName(), path, std::nullopt };
}

namespace AttachmentIntake {

namespace {

// The file's length, or nothing with `error` set when it cannot be read.
std::optional<qint64> readLength(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return std::nullopt;
    }
    return file.size();
}

struct Writer {
    QPointer<AttachmentStagingController> staging;
    std::function<bool()> canWriteBack;

    bool allowed() const { return staging && (!canWriteBack || canWriteBack()); }
    void update(const QString& id, const Attachment& attachment) const
    {
        if (allowed())
            staging->update(id, attachment);
    }
};

} // namespace

QString mimeTypeForName(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString extension = (dot > 0 && dot < name.size() - 1) ? name.mid(dot + 1).toLower() : QString();
    return ClipboardPasteService::mimeFromExtension(extension);
}

QCoro::Task<void> addFiles(QList<AttachmentIntakeFile> files, QString logTag, AttachmentStagingController* staging,
                           AttachmentUpload upload, Callbacks callbacks)
{
    if (files.isEmpty() || !staging)
        co_return;
    const int staged = staging->count();
    if (staged >= kMaxFiles) {
        if (callbacks.onWarning)
            callbacks.onWarning(QStringLiteral("Maximum 10 files allowed"), std::nullopt);
        co_return;
    }
    const int room = kMaxFiles - staged;
    if (files.size() > room) {
        files = files.mid(0, room);
        if (callbacks.onWarning)
            callbacks.onWarning(QStringLiteral("Maximum 10 files allowed"),
                                QStringLiteral("Kept the first %1.").arg(room));
    }
    auto writer = std::make_shared<Writer>();
    writer->staging = staging;
    writer->canWriteBack = callbacks.canWriteBack;
    for (const AttachmentIntakeFile& file : files) {
        // One file at a time: each is staged, compressed and uploaded before the next is looked at.
        QString readError;
        const std::optional<qint64> length = readLength(file.path, &readError);
        if (!length) {
            qCDebug(lcChat).noquote()
                << QStringLiteral("[%1] Could not read \"%2\": %3").arg(logTag, file.name, readError);
            if (callbacks.onError)
                callbacks.onError(QStringLiteral("Could not read ") + file.name);
            continue;
        }
        if (*length > kMaxFileBytes) {
            if (callbacks.onWarning)
                callbacks.onWarning(QStringLiteral("File too large"), QStringLiteral("Max 25MB."));
            continue;
        }
        const QString mimeType = file.mimeType.value_or(mimeTypeForName(file.name));
        Attachment current
            = Attachment::fromLocalFile(file.name, Attachment::generateId(file.name), file.path, mimeType, *length);
        if (!writer->staging)
            co_return;
        writer->staging->add(current);
        qCDebug(lcChat).noquote() << QStringLiteral("[%1] Added attachment \"%2\" path=%3 size=%4")
                                         .arg(logTag, file.name, file.path)
                                         .arg(*length);

        if (current.fileType == AttachmentFileType::IMAGE) {
            Attachment compressed = co_await compressAttachmentIfImage(current);
            if (compressed.localPath != current.localPath) {
                current = compressed;
                writer->update(current.id, current);
            }
        }

        const QString stagedId = current.id;
        try {
            const Attachment sent = current;
            std::function<void(int)> onProgress = [writer, sent](int percent) {
                Attachment::Changes changes;
                changes.uploadStatus = UploadStatus::uploading;
                changes.uploadProgress = percent;
                writer->update(sent.id, sent.copyWith(changes));
            };
            QCoro::Task<Attachment> uploading = upload(current, std::move(onProgress));
            Attachment uploaded = co_await std::move(uploading);
            qCDebug(lcChat).noquote() << QStringLiteral("[%1] Upload complete \"%2\" status=%3 url=%4")
                                             .arg(logTag, file.name, uploadStatusLogName(uploaded.uploadStatus),
                                                  uploaded.url.value_or(QStringLiteral("null")));
            writer->update(stagedId, uploaded);
            if (uploaded.uploadStatus == UploadStatus::duplicate && callbacks.onDuplicate)
                callbacks.onDuplicate(uploaded);
        } catch (const std::exception& error) {
            const QString text = QString::fromUtf8(error.what());
            qCDebug(lcChat).noquote()
                << QStringLiteral("[%1] Upload FAILED \"%2\" error=%3").arg(logTag, file.name, text);
            Attachment::Changes changes;
            changes.uploadStatus = UploadStatus::error;
            changes.errorMessage = text;
            writer->update(stagedId, current.copyWith(changes));
            if (callbacks.onError)
                callbacks.onError(QStringLiteral("Failed to upload ") + file.name);
        }
    }
}

} // namespace AttachmentIntake
