#include "services/file_logger.h"

#include "config/env_config.h"
#include "config/local_store_bootstrap.h"
#include "services/log_redaction.h"
#include "services/secure_storage.h"
#include "toolkit/log_categories.h"

#include <QCoroNetworkReply>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QMutex>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>
#include <QStandardPaths>
#include <QSysInfo>

#include <algorithm>
#include <atomic>

namespace {

// Messages reach the file log from any thread (it is the message handler's sink): the path fields are read
// and written under `pathMutex`, the byte count is atomic.
struct FileLoggerState {
    QMutex pathMutex;
    QString cachedLogFile;
    QString documentsFolder;
    QString uploadBaseUrl;
    FileLogger::UploadSender sender;
    FileLogger::DeviceIdProvider deviceIdProvider;
    // Bytes appended by this process since it started; an upload keeps what was appended after its copy.
    std::atomic<qint64> appendedBytes = 0;
};

FileLoggerState& fileLoggerState()
{
    static FileLoggerState state;
    return state;
}

void fileLoggerForgetPath()
{
    auto& state = fileLoggerState();
    QMutexLocker lock(&state.pathMutex);
    state.cachedLogFile.clear();
}

constexpr const char* kFileLoggerUploadFailed = "No log file found or file is empty";

// "[2024-05-01T09:05:03.007] " in local time.
QString fileLoggerEntryTime()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

bool fileLoggerIsEntryStart(const QByteArray& data, qsizetype start)
{
    if (start + 6 > data.size() || data.at(start) != '[' || data.at(start + 5) != '-')
        return false;
    for (qsizetype i = start + 1; i < start + 5; ++i) {
        if (data.at(i) < '0' || data.at(i) > '9')
            return false;
    }
    return true;
}

// Where to start a piece of the log that was cut at an arbitrary byte: the first entry that begins
// after a line feed, else the first line after one, else the whole piece.
qsizetype fileLoggerCutStart(const QByteArray& data)
{
    qsizetype firstLine = -1;
    for (qsizetype feed = data.indexOf('\n'); feed >= 0; feed = data.indexOf('\n', feed + 1)) {
        if (firstLine < 0)
            firstLine = feed + 1;
        if (fileLoggerIsEntryStart(data, feed + 1))
            return feed + 1;
    }
    return firstLine < 0 ? 0 : firstLine;
}

QHttpPart fileLoggerFormField(const QString& name, const QByteArray& value, const QString& fileName = {})
{
    QHttpPart part;
    QString disposition = QStringLiteral("form-data; name=\"%1\"").arg(name);
    if (!fileName.isEmpty()) {
        disposition += QStringLiteral("; filename=\"%1\"").arg(fileName);
        part.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/plain"));
    }
    part.setHeader(QNetworkRequest::ContentDispositionHeader, disposition);
    part.setBody(value);
    return part;
}

} // namespace

void FileLogger::setDocumentsFolder(const QString& folder)
{
    auto& state = fileLoggerState();
    QMutexLocker lock(&state.pathMutex);
    state.documentsFolder = folder;
    state.cachedLogFile.clear();
}

void FileLogger::setUploadBaseUrl(const QString& baseUrl) { fileLoggerState().uploadBaseUrl = baseUrl; }
void FileLogger::setUploadSender(UploadSender sender) { fileLoggerState().sender = std::move(sender); }
void FileLogger::setDeviceIdProvider(DeviceIdProvider provider) { fileLoggerState().deviceIdProvider = std::move(provider); }

QString FileLogger::resolveLogFile()
{
    auto& state = fileLoggerState();
    QMutexLocker lock(&state.pathMutex);
    if (!state.cachedLogFile.isEmpty())
        return state.cachedLogFile;
    const QString documents = state.documentsFolder.isEmpty()
        ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
        : state.documentsFolder;
    const QString folder = documents + QLatin1Char('/') + LocalStoreBootstrap::subdirectory();
    QDir().mkpath(folder);
    state.cachedLogFile = folder + QStringLiteral("/http_logs.txt");
    return state.cachedLogFile;
}

QString FileLogger::getLogFilePath() { return resolveLogFile(); }

void FileLogger::log(const QString& text)
{
    const QString path = resolveLogFile();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        fileLoggerForgetPath();
        qCWarning(lcLog).noquote() << QStringLiteral("[FileLogger] write failed, will re-resolve path: ") + file.errorString();
        return;
    }
    const QByteArray entry = (QLatin1Char('[') + fileLoggerEntryTime() + QStringLiteral("] ") + redactSensitive(text) + QLatin1Char('\n')).toUtf8();
    if (file.write(entry) != entry.size()) {
        fileLoggerForgetPath();
        qCWarning(lcLog).noquote() << QStringLiteral("[FileLogger] write failed, will re-resolve path: ") + file.errorString();
        return;
    }
    fileLoggerState().appendedBytes += entry.size();
    const qint64 size = file.size();
    file.close();
    if (size > kMaxLogBytes)
        trimIfOverCap(path);
}

void FileLogger::trimIfOverCap(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const qint64 size = file.size();
    if (size <= kMaxLogBytes)
        return;
    file.seek(size - kTrimmedLogBytes);
    const QByteArray tail = file.readAll();
    file.close();
    QSaveFile trimmed(path);
    if (!trimmed.open(QIODevice::WriteOnly)) {
        qCWarning(lcLog).noquote() << QStringLiteral("[FileLogger] write failed: ") + trimmed.errorString();
        return;
    }
    const qsizetype start = fileLoggerCutStart(tail);
    trimmed.write(tail.constData() + start, tail.size() - start);
    if (!trimmed.commit())
        qCWarning(lcLog).noquote() << QStringLiteral("[FileLogger] write failed: ") + trimmed.errorString();
}

std::optional<QString> FileLogger::getDeviceId(QString* error)
{
    const auto& provider = fileLoggerState().deviceIdProvider;
    QString ignored;
    QString* errorOut = error ? error : &ignored;
    if (provider)
        return provider(errorOut);
    const QByteArray id = QSysInfo::machineUniqueId();
    if (id.isEmpty()) {
        *errorOut = QStringLiteral("The device identifier is not available on this machine");
        return std::nullopt;
    }
    return QString::fromLatin1(id);
}

bool FileLogger::makeUploadCopy(const QString& logPath, const QString& copyPath, QString* error)
{
    QFile log(logPath);
    if (!log.open(QIODevice::ReadOnly)) {
        *error = log.errorString();
        return false;
    }
    const qint64 size = log.size();
    QByteArray content;
    if (size > kMaxUploadBytes) {
        log.seek(size - kMaxUploadBytes);
        content = log.read(kMaxUploadBytes);
        // A piece of a line cannot be masked reliably: start at the first whole line.
        content.remove(0, fileLoggerCutStart(content));
    } else {
        content = log.readAll();
    }
    log.close();
    const QByteArray masked = redactSensitive(QString::fromUtf8(content)).toUtf8();
    QFile copy(copyPath);
    if (!copy.open(QIODevice::WriteOnly | QIODevice::Truncate) || copy.write(masked) != masked.size() || !copy.flush()) {
        *error = copy.errorString();
        return false;
    }
    return true;
}

QCoro::Task<LogUploadReply> FileLogger::sendWithNetwork(LogUploadRequest request)
{
    static QNetworkAccessManager* network = new QNetworkAccessManager();
    auto* multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    multipart->append(fileLoggerFormField(QStringLiteral("file"), request.fileContent, request.fileName));
    multipart->append(fileLoggerFormField(QStringLiteral("source"), request.source.toUtf8()));
    multipart->append(fileLoggerFormField(QStringLiteral("userId"), request.userId.toUtf8()));
    multipart->append(fileLoggerFormField(QStringLiteral("logType"), QByteArrayLiteral("debug")));

    QNetworkRequest networkRequest(request.url);
    networkRequest.setTransferTimeout(30000);
    QNetworkReply* reply = network->post(networkRequest, multipart);
    multipart->setParent(reply);
    co_await reply;
    LogUploadReply answer;
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (answer.status == 0)
        answer.error = reply->errorString();
    reply->deleteLater();
    co_return answer;
}

QCoro::Task<LogUploadOutcome> FileLogger::uploadLogFileToBackend()
{
    const QString logPath = resolveLogFile();
    const QFileInfo info(logPath);
    if (!info.exists() || info.size() == 0)
        co_return LogUploadOutcome {false, QString::fromLatin1(kFileLoggerUploadFailed)};

    QString deviceError;
    const auto deviceId = getDeviceId(&deviceError);
    if (!deviceId)
        co_return LogUploadOutcome {false, deviceError};
    const auto stored = co_await SerializedSecureStorage::instance().read(QStringLiteral("user_id"));
    const QString userId = stored.value.value_or(QStringLiteral("unknown"));

    const QString fileName = userId + QLatin1Char('-')
        + QDateTime::currentDateTime().toString(QStringLiteral("ddMMyyHHmmss")) + QStringLiteral(".log");
    const QString copyPath = info.absolutePath() + QStringLiteral("/http_logs_upload.txt");
    QString copyError;
    if (!makeUploadCopy(logPath, copyPath, &copyError)) {
        QFile::remove(copyPath);
        co_return LogUploadOutcome {false, copyError};
    }

    // Entries written while the upload runs are kept: only what was copied is removed on success. They
    // are counted rather than located by offset, since a trim may rewrite the file meanwhile.
    const qint64 appendedBeforeCopy = fileLoggerState().appendedBytes;
    LogUploadOutcome outcome;
    {
        QFile copy(copyPath);
        copy.open(QIODevice::ReadOnly);
        const QString configuredBase = fileLoggerState().uploadBaseUrl;
        const QString base = configuredBase.isEmpty() ? EnvConfig::apiBaseUrl() : configuredBase;
        LogUploadRequest request {QUrl(base + QStringLiteral("/upload/system-logs")), fileName, copy.readAll(),
                                  *deviceId, userId};
        copy.close();
        const UploadSender sender = fileLoggerState().sender ? fileLoggerState().sender : UploadSender(&FileLogger::sendWithNetwork);
        LogUploadReply reply;
        try {
            reply = co_await sender(std::move(request));
        } catch (const std::exception& error) {
            reply.error = QString::fromUtf8(error.what());
        }
        if (reply.status == 200) {
            qCInfo(lcLog).noquote() << QStringLiteral("📤 Log file uploaded successfully");
            QString clearError;
            const qint64 appendedSince = fileLoggerState().appendedBytes - appendedBeforeCopy;
            if (clearUploadedPart(logPath, appendedSince, &clearError)) {
                qCInfo(lcLog).noquote() << QStringLiteral("🧼 Log file cleared");
                outcome.ok = true;
            } else {
                outcome.error = clearError;
            }
        } else {
            outcome.error = reply.status != 0 ? QStringLiteral("Upload failed with status code: ") + QString::number(reply.status)
                                              : reply.error;
        }
        if (!outcome.ok)
            qCInfo(lcLog).noquote() << QStringLiteral("🚨 Log upload failed: ") + outcome.error;
    }
    QFile::remove(copyPath);
    co_return outcome;
}

bool FileLogger::clearUploadedPart(const QString& logPath, qint64 keepNewestBytes, QString* error)
{
    QFile log(logPath);
    QByteArray newer;
    if (keepNewestBytes > 0 && log.open(QIODevice::ReadOnly)) {
        if (log.seek(std::max<qint64>(0, log.size() - keepNewestBytes)))
            newer = log.readAll();
        log.close();
    }
    QSaveFile rewritten(logPath);
    if (!rewritten.open(QIODevice::WriteOnly) || rewritten.write(newer) != newer.size() || !rewritten.commit()) {
        *error = rewritten.errorString();
        return false;
    }
    return true;
}
