// The one app-wide queue of files the operator is adding, to the document library ("orlo") or to a folder
// of a connected drive. A root model (AppScope); the documents page and the drive browser add files, draw
// its jobs as rows and listen to `settled`.
//
// - One job runs at a time, in the order added; files added while one runs wait behind it.
// - A failed job stays in the list with its error (skipped by the run loop) until `retry` or `remove`.
// - `settled` carries each job once per run that was not stopped: a success (already out of the list, with
//   its drive `entry` or its notice) or a failure (still in the list, with its error).
// - `stopAllForTeamSwitch` (the team context's and the sign-in's stop hooks) cancels every token and empties
//   the list: stopped jobs never settle.
// - Library uploads are sent byte for byte under the file's own name (no picture recompression), at most
//   25 MiB; a duplicate ends as a success with the notice "Already in your files"; a file that cannot be moved
//   into the chosen folder is still added, with the warning "Added, not filed". A stop while a library
//   request is in flight takes effect when it returns (the file may already be in the library; it is not
//   filed). Drive uploads go through SourceUploadService.
// - `changed()` fires after every change of the list or of a job, never after disposal.
// Diagnostics: "[DocumentUploadQueue] <file name>: <error>".
//
// Tests: tests/upload_queue/ against the stand-in service.
#pragma once

#include "models/document_source.h"
#include "services/attachments/attachment_intake.h"
#include "toolkit/change_notifier.h"
#include "toolkit/completer.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class UploadCancelToken;
struct UploadJob;

// A local file to send: its path, name and optional MIME type.
using UploadFile = AttachmentIntakeFile;

// How one run of a job ended. A runner may also throw: that is a failure "The upload didn't go through. Try
// again." (or a stop when the token was cancelled).
struct UploadRunResult {
    std::optional<QString> error; // none: done
    std::optional<QString> errorCode;
    bool canRetry = true;
    bool cancelled = false;

    static UploadRunResult done() { return {}; }
    static UploadRunResult stopped() { UploadRunResult r; r.cancelled = true; return r; }
    static UploadRunResult failed(QString message, bool canRetry, std::optional<QString> code = std::nullopt);
};

using UploadRunner = std::function<QCoro::Task<UploadRunResult>(std::shared_ptr<UploadJob> job, std::function<void(double)> onProgress,
                                                                std::shared_ptr<UploadCancelToken> token)>;

// One file on its way; owned by the queue, read by the pages.
struct UploadJob {
    UploadFile file;
    QString scope; // "orlo", or DocumentUploadQueue::driveScope(source, folder)
    QString label; // the destination in words
    bool stoppable = false; // a running drive job offers a stop button
    UploadRunner runner;
    double progress = 0;
    bool running = false;
    std::optional<QString> error; // a job with an error is not run again until retried
    std::optional<QString> errorCode;
    bool canRetry = true;
    std::optional<SourceEntry> entry; // the new drive entry after a drive upload
    std::optional<QString> notice;
    std::optional<QString> noticeTitle;
    bool noticeWarning = false;
    std::shared_ptr<UploadCancelToken> cancelToken; // only while running

    const QString& name() const { return file.name; }
};

class DocumentUploadQueue : public ChangeNotifier {
    Q_OBJECT
public:
    static constexpr qint64 kMaxLibraryBytes = 26'214'400;

    explicit DocumentUploadQueue(QObject* parent = nullptr);
    ~DocumentUploadQueue() override;

    // One library job per file. `label`: the assistant's name at the library root, else the folder's last
    // segment; `folderPath`: the folder to file into (none at the root). The completer completes when every
    // job of this call has left the queue or the queue is disposed (at once with no files or when disposed).
    Completer<bool> addToOrlo(QList<UploadFile> files, QString label, std::optional<QString> folderPath);
    // One drive job per file (stoppable). `label`: "<folder> on <place>", the place alone at the drive's root.
    Completer<bool> addToDrive(QList<UploadFile> files, QString sourceId, QString folderId, QString label);

    // A copy of the job list at this moment.
    QList<std::shared_ptr<UploadJob>> all() const { return jobs_; }
    // Some job of exactly this scope has no error (waiting or running).
    bool pendingIn(const QString& scope) const;
    // Cancels the job's token when it has one, drops it and notifies.
    void remove(const std::shared_ptr<UploadJob>& job);
    // A failed job still listed: clears its error, code and progress, notifies and runs the queue again.
    void retry(const std::shared_ptr<UploadJob>& job);
    // Cancels every token, notifies once, and stops notifying; also done by the destructor.
    void dispose();
    bool isDisposed() const { return disposed_; }

    // "drive|<source>|<folder>"; with an empty folder, the prefix shared by every job of that source.
    static QString driveScope(const QString& sourceId, const QString& folderId);
    // The MIME type sent for a file: its own when non-empty, else from the name's extension
    // ("application/octet-stream" without one).
    static QString uploadMimeType(const UploadFile& file);
    // Stops and drops every job of the queue made last (nothing when there is none).
    static void stopAllForTeamSwitch();
    // The queue made last and not yet disposed.
    static DocumentUploadQueue* current();

    // Adds jobs with a runner of the caller's own (the add operations use it; tests too).
    Completer<bool> addJobs(QList<UploadFile> files, bool stoppable, QString label, UploadRunner runner, QString scope);

signals:
    // A job finished without being stopped (see the top comment).
    void settled(const std::shared_ptr<UploadJob>& job);

private:
    QCoro::Task<> pump();
    QCoro::Task<> runOne(std::shared_ptr<UploadJob> job);
    void stopAll();
    void notify();

    QList<std::shared_ptr<UploadJob>> jobs_;
    bool pumping_ = false;
    bool disposed_ = false;
};

// The library runner: checks, uploads through FileUploadService and files into `folderPath` (see above).
QCoro::Task<UploadRunResult> uploadToOrlo(std::shared_ptr<UploadJob> job, std::optional<QString> folderPath,
                                          std::function<void(double)> onProgress, std::shared_ptr<UploadCancelToken> token);
