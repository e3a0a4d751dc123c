// Sends one local file into a folder of a connected drive by a resumable, chunked upload through the server.
// Used by the upload queue (one upload at a time); keeps nothing between uploads (a retry starts over).
//
// The wire (the source and upload ids each one encoded path segment):
// 1. POST "/sources/<source>/uploads" {parentId, name, size, mimeType}: "uploadId" (required), "chunkSize"
//    (5 MiB when missing or below 1), "maxBytes".
// 2. PUT "/sources/<source>/uploads/<upload>" per chunk, "application/octet-stream", "Content-Range: bytes
//    <first>-<last>/<size>": "done" true (with the entry under "item", else "entry"), or "received" (the next
//    offset; between 0 and the size, else ignored), so the server can rewind.
// 3. DELETE on the upload path clears an unfinished upload (not awaited; a failure is only logged).
// All three carry the delegation headers read once at the start and `delegationPinned` (every request acts
// for the same person even if the operator switches team meanwhile) and `suppressErrorToast`.
//
// Rules: files above 100 MiB (exactly 100 MiB passes) and empty files are refused before any request;
// "maxBytes" smaller than the file clears the upload. A chunk is sent again on passing trouble: 503 with
// code "busy" waits 2, 4, 8, 8 ... s (at most 90 s of waiting per chunk, ended at once by a stop) and is then
// not cleared; any other failure except a 4xx (408 and 429 are repeated) waits 1, 2, 4 s, three repeats at
// most. Four answers in a row that move the offset no further fail the upload. Only one chunk is in memory.
// Waits run on the HTTP client's clock (a fake clock in tests).
//
// The outcome is the new entry, a `SourceUploadFailure` worded for the operator (with whether "Retry" makes
// sense, whether the server already dropped the upload, and the server's refusal code), or a stop. A stop
// during the start request comes back as the failure of that request: the queue treats the job as stopped
// because its token is cancelled. Diagnostics: "[SourceUploadService] ..." on the console.
//
// Tests: tests/upload_queue/source_upload_test.cpp against the stand-in service.
#pragma once

#include "models/document_source.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class Clock;
class UploadCancelToken;

struct SourceUploadFailure {
    QString message; // the sentence shown to the operator
    bool canRetry = true;
    bool expired = false; // the server dropped the upload already: nothing to clear
    std::optional<QString> code;
};

struct SourceUploadOutcome {
    std::optional<SourceEntry> entry;          // done
    std::optional<SourceUploadFailure> failure; // failed
    bool cancelled = false;                     // stopped through the token

    bool ok() const { return entry.has_value(); }
};

class SourceUploadService {
public:
    static constexpr qint64 kMaxBytes = 104'857'600;
    static constexpr qint64 kDefaultChunkBytes = 5'242'880;
    static constexpr qint64 kBusyTotalMs = 90'000;

    static SourceUploadService& instance();
    // `clock` for the waits; the HTTP client's clock when none.
    explicit SourceUploadService(Clock* clock = nullptr);

    QCoro::Task<SourceUploadOutcome> upload(std::shared_ptr<UploadCancelToken> token, QString sourceId, QString mimeType,
                                            QString fileName, std::function<void(double fraction)> onProgress,
                                            QString folderId, QString localPath) const;

private:
    Clock* clock_;
};
