// The video tools installer: gives the client its own copy of ffmpeg and ffprobe. It reads the manifest of
// the latest tools build ("<tools base>/video-tools/<platform>/latest.json", no authentication), downloads
// every listed file into a staging folder inside the tools root with progress and cancellation, checks each
// file's SHA-256, moves the staging folder into place under the build's name and removes every other build.
//
// Tools root: "video-tools" under the application's data folder. A build folder is named by the manifest's
// `build`; a staging folder is ".tmp-<build>-<microseconds since the epoch>". The manifest is outside input:
// `build` and every file `name` must be plain names (no separator, not "." or "..", no drive colon), or the
// manifest is refused; every folder written or deleted is checked to lie inside the tools root first.
//
// One install at a time: a second `ensureTools` or an update check while an install runs waits for that same
// install (its progress too) instead of starting another, so two installs never remove each other's staging.
// Every finished install resets the media tool runner (`FfmpegService::resetCache`), so that the next render
// searches again rather than using a build the install just removed.
//
// Seams: `setToolsRoot` and `setBaseUrl` (tests; the default base is the download host of this build's
// environment: the local stand-in service in the local environment).
//
// Tests: tests/media_tools/video_tools_manager_test.cpp (manifests served by the stand-in service).
#pragma once

#include "services/media_tools/video_tools_errors.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

struct VideoToolsFile {
    // A plain file name inside the build folder.
    QString name;
    QString url;
    // Hexadecimal, either case.
    QString sha256;
    // 0 when the manifest gives none.
    qint64 sizeBytes = 0;
};

struct VideoToolsManifest {
    QString build;
    QList<VideoToolsFile> files;
    std::optional<QString> notice;

    // None when there is no build or no valid file, or when a name is not a plain name; `error` says why.
    // A key of the wrong type also gives none.
    static std::optional<VideoToolsManifest> fromJson(const QJsonObject& object, QString* error = nullptr);
    qint64 totalBytes() const;
};

class VideoToolsManager : public QObject {
    Q_OBJECT
public:
    static VideoToolsManager& instance();
    ~VideoToolsManager() override;

    // "linux-x64" here, "windows-x64" on Windows.
    static QString platformFolder();
    // A name that is safe as one folder or file name inside the tools root.
    static bool isPlainName(const QString& name);

    QString toolsRoot() const;
    void setToolsRoot(const QString& folder);
    QString baseUrl() const;
    void setBaseUrl(const QString& baseUrl);
    // The manifest's address.
    QString manifestUrl() const;

    // The newest complete build folder (both programs present, not a staging folder), or none.
    std::optional<QString> installedToolsDir() const;
    // The folder name of `installedToolsDir`.
    std::optional<QString> installedBuild() const;
    // The manifest's total size, or none (no manifest, or a total below 1).
    QCoro::Task<std::optional<qint64>> downloadSizeBytes();
    // Completes when usable tools are in place. Throws VideoToolsException or VideoToolsCancelledException.
    QCoro::Task<> ensureTools(std::shared_ptr<VideoToolsCancelToken> cancelToken = {},
                              std::function<void(double)> onProgress = {}, std::function<void(qint64)> onTotalBytes = {});
    // Installs a newer published build over an installed one, quietly. Never throws; nothing is fetched
    // when nothing is installed.
    QCoro::Task<> checkForUpdate();
    // Starts `checkForUpdate` without waiting for it.
    void checkForUpdateInBackground();
    // An install is running.
    bool isInstalling() const { return install_ != nullptr; }

    // The manifest, or none (the failure logged).
    QCoro::Task<std::optional<VideoToolsManifest>> fetchManifest();

private:
    VideoToolsManager();
    struct Install;
    QCoro::Task<> installShared(VideoToolsManifest manifest, std::shared_ptr<VideoToolsCancelToken> token,
                                std::function<void(double)> onProgress);
    QCoro::Task<> runInstall(std::shared_ptr<Install> install);
    QCoro::Task<> downloadAndInstall(VideoToolsManifest manifest, std::shared_ptr<Install> install);

    QString root_;
    QString baseUrl_;
    std::shared_ptr<Install> install_;
};
