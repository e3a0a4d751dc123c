#include "services/uploads/source_upload_service.h"

#include "services/http/api_http_client.h"
#include "services/uploads/upload_cancel_token.h"
#include "toolkit/clock.h"
#include "toolkit/completer.h"
#include "toolkit/log_categories.h"
#include "utils/json_writer.h"
#include "utils/url_helpers.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonObject>

#include <algorithm>

namespace {

constexpr qint64 kSourceUploadBusyFirstMs = 2'000;
constexpr qint64 kSourceUploadBusyMaxMs = 8'000;
constexpr int kSourceUploadRepeats = 3;
constexpr int kSourceUploadStalls = 3;

const char* const kSourceUploadUnreadable = "I couldn't read this file on your computer.";
const char* const kSourceUploadNotStarted = "The upload didn't start. Try again.";
const char* const kSourceUploadNotReadBack = "The file went up, but I could not read it back. Refresh the folder to see it.";
const char* const kSourceUploadStalled = "The upload didn't go through. Try again.";

SourceUploadFailure sourceUploadFailure(const char* message, bool canRetry, bool expired = false, std::optional<QString> code = std::nullopt)
{
    return SourceUploadFailure {QString::fromUtf8(message), canRetry, expired, std::move(code)};
}

SourceUploadOutcome sourceUploadFailed(SourceUploadFailure failure)
{
    SourceUploadOutcome outcome;
    outcome.failure = std::move(failure);
    return outcome;
}

void sourceUploadLog(const QString& text)
{
    qCDebug(lcDocuments).noquote() << QStringLiteral("[SourceUploadService] ") + text;
}

// The answer's "data" when it is an object, else the body itself when it is one; an empty object otherwise.
QJsonObject sourceUploadData(const HttpResponse& answer)
{
    const QJsonValue body = answer.data();
    if (!body.isObject())
        return {};
    const QJsonValue data = body.toObject().value(QLatin1String("data"));
    return data.isObject() ? data.toObject() : body.toObject();
}

std::optional<QString> sourceUploadCode(const HttpResponse& answer)
{
    const QJsonValue code = answer.data().toObject().value(QLatin1String("code"));
    return code.isString() ? std::optional<QString>(code.toString()) : std::nullopt;
}

bool sourceUploadIsBusy(const HttpResponse& answer)
{
    return answer.status == 503 && sourceUploadCode(answer) == QStringLiteral("busy");
}

// The operator's sentence for a failed request; the first matching rule wins.
SourceUploadFailure sourceUploadFailureOf(const HttpResponse& answer, bool starting)
{
    const int status = answer.hasStatus() ? answer.status : 0;
    const std::optional<QString> code = sourceUploadCode(answer);
    if (code == QStringLiteral("files_write_scope_missing"))
        return sourceUploadFailure("Orlo is not allowed to add files to this account yet. Reconnect it to allow files.", false, false, code);
    if (status == 413)
        return starting ? sourceUploadFailure("Over 100 MB. Files up to 100 MB can be added here.", false)
                        : sourceUploadFailure("This file couldn't be sent.", false);
    if (status == 410 || (status == 404 && !starting))
        return sourceUploadFailure("Upload expired, try again.", true, true);
    if (status == 400 && starting) {
        const QJsonValue message = answer.data().toObject().value(QLatin1String("message"));
        if (message.isString() && !message.toString().trimmed().isEmpty())
            return SourceUploadFailure {message.toString().trimmed(), false, false, std::nullopt};
        return sourceUploadFailure("That file cannot be added here. Rename it and try again.", false);
    }
    if (!starting && sourceUploadIsBusy(answer))
        return sourceUploadFailure("The upload is taking too long to go through. Try again in a minute.", true);
    if (status == 400 || status == 409)
        return sourceUploadFailure(kSourceUploadStalled, true);
    if (status == 401 || status == 403)
        return sourceUploadFailure("The account would not let me add this file. Reconnect it and try again.", true);
    if (status == 404)
        return sourceUploadFailure("That folder is no longer there. Refresh and try again.", false);
    return sourceUploadFailure("The upload didn't go through. Check your connection and try again.", true);
}

HttpRequestOptions sourceUploadQuiet(const HttpHeaders& headers, const HttpHeaders& extra = {})
{
    HttpRequestOptions options;
    options.headers = headers;
    for (const auto& [name, value] : extra) {
        options.headers.removeIf([&name](const std::pair<QByteArray, QByteArray>& header) { return header.first.compare(name, Qt::CaseInsensitive) == 0; });
        options.headers.append({name, value});
    }
    options.extras.suppressErrorToast = true;
    options.extras.delegationPinned = true;
    return options;
}

// Clears an unfinished upload on the server; nobody waits for it.
QCoro::Task<> sourceUploadAbandon(QString uploadPath, HttpHeaders headers)
{
    const HttpResponse answer = co_await ApiHttpClient::http().del(ApiHttpClient::url(uploadPath), {}, sourceUploadQuiet(headers));
    if (!answer.isSuccess())
        sourceUploadLog(QStringLiteral("could not clear the upload: ") + answer.failureText());
}

void sourceUploadStartAbandon(const QString& uploadPath, const HttpHeaders& headers)
{
    [[maybe_unused]] QCoro::Task<> clearing = sourceUploadAbandon(uploadPath, headers);
}

// Waits `ms` on the clock, or less when the token is cancelled meanwhile.
QCoro::Task<> sourceUploadPause(Clock& clock, std::shared_ptr<UploadCancelToken> token, qint64 ms)
{
    if (token->isCancelled())
        co_return;
    Completer<bool> woken;
    ClockTimer timer = clock.singleShot(ms, token.get(), [woken] { woken.complete(true); });
    const QMetaObject::Connection stop
        = QObject::connect(token.get(), &UploadCancelToken::cancelled, token.get(), [woken] { woken.complete(false); });
    co_await woken.wait();
    QObject::disconnect(stop);
}

// One chunk on the wire: its data object, or the failed answer.
struct SourceUploadChunkAnswer {
    std::optional<QJsonObject> data;
    HttpResponse failed;
};

struct SourceUploadChunk {
    QString uploadPath;
    HttpHeaders headers;
    QByteArray bytes;
    qint64 offset = 0;
    qint64 size = 0;
    std::function<void(double)> onProgress;
};

// Sends one chunk, repeating it on passing trouble (see the header).
QCoro::Task<SourceUploadChunkAnswer> sourceUploadSendChunk(Clock& clock, std::shared_ptr<UploadCancelToken> token, SourceUploadChunk chunk)
{
    const QByteArray range = "bytes " + QByteArray::number(chunk.offset) + '-' + QByteArray::number(chunk.offset + chunk.bytes.size() - 1)
        + '/' + QByteArray::number(chunk.size);
    qint64 busyWaited = 0;
    qint64 pause = kSourceUploadBusyFirstMs;
    int repeats = 0;
    for (;;) {
        HttpRequestOptions options = sourceUploadQuiet(chunk.headers, {{"Content-Range", range}});
        options.abortHandle = token->abortHandle();
        const qint64 offset = chunk.offset;
        const qint64 size = chunk.size;
        const std::function<void(double)> onProgress = chunk.onProgress;
        options.onUploadProgress = [offset, size, onProgress](qint64 sent, qint64 total) {
            if (onProgress && size > 0 && total > 0)
                onProgress(double(offset + std::max<qint64>(sent, 0)) / double(size));
        };
        HttpResponse answer = co_await ApiHttpClient::http().put(ApiHttpClient::url(chunk.uploadPath),
                                                                 HttpBody::raw(chunk.bytes, "application/octet-stream"), std::move(options));
        if (answer.isSuccess()) {
            SourceUploadChunkAnswer done;
            done.data = sourceUploadData(answer);
            co_return done;
        }
        if (answer.error == HttpErrorKind::Cancel || token->isCancelled())
            co_return SourceUploadChunkAnswer {std::nullopt, std::move(answer)};
        if (sourceUploadIsBusy(answer)) {
            if (busyWaited >= SourceUploadService::kBusyTotalMs)
                co_return SourceUploadChunkAnswer {std::nullopt, std::move(answer)};
            sourceUploadLog(QStringLiteral("chunk at %1 still being sent; waiting %2 s").arg(chunk.offset).arg(pause / 1000));
            co_await sourceUploadPause(clock, token, pause);
            busyWaited += pause;
            pause = std::min(pause * 2, kSourceUploadBusyMaxMs);
            if (token->isCancelled())
                co_return SourceUploadChunkAnswer {std::nullopt, std::move(answer)};
            continue;
        }
        const int status = answer.hasStatus() ? answer.status : 0;
        if (status >= 400 && status <= 499 && status != 408 && status != 429)
            co_return SourceUploadChunkAnswer {std::nullopt, std::move(answer)};
        if (repeats >= kSourceUploadRepeats)
            co_return SourceUploadChunkAnswer {std::nullopt, std::move(answer)};
        const QString why = status > 0 ? QString::number(status) : toWire(answer.error);
        sourceUploadLog(QStringLiteral("chunk at %1 failed (%2); sending again").arg(chunk.offset).arg(why));
        co_await sleepOn(clock, qint64(1000) << repeats);
        ++repeats;
        if (token->isCancelled())
            co_return SourceUploadChunkAnswer {std::nullopt, std::move(answer)};
    }
}

// How the chunk loop ended: the entry, or what failed.
struct SourceUploadLoopEnd {
    std::optional<SourceEntry> entry;
    std::optional<SourceUploadFailure> failure;
    std::optional<HttpResponse> failed; // an HTTP failure
    bool fileError = false;
};

struct SourceUploadRun {
    QString uploadPath;
    HttpHeaders headers;
    QString localPath;
    qint64 size = 0;
    qint64 chunkSize = SourceUploadService::kDefaultChunkBytes;
    std::function<void(double)> onProgress;
};

QCoro::Task<SourceUploadLoopEnd> sourceUploadChunks(Clock& clock, std::shared_ptr<UploadCancelToken> token, SourceUploadRun run)
{
    SourceUploadLoopEnd end;
    QFile file(run.localPath);
    if (!file.open(QIODevice::ReadOnly)) {
        end.fileError = true;
        co_return end;
    }
    qint64 offset = 0;
    int stalls = 0;
    QJsonObject last;
    for (;;) {
        if (offset >= run.size) {
            end.failure = sourceUploadFailure(kSourceUploadNotReadBack, false);
            co_return end;
        }
        const qint64 want = std::min(run.chunkSize, run.size - offset);
        if (!file.seek(offset)) {
            end.fileError = true;
            co_return end;
        }
        const QByteArray bytes = file.read(want);
        if (file.error() != QFileDevice::NoError && bytes.isEmpty()) {
            end.fileError = true;
            co_return end;
        }
        if (bytes.size() != want) {
            end.failure = sourceUploadFailure("The file changed while it was uploading. Try again.", true);
            co_return end;
        }
        SourceUploadChunk chunk {run.uploadPath, run.headers, bytes, offset, run.size, run.onProgress};
        SourceUploadChunkAnswer answer = co_await sourceUploadSendChunk(clock, token, std::move(chunk));
        if (!answer.data) {
            end.failed = std::move(answer.failed);
            co_return end;
        }
        last = *answer.data;
        const QJsonValue done = last.value(QLatin1String("done"));
        if (done.isBool() && done.toBool())
            break;
        qint64 next = offset + want;
        const QJsonValue received = last.value(QLatin1String("received"));
        if (received.isDouble() && received.toDouble() >= 0 && received.toDouble() <= double(run.size))
            next = qint64(received.toDouble());
        if (next > offset) {
            stalls = 0;
        } else if (++stalls > kSourceUploadStalls) {
            end.failure = sourceUploadFailure(kSourceUploadStalled, true);
            co_return end;
        }
        offset = next;
    }
    QJsonValue item = last.value(QLatin1String("item"));
    if (item.isUndefined() || item.isNull())
        item = last.value(QLatin1String("entry"));
    if (!item.isObject()) {
        end.failure = sourceUploadFailure(kSourceUploadNotReadBack, false);
        co_return end;
    }
    if (run.onProgress)
        run.onProgress(1.0);
    QString why;
    end.entry = SourceEntry::fromJson(item.toObject(), &why);
    if (!end.entry)
        end.failure = sourceUploadFailure(kSourceUploadNotReadBack, false);
    co_return end;
}

} // namespace

SourceUploadService& SourceUploadService::instance()
{
    static SourceUploadService service;
    return service;
}

SourceUploadService::SourceUploadService(Clock* clock)
    : clock_(clock)
{
}

QCoro::Task<SourceUploadOutcome> SourceUploadService::upload(std::shared_ptr<UploadCancelToken> token, QString sourceId, QString mimeType,
                                                             QString fileName, std::function<void(double fraction)> onProgress,
                                                             QString folderId, QString localPath) const
{
    if (!token)
        token = std::make_shared<UploadCancelToken>();
    Clock& clock = clock_ ? *clock_ : ApiHttpClient::http().clock();
    const QFileInfo info(localPath);
    if (!info.exists() || !info.isFile() || !info.isReadable())
        co_return sourceUploadFailed(sourceUploadFailure(kSourceUploadUnreadable, true));
    const qint64 size = info.size();
    if (size > kMaxBytes)
        co_return sourceUploadFailed(sourceUploadFailure("Over 100 MB. Files up to 100 MB can be added here.", false));
    if (size == 0)
        co_return sourceUploadFailed(sourceUploadFailure("This file is empty, so there is nothing to add.", false));

    const HttpHeaders headers = ApiHttpClient::delegationHeaders();
    const QString uploadsPath = QStringLiteral("/sources/") + url::pathSegment(sourceId) + QStringLiteral("/uploads");
    OrderedJsonObject start;
    start.insert(QStringLiteral("parentId"), folderId);
    start.insert(QStringLiteral("name"), fileName);
    start.insert(QStringLiteral("size"), size);
    start.insert(QStringLiteral("mimeType"), mimeType);
    HttpRequestOptions options = sourceUploadQuiet(headers);
    options.abortHandle = token->abortHandle();
    const HttpResponse started = co_await ApiHttpClient::http().post(ApiHttpClient::url(uploadsPath), HttpBody(start), std::move(options));
    if (!started.isSuccess())
        co_return sourceUploadFailed(sourceUploadFailureOf(started, true));
    const QJsonObject data = sourceUploadData(started);
    const QJsonValue uploadId = data.value(QLatin1String("uploadId"));
    if (!uploadId.isString() || uploadId.toString().isEmpty())
        co_return sourceUploadFailed(sourceUploadFailure(kSourceUploadNotStarted, true));
    const QString uploadPath = uploadsPath + u'/' + url::pathSegment(uploadId.toString());

    const QJsonValue maxBytes = data.value(QLatin1String("maxBytes"));
    if (maxBytes.isDouble() && double(size) > maxBytes.toDouble()) {
        sourceUploadStartAbandon(uploadPath, headers);
        const QString megabytes = QString::number(qint64(maxBytes.toDouble()) / 1'048'576);
        co_return sourceUploadFailed(SourceUploadFailure {
            QStringLiteral("Over %1 MB. Files up to %1 MB can be added here.").arg(megabytes), false, false, std::nullopt});
    }
    const QJsonValue chunkSize = data.value(QLatin1String("chunkSize"));
    SourceUploadRun run {uploadPath, headers, localPath, size, kDefaultChunkBytes, onProgress};
    if (chunkSize.isDouble() && qint64(chunkSize.toDouble()) >= 1)
        run.chunkSize = qint64(chunkSize.toDouble());

    SourceUploadLoopEnd end = co_await sourceUploadChunks(clock, token, std::move(run));
    if (end.entry)
        co_return SourceUploadOutcome {std::move(end.entry), std::nullopt, false};
    bool busy = false;
    if (end.failed) {
        busy = sourceUploadIsBusy(*end.failed);
        end.failure = sourceUploadFailureOf(*end.failed, false);
    }
    const bool expired = end.failure && end.failure->expired;
    if (!(busy && !token->isCancelled()) && !expired)
        sourceUploadStartAbandon(uploadPath, headers);
    if (token->isCancelled()) {
        SourceUploadOutcome stopped;
        stopped.cancelled = true;
        co_return stopped;
    }
    if (end.failure)
        co_return sourceUploadFailed(std::move(*end.failure));
    co_return sourceUploadFailed(sourceUploadFailure(kSourceUploadUnreadable, true));
}
