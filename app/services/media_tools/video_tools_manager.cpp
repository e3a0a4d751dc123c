#include "services/media_tools/video_tools_manager.h"

#include "config/env_config.h"
#include "services/http/http_client.h"
#include "services/media_tools/ffmpeg_service.h"
#include "toolkit/completer.h"
#include "toolkit/error_hooks.h"
#include "toolkit/log_categories.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>

#include <algorithm>
#include <exception>
#include <vector>

namespace {

constexpr qint64 kVideoToolsManifestTimeoutMs = 8000;
constexpr qint64 kVideoToolsConnectTimeoutMs = 30000;
constexpr qint64 kVideoToolsReceiveTimeoutMs = 300000;
const char* const kVideoToolsDownloadOrigin = "https://downloads.quenby.app";

// An HTTP failure of a tools download (not a cancel).
class VideoToolsHttpError : public std::runtime_error {
public:
    explicit VideoToolsHttpError(const QString& text)
        : std::runtime_error(text.toStdString())
    {
    }
};

// A failure of the install that is neither HTTP nor one of the user-facing exceptions.
class VideoToolsInstallError : public std::runtime_error {
public:
    explicit VideoToolsInstallError(const QString& text)
        : std::runtime_error(text.toStdString())
    {
    }
};

QString videoToolsFailedText()
{
    return QStringLiteral("Download failed. Please try again.");
}

// Whether `path` lies strictly inside `root` once both are resolved (symbolic links followed where they exist).
bool videoToolsInside(const QString& root, const QString& path)
{
    const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
    if (canonicalRoot.isEmpty())
        return false;
    const QFileInfo info(path);
    QString resolved;
    if (info.exists() || info.isSymLink()) {
        resolved = info.canonicalFilePath();
    } else {
        const QString parent = QFileInfo(info.absolutePath()).canonicalFilePath();
        if (parent.isEmpty())
            return false;
        resolved = QDir::cleanPath(parent + QLatin1Char('/') + info.fileName());
    }
    return !resolved.isEmpty() && resolved.startsWith(canonicalRoot + QLatin1Char('/'));
}

// Deletes the folder `path` inside `root` with its contents; refuses anything outside the root.
void videoToolsRemoveFolder(const QString& root, const QString& path)
{
    if (!videoToolsInside(root, path))
        throw VideoToolsInstallError(QStringLiteral("refused to delete a folder outside the tools folder: ") + path);
    QFileInfo info(path);
    if (info.isSymLink()) {
        if (!QFile::remove(path))
            throw VideoToolsInstallError(QStringLiteral("couldn't remove ") + path);
        return;
    }
    if (info.exists() && !QDir(path).removeRecursively())
        throw VideoToolsInstallError(QStringLiteral("couldn't remove ") + path);
}

QString videoToolsLocalName(const QString& name)
{
#ifdef Q_OS_WIN
    if (!name.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive))
        return name + QStringLiteral(".exe");
#endif
    return name;
}

std::optional<QString> videoToolsSha256(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return std::nullopt;
    return QString::fromLatin1(hash.result().toHex());
}

} // namespace

// ---- the manifest

std::optional<VideoToolsManifest> VideoToolsManifest::fromJson(const QJsonObject& object, QString* error)
{
    const auto fail = [error](const QString& why) -> std::optional<VideoToolsManifest> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    const QJsonValue build = object.value(QStringLiteral("build"));
    if (!build.isUndefined() && !build.isNull() && !build.isString())
        return fail(QStringLiteral("\"build\" is not a text"));
    if (build.toString().isEmpty())
        return fail(QStringLiteral("no build"));
    if (!VideoToolsManager::isPlainName(build.toString()))
        return fail(QStringLiteral("the build is not a plain name: ") + build.toString());
    const QJsonValue files = object.value(QStringLiteral("files"));
    if (!files.isArray())
        return fail(QStringLiteral("\"files\" is not a list"));

    VideoToolsManifest manifest;
    manifest.build = build.toString();
    for (const QJsonValue& entry : files.toArray()) {
        if (!entry.isObject())
            continue;
        const QJsonObject file = entry.toObject();
        for (const char* key : { "name", "url", "sha256" }) {
            const QJsonValue value = file.value(QLatin1String(key));
            if (!value.isUndefined() && !value.isNull() && !value.isString())
                return fail(QStringLiteral("\"%1\" is not a text").arg(QLatin1String(key)));
        }
        VideoToolsFile item;
        item.name = file.value(QStringLiteral("name")).toString();
        item.url = file.value(QStringLiteral("url")).toString();
        item.sha256 = file.value(QStringLiteral("sha256")).toString();
        if (item.name.isEmpty() || item.url.isEmpty() || item.sha256.isEmpty())
            continue;
        if (!VideoToolsManager::isPlainName(item.name) || !VideoToolsManager::isPlainName(videoToolsLocalName(item.name))
            || item.name.compare(QStringLiteral("NOTICE.txt"), Qt::CaseInsensitive) == 0)
            return fail(QStringLiteral("a file name is not a plain name: ") + item.name);
        const QJsonValue size = file.value(QStringLiteral("sizeBytes"));
        const double sizeValue = size.toDouble(-1);
        item.sizeBytes = size.isDouble() && sizeValue >= 0 && sizeValue == double(qint64(sizeValue)) ? qint64(sizeValue) : 0;
        manifest.files << item;
    }
    if (manifest.files.isEmpty())
        return fail(QStringLiteral("no valid file"));
    for (const char* key : { "ffmpegVersion", "license", "notice" }) {
        const QJsonValue value = object.value(QLatin1String(key));
        if (!value.isUndefined() && !value.isNull() && !value.isString())
            return fail(QStringLiteral("\"%1\" is not a text").arg(QLatin1String(key)));
    }
    const QString notice = object.value(QStringLiteral("notice")).toString();
    if (!notice.isEmpty())
        manifest.notice = notice;
    return manifest;
}

qint64 VideoToolsManifest::totalBytes() const
{
    qint64 total = 0;
    for (const VideoToolsFile& file : files)
        total += file.sizeBytes;
    return total;
}

// ---- the manager

// One running install, shared by every caller that wants tools meanwhile.
struct VideoToolsManager::Install {
    VideoToolsManifest manifest;
    std::vector<std::function<void(double)>> listeners;
    std::vector<std::shared_ptr<VideoToolsCancelToken>> tokens;
    std::shared_ptr<HttpAbortHandle> request;
    bool cancelled = false;
    // A null pointer when the install succeeded.
    // What the run ends with: nothing, or its failure.
    struct Outcome {
        std::exception_ptr failure;
    };
    Completer<Outcome> done;

    void cancel()
    {
        cancelled = true;
        if (request)
            request->abort();
    }
    void progress(double fraction)
    {
        for (const auto& listener : listeners)
            if (listener)
                listener(fraction);
    }
};

VideoToolsManager& VideoToolsManager::instance()
{
    static VideoToolsManager* manager = new VideoToolsManager;
    return *manager;
}

VideoToolsManager::VideoToolsManager() = default;
VideoToolsManager::~VideoToolsManager() = default;

QString VideoToolsManager::platformFolder()
{
#ifdef Q_OS_WIN
    return QStringLiteral("windows-x64");
#else
    return QStringLiteral("linux-x64");
#endif
}

bool VideoToolsManager::isPlainName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 0x20)
            return false;
    }
    return !name.startsWith(QLatin1String(".tmp-"));
}

QString VideoToolsManager::toolsRoot() const
{
    if (!root_.isEmpty())
        return root_;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(QStringLiteral("video-tools"));
}

void VideoToolsManager::setToolsRoot(const QString& folder)
{
    root_ = folder;
}

QString VideoToolsManager::baseUrl() const
{
    if (!baseUrl_.isEmpty())
        return baseUrl_;
    return EnvConfig::resolveUrl(EnvConfig::kApiPort, QString::fromLatin1(kVideoToolsDownloadOrigin));
}

void VideoToolsManager::setBaseUrl(const QString& baseUrl)
{
    baseUrl_ = baseUrl;
}

QString VideoToolsManager::manifestUrl() const
{
    QString base = baseUrl();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + QStringLiteral("/video-tools/") + platformFolder() + QStringLiteral("/latest.json");
}

std::optional<QString> VideoToolsManager::installedToolsDir() const
{
    const QDir root(toolsRoot());
    if (!root.exists())
        return std::nullopt;
    std::optional<QString> best;
    QDateTime bestTime;
    const QFileInfoList entries = root.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (entry.fileName().startsWith(QLatin1String(".tmp-")))
            continue;
        const QDir build(entry.absoluteFilePath());
        if (!QFileInfo(build.filePath(FfmpegService::ffmpegName())).isFile()
            || !QFileInfo(build.filePath(FfmpegService::ffprobeName())).isFile())
            continue;
        const QDateTime modified = entry.lastModified();
        if (!best || modified > bestTime) {
            best = entry.absoluteFilePath();
            bestTime = modified;
        }
    }
    return best;
}

std::optional<QString> VideoToolsManager::installedBuild() const
{
    const std::optional<QString> dir = installedToolsDir();
    if (!dir)
        return std::nullopt;
    return QFileInfo(*dir).fileName();
}

QCoro::Task<std::optional<VideoToolsManifest>> VideoToolsManager::fetchManifest()
{
    HttpClient client;
    HttpRequestOptions options;
    options.connectTimeoutMs = kVideoToolsManifestTimeoutMs;
    options.receiveTimeoutMs = kVideoToolsManifestTimeoutMs;
    options.extras.skipAuthInterceptor = true;
    const HttpResponse answer = co_await client.get(manifestUrl(), options);
    QString why;
    if (!answer.isSuccess()) {
        why = answer.failureText();
    } else {
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(answer.body, &parseError);
        if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
            why = QStringLiteral("the answer is not a JSON object");
        } else if (std::optional<VideoToolsManifest> manifest = VideoToolsManifest::fromJson(document.object(), &why)) {
            co_return manifest;
        }
    }
    qCDebug(lcMedia).noquote() << QStringLiteral("[VideoTools] manifest fetch failed: ") + why;
    co_return std::nullopt;
}

QCoro::Task<std::optional<qint64>> VideoToolsManager::downloadSizeBytes()
{
    const std::optional<VideoToolsManifest> manifest = co_await fetchManifest();
    if (!manifest || manifest->totalBytes() < 1)
        co_return std::nullopt;
    co_return manifest->totalBytes();
}

QCoro::Task<> VideoToolsManager::ensureTools(std::shared_ptr<VideoToolsCancelToken> cancelToken,
                                             std::function<void(double)> onProgress,
                                             std::function<void(qint64)> onTotalBytes)
{
    const std::optional<QString> buildBefore = installedBuild();
    if (buildBefore) {
        FfmpegService::instance().resetCache();
        const std::optional<FfmpegBinaries> found = co_await FfmpegService::instance().locate();
        if (found)
            co_return;
        qCDebug(lcMedia).noquote() << QStringLiteral("[VideoTools] installed tools present but unusable (unsigned or broken) — reinstalling");
    }
    if (cancelToken && cancelToken->cancelled)
        throw VideoToolsCancelledException();
    const std::optional<VideoToolsManifest> manifest = co_await fetchManifest();
    if (!manifest)
        throw VideoToolsException(QStringLiteral("Couldn't reach the download. Please check your connection and try again."));
    // Another install put this very build in place meanwhile.
    const std::optional<QString> buildNow = installedBuild();
    if (!install_ && buildNow != buildBefore && buildNow == manifest->build)
        co_return;
    if (manifest->totalBytes() > 0 && onTotalBytes)
        onTotalBytes(manifest->totalBytes());
    const VideoToolsManifest latest = *manifest;
    co_await installShared(latest, cancelToken, onProgress);
}

QCoro::Task<> VideoToolsManager::checkForUpdate()
{
    try {
        const std::optional<QString> installed = installedBuild();
        if (!installed)
            co_return;
        if (install_)
            co_return; // an install of the latest build is running already
        const std::optional<VideoToolsManifest> manifest = co_await fetchManifest();
        if (!manifest || manifest->build == *installed || installedBuild() == manifest->build)
            co_return;
        qCDebug(lcMedia).noquote() << QStringLiteral("[VideoTools] update available: ") + *installed + QStringLiteral(" -> ")
                + manifest->build;
        const VideoToolsManifest latest = *manifest;
        const std::shared_ptr<VideoToolsCancelToken> noToken;
        const std::function<void(double)> noProgress;
        co_await installShared(latest, noToken, noProgress);
        qCDebug(lcMedia).noquote() << QStringLiteral("[VideoTools] installed build ") + manifest->build
                + QStringLiteral(" — applies next time the editor opens.");
    } catch (const VideoToolsCancelledException&) {
        qCDebug(lcMedia).noquote() << QStringLiteral("[VideoTools] checkForUpdate failed: Cancelled.");
    } catch (const VideoToolsException& error) {
        qCDebug(lcMedia).noquote() << QStringLiteral("[VideoTools] checkForUpdate failed: ") + error.message();
    } catch (const std::exception& error) {
        qCDebug(lcMedia).noquote() << QStringLiteral("[VideoTools] checkForUpdate failed: ") + QString::fromUtf8(error.what());
    }
}

void VideoToolsManager::checkForUpdateInBackground()
{
    ErrorHooks::guardDetached(checkForUpdate());
}

QCoro::Task<> VideoToolsManager::installShared(VideoToolsManifest manifest, std::shared_ptr<VideoToolsCancelToken> token,
                                               std::function<void(double)> onProgress)
{
    std::shared_ptr<Install> install = install_;
    const bool starter = !install;
    if (starter) {
        install = std::make_shared<Install>();
        install->manifest = std::move(manifest);
        install_ = install;
    }
    if (onProgress)
        install->listeners.push_back(std::move(onProgress));
    if (token) {
        install->tokens.push_back(token);
        const std::weak_ptr<Install> weak = install;
        token->onCancel = [weak] {
            if (const auto running = weak.lock())
                running->cancel();
        };
        if (token->cancelled)
            install->cancel();
    }
    if (starter)
        ErrorHooks::guardDetached(runInstall(install));
    const Install::Outcome outcome = co_await install->done.wait();
    const std::exception_ptr failure = outcome.failure;
    if (token)
        token->onCancel = nullptr;
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<> VideoToolsManager::runInstall(std::shared_ptr<Install> install)
{
    std::exception_ptr failure;
    try {
        co_await downloadAndInstall(install->manifest, install);
    } catch (...) {
        failure = std::current_exception();
    }
    if (install_ == install)
        install_.reset();
    // Whatever the runner found before may have been removed; it searches again on its next use.
    if (!failure)
        FfmpegService::instance().resetCache();
    install->done.complete(Install::Outcome { failure });
}

QCoro::Task<> VideoToolsManager::downloadAndInstall(VideoToolsManifest manifest, std::shared_ptr<Install> install)
{
    const QString root = toolsRoot();
    if (!QDir().mkpath(root))
        throw VideoToolsException(videoToolsFailedText());
    const QString staging = QDir(root).filePath(QStringLiteral(".tmp-") + manifest.build + QLatin1Char('-')
                                                + QString::number(QDateTime::currentMSecsSinceEpoch() * 1000));
    if (!videoToolsInside(root, staging) || !QDir().mkpath(staging))
        throw VideoToolsException(videoToolsFailedText());

    std::exception_ptr failure;
    try {
        HttpClient client;
        const qint64 total = manifest.totalBytes();
        std::vector<qint64> received(manifest.files.size(), 0);
        for (qsizetype index = 0; index < manifest.files.size(); ++index) {
            if (install->cancelled)
                throw VideoToolsCancelledException();
            const VideoToolsFile& item = manifest.files.at(index);
            const QString target = QDir(staging).filePath(videoToolsLocalName(item.name));
            if (!videoToolsInside(staging, target))
                throw VideoToolsInstallError(QStringLiteral("refused to write outside the staging folder: ") + item.name);
            auto file = std::make_shared<QFile>(target);
            if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate))
                throw VideoToolsInstallError(QStringLiteral("couldn't write ") + target + QStringLiteral(": ") + file->errorString());

            HttpRequestOptions options;
            options.extras.skipAuthInterceptor = true;
            options.connectTimeoutMs = kVideoToolsConnectTimeoutMs;
            options.receiveTimeoutMs = kVideoToolsReceiveTimeoutMs;
            options.maxResponseBytes = 0;
            options.abortHandle = std::make_shared<HttpAbortHandle>();
            install->request = options.abortHandle;
            bool writeFailed = false;
            options.onBodyChunk = [&, file, index](const QByteArray& chunk) {
                if (file->write(chunk) != chunk.size()) {
                    writeFailed = true;
                    return false;
                }
                received[size_t(index)] += chunk.size();
                if (total > 0) {
                    qint64 sum = 0;
                    for (const qint64 count : received)
                        sum += count;
                    install->progress(std::clamp(double(sum) / double(total), 0.0, 1.0));
                }
                return true;
            };
            const HttpResponse answer = co_await client.get(item.url, options);
            install->request.reset();
            file->close();
            if (install->cancelled || answer.error == HttpErrorKind::Cancel)
                throw VideoToolsCancelledException();
            if (writeFailed)
                throw VideoToolsInstallError(QStringLiteral("couldn't write ") + target);
            if (!answer.isSuccess())
                throw VideoToolsHttpError(answer.failureText());

            const std::optional<QString> digest = videoToolsSha256(target);
            if (!digest)
                throw VideoToolsInstallError(QStringLiteral("couldn't read back ") + target);
            if (*digest != item.sha256.toLower())
                throw VideoToolsException(QStringLiteral("The download didn't check out. Please try again."));
            QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::ExeOwner | QFileDevice::ExeUser
                                          | QFileDevice::ExeGroup | QFileDevice::ExeOther);
        }

        if (manifest.notice) {
            HttpRequestOptions options;
            options.extras.skipAuthInterceptor = true;
            options.connectTimeoutMs = kVideoToolsConnectTimeoutMs;
            options.receiveTimeoutMs = kVideoToolsReceiveTimeoutMs;
            const HttpResponse answer = co_await client.get(*manifest.notice, options);
            QFile notice(QDir(staging).filePath(QStringLiteral("NOTICE.txt")));
            if (!answer.isSuccess()) {
                qCDebug(lcMedia).noquote() << QStringLiteral("[VideoTools] NOTICE.txt download failed (non-fatal): ") + answer.failureText();
            } else if (!notice.open(QIODevice::WriteOnly | QIODevice::Truncate) || notice.write(answer.body) != answer.body.size()) {
                qCDebug(lcMedia).noquote() << QStringLiteral("[VideoTools] NOTICE.txt download failed (non-fatal): ") + notice.errorString();
            }
        }
        if (install->cancelled)
            throw VideoToolsCancelledException();

        const QString finalDir = QDir(root).filePath(manifest.build);
        videoToolsRemoveFolder(root, finalDir);
        if (!QDir().rename(staging, finalDir))
            throw VideoToolsInstallError(QStringLiteral("couldn't move the staging folder into place"));
    } catch (...) {
        failure = std::current_exception();
    }

    if (failure) {
        if (QFileInfo::exists(staging) && videoToolsInside(root, staging))
            QDir(staging).removeRecursively();
        try {
            std::rethrow_exception(failure);
        } catch (const VideoToolsCancelledException&) {
            throw;
        } catch (const VideoToolsException&) {
            throw;
        } catch (const VideoToolsHttpError& error) {
            qCDebug(lcMedia).noquote() << QStringLiteral("[VideoTools] download failed: ") + QString::fromUtf8(error.what());
            throw VideoToolsException(videoToolsFailedText());
        } catch (const std::exception& error) {
            qCDebug(lcMedia).noquote() << QStringLiteral("[VideoTools] install failed: ") + QString::fromUtf8(error.what());
            throw VideoToolsException(videoToolsFailedText());
        }
    }

    // The other builds, leftover staging folders included.
    const QFileInfoList entries = QDir(root).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo& entry : entries) {
        if (entry.fileName() == manifest.build)
            continue;
        try {
            videoToolsRemoveFolder(root, entry.absoluteFilePath());
        } catch (const std::exception& error) {
            qCDebug(lcMedia).noquote() << QStringLiteral("[VideoTools] old-build cleanup failed (non-fatal): ") + QString::fromUtf8(error.what());
            break;
        }
    }
}
