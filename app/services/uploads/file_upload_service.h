// Uploads one local file described by an Attachment to POST /upload/multiple on the API host and returns
// a copy of the attachment recording the outcome: `success` with the server's id and address,
// `duplicate` with the library document that already holds the same file, or `error` with a message
// for the user. It never throws for a server or transport failure: the outcome is the returned copy.
//
//     Attachment done = co_await FileUploadService::instance().uploadFile(staged, {.onProgress = show});
//
// Rules:
// - Checked before any request: a local path ("No local file path provided"), the file's existence
//   ("File not found") and its size, at most 26,214,400 bytes inclusive ("File exceeds 25MB limit").
// - The form: `files` (streamed from disk, never read whole, under the attachment's file name and media
//   type), `fileType`, `metadata` `{"tags":[]}`, then `derivedFromFileId` (only when non-empty) and
//   `script` (trimmed, whenever given).
// - Progress: 0 before anything is sent, then the rounded percent of each send report with a known total.
// - The answer's shapes are examined in a fixed order (examineUploadAnswer); the first that applies decides.
// - Errors leave `uploadProgress` as it was.
// Seams: the shared HTTP client (ApiHttpClient::http()); uploader() fills the intake's AttachmentUpload.
// Tests: tests/uploads/ against the stand-in service's /upload/multiple (seed_uploads.cpp).
#pragma once

#include "models/attachment.h"
#include "services/attachments/attachment_intake.h"

#include <QCoroTask>
#include <QJsonValue>
#include <QString>

#include <functional>
#include <optional>

struct FileUploadOptions {
    std::function<void(int percent)> onProgress;
    std::optional<QString> derivedFromFileId; // the back-end file this upload is a copy or derivative of
    std::optional<QString> script;
};

// What the answer's body holds, by the first rule that applies.
struct UploadAnswerShape {
    enum class Kind { none, record, duplicate };
    Kind kind = Kind::none;
    QJsonValue record;                            // with Kind::record: the file record (any JSON value)
    std::optional<ExistingDocumentMatch> match;   // with Kind::duplicate: a valid match, or none
};

// A list's first element is the record; an object's `files`, `duplicates`, `data` (a list), `data.successful`,
// `data.duplicates`, then `data` itself (an object), in that order. A duplicate entry without a valid
// `existing` match ends the search with no match.
UploadAnswerShape examineUploadAnswer(const QJsonValue& body);

class FileUploadService {
public:
    static constexpr qint64 kMaxFileBytes = 26'214'400;
    static constexpr const char* kUploadPath = "/upload/multiple";

    static FileUploadService& instance();

    QCoro::Task<Attachment> uploadFile(Attachment attachment, FileUploadOptions options = {}) const;

    // The intake's uploader: uploadFile with the intake's progress callback.
    static AttachmentUpload uploader();

    // The public address of the cloud object store for records that carry `bucketName` and `path`.
    static QString storageBaseUrl();

private:
    FileUploadService() = default;
};
