#include "services/attachments/attachment_staging_controller.h"

void AttachmentStagingController::add(const Attachment& attachment)
{
    attachments_.append(attachment);
    notifyListeners();
}

void AttachmentStagingController::update(const QString& id, const Attachment& attachment)
{
    for (Attachment& staged : attachments_) {
        if (staged.id == id) {
            staged = attachment;
            notifyListeners();
            return;
        }
    }
    if (sessionSink_)
        sessionSink_(id, attachment);
}

void AttachmentStagingController::remove(const QString& id)
{
    const qsizetype before = attachments_.size();
    attachments_.removeIf([&](const Attachment& a) { return a.id == id; });
    if (attachments_.size() < before)
        notifyListeners();
}

void AttachmentStagingController::clear()
{
    if (attachments_.isEmpty())
        return;
    attachments_.clear();
    notifyListeners();
}

bool AttachmentStagingController::hasActiveUploads() const
{
    for (const Attachment& a : attachments_) {
        if (a.uploadStatus == UploadStatus::pending || a.uploadStatus == UploadStatus::uploading
            || a.uploadStatus == UploadStatus::duplicate)
            return true;
    }
    return false;
}
