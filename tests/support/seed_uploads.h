// What the stand-in general host answers for uploads and library documents (seed_uploads.cpp):
// - POST /upload/multiple: the multipart form's `files` part; a file named dup-*.pdf answers a duplicate of
//   the library document kUploadsSeedDuplicateId, a file named fail-* answers 500 with kUploadsSeedFailure,
//   any other file a record {id "file-<n>", url <host>/files/<n>/<name>} under data.successful.
// - POST /documents/:id/clone: a copy "<id>-copy" named "Copy of <name>"; an id starting "broken" answers 500.
// - POST /documents/:id/reprocess: {id, processingStatus "processing"}.
// - GET /documents/:id: the document record.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

inline constexpr const char* kUploadsSeedDuplicateId = "doc-dup-1";
inline constexpr const char* kUploadsSeedDuplicateName = "Quarterly plan.pdf";
inline constexpr const char* kUploadsSeedFailure = "Storage is unavailable";

// One part of a multipart form as the stand-in read it.
struct UploadsSeedPart {
    QByteArray name;
    QByteArray fileName; // empty for a plain field
    QByteArray contentType;
    QByteArray body;
};

// The parts of a multipart/form-data body, in order; empty when it does not parse.
QList<UploadsSeedPart> uploadsSeedParts(const QByteArray& contentType, const QByteArray& body);
