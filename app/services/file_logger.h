// The application's one persistent log: "http_logs.txt" in the application's folder inside the user's
// documents folder. Every entry is "[<local ISO date-time>] <text>\n"; the message handler's texts are
// "[<LVL> <category>] <message>", and messages start with a bracketed source tag ("[LIFECYCLE] ...") by
// convention. Never write token values, only whether they are present.
//
// The file is capped: when it grows beyond kMaxLogBytes it is cut back to its newest kTrimmedLogBytes,
// starting at an entry. The user can upload the log (its newest 4 MiB, secrets masked) from the settings.
#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

// What the upload sends: a multipart POST of `fileContent` (field `file`, under `fileName`) with the
// fields `source`, `userId` and `logType` ("debug").
struct LogUploadRequest {
    QUrl url;
    QString fileName;
    QByteArray fileContent;
    QString source;
    QString userId;
};

// The answer to an upload: the HTTP status, or 0 and an error text when the request failed.
struct LogUploadReply {
    int status = 0;
    QString error;
};

struct LogUploadOutcome {
    bool ok = false;
    QString error;
};

class FileLogger {
public:
    FileLogger() = delete;

    static constexpr qint64 kMaxLogBytes = 8 * 1024 * 1024;
    static constexpr qint64 kTrimmedLogBytes = 4 * 1024 * 1024;
    static constexpr qint64 kMaxUploadBytes = 4 * 1024 * 1024;

    // Appends one entry with its secrets masked (redactSensitive). Code logs through a logging category
    // (toolkit/log_categories.h); the message handler (services/log_message_handler.h) writes here.
    // Never fails its caller: a failed write loses the entry and is reported on the debug output; after
    // a file-system error the folder is resolved (and re-created) again next time.
    static void log(const QString& text);
    // The log file's path (resolving and creating its folder when needed).
    static QString getLogFilePath();
    // This machine's stable identifier, or nothing (with `error` filled) when the platform cannot tell.
    static std::optional<QString> getDeviceId(QString* error = nullptr);

    // Uploads the newest 4 MiB of the log, secrets masked, and empties the log when the server answers
    // 200. Fails with "No log file found or file is empty" before sending anything when there is nothing.
    static QCoro::Task<LogUploadOutcome> uploadLogFileToBackend();

    // Seams. The documents folder (tests point it at a temporary folder; empty: the platform's).
    static void setDocumentsFolder(const QString& folder);
    // Where the upload goes (empty: the API host of the build's environment).
    static void setUploadBaseUrl(const QString& baseUrl);
    // Who sends the upload (the shared HTTP client installs itself here so that the upload carries the
    // signed-in user's headers; by default a plain network request with 30 s time-outs).
    using UploadSender = std::function<QCoro::Task<LogUploadReply>(LogUploadRequest)>;
    static void setUploadSender(UploadSender sender);
    using DeviceIdProvider = std::function<std::optional<QString>(QString* error)>;
    static void setDeviceIdProvider(DeviceIdProvider provider);

private:
    static QString resolveLogFile();
    static void trimIfOverCap(const QString& path);
    static bool makeUploadCopy(const QString& logPath, const QString& copyPath, QString* error);
    // Rewrites the log with only its newest `keepNewestBytes` (what was appended during the upload).
    static bool clearUploadedPart(const QString& logPath, qint64 keepNewestBytes, QString* error);
    static QCoro::Task<LogUploadReply> sendWithNetwork(LogUploadRequest request);
};
