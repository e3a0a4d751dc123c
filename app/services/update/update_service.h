// Keeps the Windows client up to date: reads the download manifest, decides whether a newer version
// exists and whether the running one is still supported, downloads and verifies the setup program of
// an installer install, and applies the update (the setup program for an installer install, a relaunch
// through the shell for a package install, or the move to the package install).
//
// The state is four observable values that the update views watch:
//   available    the update the last successful check found (never cleared during the run); each check
//                that finds one assigns a new record, so listeners hear of it again
//   forceUpdate  true once a check found the running version below the minimum supported one
//   progress     where the update stands (UpdateProgress)
//   notice       a one-time message for the shell (the move to the package install)
//
// Files: the setup program is downloaded into a private folder of its own under the user's temporary
// folder (owner-only, unpredictable name) and hashed again right before it is started; a file whose
// SHA-256 does not match the manifest is deleted and never started. The markers the next start reads
// ("quenby_msix_update.json", "quenby_update_failed.json") sit directly in the temporary folder.
//
// None of the operations throws to its caller.
//
// `UpdateService::instance()` publishes `available()` (`ValueNotifier<std::shared_ptr<const UpdateInfo>>`; every
// check that finds an update assigns a new pointer, so listeners hear of it again), `forceUpdate()` (`bool`, never
// goes back), `progress()` (`UpdateProgress`: phase, fraction, error, message) and `notice()`
// (`std::shared_ptr<const UpdateNotice>`, consume it by setting null, then run `onShown`). Operations are
// `QCoro::Task`s that never throw: `checkForUpdate()` (start-up and every resume), `checkForUpdateUserInitiated()`
// → `UpdateCheckOutcome`, `startDownloadAndPrepare()` / `triggerDesktopUpdate()`, `restartToUpdate()`.
#pragma once

#include "services/update/update_records.h"
#include "toolkit/clock.h"
#include "toolkit/value_notifier.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

struct WindowsPackage;

class UpdateService : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kManifestUrlVariable = "QUENBY_UPDATE_MANIFEST_URL";
    static constexpr const char* kTestDriverVariable = "QUENBY_TEST_AUTO_UPDATE";
    static constexpr const char* kDefaultManifestUrl = "https://downloads.quenby.ai/quenby/latest.json";
    // The product's download page, quoted in messages that ask the user to download the app again.
    static constexpr const char* kDownloadPageUrl = "https://quenby.ai/download";
    static constexpr const char* kRelaunchMarkerName = "quenby_msix_update.json";
    static constexpr const char* kFailureMarkerName = "quenby_update_failed.json";
    // Used when the download address's last path segment cannot serve as a file name.
    static constexpr const char* kFallbackInstallerName = "quenby-setup.exe";
    static constexpr qint64 kPeriodicCheckMs = 14400LL * 1000;
    static constexpr int kManifestTimeoutMs = 8000;
    static constexpr int kDownloadConnectTimeoutMs = 30 * 1000;
    static constexpr int kDownloadReceiveTimeoutMs = 600 * 1000;

    static UpdateService& instance();

    ValueNotifier<std::shared_ptr<const UpdateInfo>>& available() { return available_; }
    ValueNotifier<bool>& forceUpdate() { return forceUpdate_; }
    ValueNotifier<UpdateProgress>& progress() { return progress_; }
    ValueNotifier<std::shared_ptr<const UpdateNotice>>& notice() { return notice_; }

    // The full check: the markers of the last run, the manifest, the periodic timer, the test driver.
    QCoro::Task<> checkForUpdate();
    // The manifest check alone, worded for the user.
    QCoro::Task<UpdateCheckOutcome> checkForUpdateUserInitiated();
    // Downloads and verifies the setup program (installer install) or marks the package update ready.
    QCoro::Task<> startDownloadAndPrepare();
    QCoro::Task<> triggerDesktopUpdate();
    // Applies a prepared update; on success the process ends here.
    QCoro::Task<> restartToUpdate();

    static std::optional<QString> msixMigrationUrlFrom(const QJsonObject& manifest);
    // QUENBY_UPDATE_MANIFEST_URL when set and not empty, else the built-in address; read once.
    static QString manifestUrl();
    // The local file name for a download address: the last segment of its path, percent-decoded; the
    // fixed kFallbackInstallerName when that is empty, "." or "..", holds a separator, a control or
    // direction character or another character a file name cannot carry, ends in a dot or space, is
    // longer than 255 characters or is a name Windows keeps for a device (CON, nul.exe, COM1.exe...).
    static QString installerFileName(const QString& url);
    // The lower-case hexadecimal SHA-256 of a file, streamed from disk off the UI thread; none when it
    // cannot be read.
    static QCoro::Task<std::optional<QString>> sha256OfFile(QString path);

    QString preparedInstallerPath() const { return preparedInstallerPath_; }
    int unappliedRestarts() const { return unappliedRestarts_; }

    // Seams.
    void setClock(Clock* clock) { clock_ = clock ? clock : &Clock::system(); }
    // The installed version (by default AppVersion::version()).
    using VersionReader = std::function<QString()>;
    void setInstalledVersionReader(VersionReader reader);
    using WindowCloser = std::function<void()>;
    void setWindowCloser(WindowCloser closer);
    // Back to the state at start, with the manifest address read again (tests).
    void resetForTesting();

private:
    UpdateService();

    static std::optional<QString> sha256OfFileNow(const QString& path);
    static QByteArray relaunchMarkerBody(const QString& fromVersion, int restarts);
    std::function<void(qint64, qint64)> progressReporter();
    QString installedVersion() const;
    QCoro::Task<bool> checkManifest();
    void applyUpdate(const QString& path, const QString& sha256);
    static void deleteQuietly(const QString& path);
    void forgetPreparedInstaller();
    void startPeriodicChecksIfNeeded();

    // Applying on Windows.
    QCoro::Task<> applyWindows(QString path);
    QCoro::Task<bool> startWindowsInstall(QString path);
    QCoro::Task<> relaunchForWindowsUpdate(WindowsPackage package);
    void closeWindow();
    int readUnappliedWindowsRestarts();
    void sayUnappliedWindowsUpdate(int count);
    void surfaceLastUpdateFailureIfAny();
    QCoro::Task<> surfaceMovedToMsixIfAny();
    void maybeStartAutoUpdateTestDriver();
    QCoro::Task<> runAutoUpdateTestDriver();
    QString tempPath(const char* name) const;

    ValueNotifier<std::shared_ptr<const UpdateInfo>> available_;
    ValueNotifier<bool> forceUpdate_ {false};
    ValueNotifier<UpdateProgress> progress_;
    ValueNotifier<std::shared_ptr<const UpdateNotice>> notice_;

    QString preparedInstallerPath_;
    QString preparedInstallerSha256_;
    bool testDriverStarted_ = false;
    bool movedNoticeChecked_ = false;
    ClockTimer periodicTimer_;
    int unappliedRestarts_ = 0;

    Clock* clock_ = &Clock::system();
    VersionReader installedVersionReader_;
    WindowCloser windowCloser_;
};
