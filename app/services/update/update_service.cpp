#include "services/update/update_service.h"

#include "config/app_version.h"
#include "platform/process_runner.h"
#include "platform/windows_environment.h"
#include "platform/windows_package.h"
#include "services/update/update_http_client.h"
#include "services/update/update_manifest.h"
#include "services/update/windows_msix_migration.h"
#include "toolkit/log_categories.h"
#include "utils/json_read.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <QWindow>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <stdexcept>

namespace {

const char* const kUpdateDownloadFailed = "Download failed. Please try again.";
const char* const kUpdateVerificationFailed = "File verification failed. Please try again.";
const char* const kUpdateInstallerNotStarted = "Couldn't start the installer. Please try again.";
const char* const kUpdateApplyUnexpected = "Something went wrong while applying the update. Please try again.";
const char* const kUpdateMigrationMessage =
    "Quenby Orlo will close and reopen in a minute or two while Windows installs the update.";

struct UpdateServiceManifestAddress {
    bool resolved = false;
    QString url;
};

UpdateServiceManifestAddress& updateServiceManifestAddress()
{
    static UpdateServiceManifestAddress address;
    return address;
}

std::runtime_error updateServiceError(const QString& text)
{
    return std::runtime_error(text.toStdString());
}

} // namespace

UpdateService& UpdateService::instance()
{
    static UpdateService* service = new UpdateService();
    return *service;
}

UpdateService::UpdateService() = default;

void UpdateService::setInstalledVersionReader(VersionReader reader)
{
    installedVersionReader_ = std::move(reader);
}

void UpdateService::setWindowCloser(WindowCloser closer)
{
    windowCloser_ = std::move(closer);
}

void UpdateService::resetForTesting()
{
    available_.setValue(nullptr);
    forceUpdate_.setValue(false);
    progress_.setValue(UpdateProgress::idle());
    notice_.setValue(nullptr);
    preparedInstallerPath_.clear();
    preparedInstallerSha256_.clear();
    testDriverStarted_ = false;
    movedNoticeChecked_ = false;
    periodicTimer_ = ClockTimer();
    unappliedRestarts_ = 0;
    updateServiceManifestAddress() = {};
}

QString UpdateService::installedVersion() const
{
    if (installedVersionReader_)
        return installedVersionReader_();
    return AppVersion::version();
}

std::optional<QString> UpdateService::msixMigrationUrlFrom(const QJsonObject& manifest)
{
    return UpdateManifest::msixMigrationUrlFrom(manifest);
}

QString UpdateService::manifestUrl()
{
    UpdateServiceManifestAddress& address = updateServiceManifestAddress();
    if (!address.resolved) {
        const QString fromEnvironment = qEnvironmentVariable(kManifestUrlVariable);
        address.url = fromEnvironment.isEmpty() ? QString::fromLatin1(kDefaultManifestUrl) : fromEnvironment;
        address.resolved = true;
    }
    return address.url;
}

namespace {

// Whether Windows would store a file under exactly this name: not empty, at most 255 characters, no
// separator or other forbidden or control character, no direction override that makes the name read
// differently from what it is, no trailing dot or space (Windows drops them, so "setup.exe." is
// "setup.exe" and "   " is nothing) and not a device name (CON, NUL, COM1... with any extension).
bool updateServiceUsableFileName(const QString& name)
{
    if (name.isEmpty() || name.size() > 255 || name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' ')))
        return false;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0) || QStringLiteral("/\\:*?\"<>|").contains(c))
            return false;
        // Direction marks, embeddings, overrides and isolates.
        if (u == 0x061c || u == 0x200e || u == 0x200f || (u >= 0x202a && u <= 0x202e) || (u >= 0x2066 && u <= 0x2069))
            return false;
    }
    // Windows reads the part before the first dot, spaces at its end left out, as the device name.
    static const QRegularExpression device(
        QStringLiteral("^(CON|PRN|AUX|NUL|CONIN\\$|CONOUT\\$|(COM|LPT)[0-9\u00b9\u00b2\u00b3]) *$"),
        QRegularExpression::CaseInsensitiveOption);
    return !device.match(name.section(QLatin1Char('.'), 0, 0)).hasMatch();
}

} // namespace

QString UpdateService::installerFileName(const QString& url)
{
    const QString encodedPath = QUrl(url).path(QUrl::FullyEncoded);
    const QString lastSegment = encodedPath.section(QLatin1Char('/'), -1);
    const QString name = QUrl::fromPercentEncoding(lastSegment.toUtf8());
    return updateServiceUsableFileName(name) ? name : QString::fromLatin1(kFallbackInstallerName);
}

QCoro::Task<std::optional<QString>> UpdateService::sha256OfFile(QString path)
{
    std::optional<QString> digest = co_await QtConcurrent::run(&UpdateService::sha256OfFileNow, path);
    co_return digest;
}

std::optional<QString> UpdateService::sha256OfFileNow(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return std::nullopt;
    return QString::fromLatin1(hash.result().toHex());
}

void UpdateService::deleteQuietly(const QString& path)
{
    if (path.isEmpty())
        return;
    QFile::remove(path);
}

void UpdateService::forgetPreparedInstaller()
{
    if (preparedInstallerPath_.isEmpty())
        return;
    const QString folder = QFileInfo(preparedInstallerPath_).absolutePath();
    deleteQuietly(preparedInstallerPath_);
    QDir().rmdir(folder);
    preparedInstallerPath_.clear();
    preparedInstallerSha256_.clear();
}

QString UpdateService::tempPath(const char* name) const
{
    return WindowsEnvironment::tempFolder() + QLatin1Char('/') + QLatin1String(name);
}

// ---- checks ------------------------------------------------------------------------------------------

QCoro::Task<> UpdateService::checkForUpdate()
{
    try {
        surfaceLastUpdateFailureIfAny();
        const int unapplied = readUnappliedWindowsRestarts();
        co_await surfaceMovedToMsixIfAny();
        co_await checkManifest();
        if (unapplied > 0)
            sayUnappliedWindowsUpdate(unapplied);
        startPeriodicChecksIfNeeded();
        maybeStartAutoUpdateTestDriver();
    } catch (const std::exception& error) {
        qCDebug(lcUpdate).noquote() << QStringLiteral("[UpdateService] checkForUpdate failed: ") + QString::fromStdString(error.what());
    }
}

QCoro::Task<UpdateCheckOutcome> UpdateService::checkForUpdateUserInitiated()
{
    const bool read = co_await checkManifest();
    if (!read)
        co_return UpdateCheckOutcome::Error;
    co_return available_.value() ? UpdateCheckOutcome::Available : UpdateCheckOutcome::UpToDate;
}

QCoro::Task<bool> UpdateService::checkManifest()
{
    try {
        const UpdateHttpClient http(kManifestTimeoutMs, kManifestTimeoutMs);
        const UpdateHttpResult result = co_await http.get(QUrl(manifestUrl()));
        if (!result.ok)
            throw updateServiceError(result.error);
        if (result.body.trimmed().isEmpty())
            co_return false;
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(result.body, &parseError);
        if (parseError.error != QJsonParseError::NoError)
            throw updateServiceError(QStringLiteral("the manifest is not JSON: ") + parseError.errorString());
        if (!document.isObject())
            throw updateServiceError(QStringLiteral("the manifest is not a JSON object"));

        const QString installed = installedVersion();
        const ManifestDecision decision =
            UpdateManifest::evaluate(document.object(), installed, WindowsPackage::isPackaged());
        if (!decision.error.isEmpty())
            throw updateServiceError(decision.error);
        if (!decision.ok)
            co_return false;
        if (decision.forceUpdate)
            forceUpdate_.setValue(true);
        if (decision.available)
            available_.setValue(std::make_shared<const UpdateInfo>(*decision.available));
        co_return true;
    } catch (const std::exception& error) {
        qCDebug(lcUpdate).noquote() << QStringLiteral("[UpdateService] manifest check failed: ") + QString::fromStdString(error.what());
    }
    co_return false;
}

void UpdateService::startPeriodicChecksIfNeeded()
{
    if (periodicTimer_.isActive())
        return;
    periodicTimer_ = clock_->periodic(kPeriodicCheckMs, this, [this] { checkManifest(); });
}

// ---- download ----------------------------------------------------------------------------------------

QCoro::Task<> UpdateService::triggerDesktopUpdate()
{
    co_await startDownloadAndPrepare();
}

QCoro::Task<> UpdateService::startDownloadAndPrepare()
{
    const std::shared_ptr<const UpdateInfo> info = available_.value();
    if (!info)
        co_return;
    const UpdatePhase phase = progress_.value().phase;
    if (phase == UpdatePhase::Downloading || phase == UpdatePhase::Installing)
        co_return;
    if (WindowsPackage::isPackaged()) {
        if (phase != UpdatePhase::ReadyToInstall)
            progress_.setValue(UpdateProgress::readyToInstall());
        co_return;
    }
    if (!info->download) {
        qCDebug(lcUpdate).noquote() << QStringLiteral("[UpdateService] No platform descriptor in manifest — skipping self-download. "
                                          "Add a \"platforms\" map with a \"windows-x64\" entry (url, sha256) to the "
                                          "manifest to enable it.");
        co_return;
    }
    const PlatformDownloadDescriptor descriptor = *info->download;
    progress_.setValue(UpdateProgress::downloading(0.0));

    QString target;
    try {
        // A fresh owner-only folder with an unpredictable name for every download.
        forgetPreparedInstaller();
        QTemporaryDir folder(WindowsEnvironment::tempFolder() + QStringLiteral("/quenby-update-XXXXXX"));
        if (!folder.isValid())
            throw updateServiceError(QStringLiteral("cannot create a download folder: ") + folder.errorString());
        folder.setAutoRemove(false);
        target = folder.path() + QLatin1Char('/') + installerFileName(descriptor.url);

        const UpdateHttpClient http(kDownloadConnectTimeoutMs, kDownloadReceiveTimeoutMs);
        const UpdateHttpClient::Progress onProgress = progressReporter();
        const QString error = co_await http.download(QUrl(descriptor.url), target, onProgress);
        if (!error.isEmpty())
            throw updateServiceError(error);

        const std::optional<QString> digest = co_await sha256OfFile(target);
        if (!digest)
            throw updateServiceError(QStringLiteral("cannot read ") + target);
        if (*digest != descriptor.sha256.toLower()) {
            deleteQuietly(target);
            QDir().rmdir(QFileInfo(target).absolutePath());
            progress_.setValue(UpdateProgress::failed(QString::fromUtf8(kUpdateVerificationFailed)));
            qCDebug(lcUpdate).noquote() << QStringLiteral("[UpdateService] sha256 mismatch: got %1, expected %2").arg(*digest, descriptor.sha256);
            co_return;
        }
        qCDebug(lcUpdate).noquote() << QStringLiteral("[UpdateService] Download verified: ") + target;
        applyUpdate(target, digest.value());
        progress_.setValue(UpdateProgress::readyToInstall());
    } catch (const std::exception& error) {
        if (!target.isEmpty()) {
            deleteQuietly(target);
            QDir().rmdir(QFileInfo(target).absolutePath());
        }
        progress_.setValue(UpdateProgress::failed(QString::fromUtf8(kUpdateDownloadFailed)));
        qCDebug(lcUpdate).noquote() << QStringLiteral("[UpdateService] startDownloadAndPrepare failed: ") + QString::fromStdString(error.what());
    }
}

UpdateHttpClient::Progress UpdateService::progressReporter()
{
    QPointer<UpdateService> self(this);
    return [self](qint64 received, qint64 total) {
        if (!self || total <= 0)
            return;
        const double fraction = qBound(0.0, static_cast<double>(received) / static_cast<double>(total), 1.0);
        self->progress_.setValue(UpdateProgress::downloading(fraction));
    };
}

void UpdateService::applyUpdate(const QString& path, const QString& sha256)
{
    qCDebug(lcUpdate).noquote() << QStringLiteral("[UpdateService] _applyUpdate: artifact ready at %1 (platform=windows)").arg(path);
    preparedInstallerPath_ = path;
    preparedInstallerSha256_ = sha256;
}

// ---- applying ----------------------------------------------------------------------------------------

QCoro::Task<> UpdateService::restartToUpdate()
{
    const UpdatePhase phase = progress_.value().phase;
    const std::optional<WindowsPackage> package = WindowsPackage::current();
    if (package) {
        if (phase == UpdatePhase::ReadyToInstall)
            co_await relaunchForWindowsUpdate(*package);
        co_return;
    }
    if (preparedInstallerPath_.isEmpty()) {
        qCDebug(lcUpdate).noquote() << QStringLiteral("[UpdateService] restartToUpdate: no prepared installer — no-op.");
        co_return;
    }
    if (phase != UpdatePhase::ReadyToInstall) {
        qCDebug(lcUpdate).noquote() << 
            QStringLiteral("[UpdateService] restartToUpdate: phase is %1, expected readyToInstall — no-op.").arg(label(phase));
        co_return;
    }
    progress_.setValue(UpdateProgress::installing());
    qCDebug(lcUpdate).noquote() << QStringLiteral("[UpdateService] restartToUpdate: starting apply on windows, artifact=") + preparedInstallerPath_;
    try {
        co_await applyWindows(preparedInstallerPath_);
    } catch (const std::exception& error) {
        qCDebug(lcUpdate).noquote() << QStringLiteral("[UpdateService] restartToUpdate: unexpected error: ") + QString::fromStdString(error.what());
        progress_.setValue(UpdateProgress::failed(QString::fromUtf8(kUpdateApplyUnexpected)));
    }
}

QCoro::Task<> UpdateService::applyWindows(QString path)
{
    const bool started = co_await startWindowsInstall(path);
    if (!started) {
        progress_.setValue(UpdateProgress::failed(QString::fromUtf8(kUpdateInstallerNotStarted)));
        co_return;
    }
    qCDebug(lcUpdate).noquote() << QStringLiteral("[UpdateService] _applyWindows: installer launched, exiting.");
    try {
        // Returns only in tests, where a stand-in plays the end of the process.
        WindowsEnvironment::processes().terminateCurrentProcess();
        co_return;
    } catch (const std::exception& error) {
        qCWarning(lcUpdate).noquote() << QStringLiteral("[UpdateService] _applyWindows: hard exit failed: ") + QString::fromStdString(error.what());
    }
    try {
        closeWindow();
    } catch (const std::exception& error) {
        qCDebug(lcUpdate).noquote() << QStringLiteral("[UpdateService] _applyWindows: close() threw: ") + QString::fromStdString(error.what());
    }
    co_await sleepOn(*clock_, 45 * 1000);
    qCDebug(lcUpdate).noquote() << 
        QStringLiteral("[UpdateService] _applyWindows: still alive 45s after exit attempts — installer has aborted by now.");
    progress_.setValue(UpdateProgress::failed(
        QStringLiteral("Couldn't exit the app to finish the update. Quit Quenby Orlo fully, then run the update again.")));
}

QCoro::Task<bool> UpdateService::startWindowsInstall(QString path)
{
    // The file waited on disk since it was verified: check it again right before anything starts it.
    const QString expected = preparedInstallerSha256_;
    const std::optional<QString> digest = co_await sha256OfFile(path);
    if (expected.isEmpty() || !digest || *digest != expected) {
        qCWarning(lcUpdate).noquote() << QStringLiteral("[UpdateService] _applyWindows: %1 no longer matches its verified SHA-256 — not starting it.")
                            .arg(path);
        if (path == preparedInstallerPath_)
            forgetPreparedInstaller();
        co_return false;
    }

    const std::shared_ptr<const UpdateInfo> info = available_.value();
    if (info && info->msixMigrationUrl) {
        const std::optional<WindowsMachineFacts> facts = co_await WindowsMsixMigration::readFacts();
        if (facts && facts->shouldMigrate()) {
            progress_.setValue(UpdateProgress::installing(QString::fromUtf8(kUpdateMigrationMessage)));
            co_await sleepOn(*clock_, 4000);
            const bool started =
                co_await WindowsMsixMigration::start(*info->msixMigrationUrl, facts->attempts + 1, path, expected);
            if (started)
                co_return true;
            progress_.setValue(UpdateProgress::installing());
            qCInfo(lcUpdate).noquote() << 
                QStringLiteral("[UpdateService] _applyWindows: migration script did not start; running the NSIS installer instead.");
        }
    }

    const QString program = QDir::toNativeSeparators(path);
    qCDebug(lcUpdate).noquote() << QStringLiteral("[UpdateService] _applyWindows: launching %1 /S").arg(program);
    QString error;
    const QStringList arguments(QStringLiteral("/S"));
    if (!WindowsEnvironment::processes().startDetached(program, arguments, &error)) {
        qCDebug(lcUpdate).noquote() << QStringLiteral("[UpdateService] _applyWindows: Process.start failed: ") + error;
        co_return false;
    }
    co_return true;
}

QCoro::Task<> UpdateService::relaunchForWindowsUpdate(WindowsPackage package)
{
    progress_.setValue(UpdateProgress::installing());
    const QString marker = tempPath(kRelaunchMarkerName);
    try {
        QFile file(marker);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw updateServiceError(QStringLiteral("cannot write %1: %2").arg(marker, file.errorString()));
        const QByteArray body = relaunchMarkerBody(package.version, unappliedRestarts_ + 1);
        if (file.write(body) != body.size() || !file.flush())
            throw updateServiceError(QStringLiteral("cannot write %1: %2").arg(marker, file.errorString()));
        file.close();

        const QString explorer = WindowsEnvironment::windir() + QStringLiteral("\\explorer.exe");
        const QStringList arguments(package.appsFolderTarget());
        const ProcessOutcome shell = co_await WindowsEnvironment::processes().run(explorer, arguments);
        if (!shell.started)
            throw updateServiceError(shell.error);
    } catch (const std::exception& error) {
        qCInfo(lcUpdate).noquote() << QStringLiteral("[UpdateService] MSIX relaunch failed: ") + QString::fromStdString(error.what());
        deleteQuietly(marker);
        progress_.setValue(UpdateProgress::failed(
            QStringLiteral("Couldn't restart Quenby Orlo to update. Close it and open it again from the Start menu.")));
        co_return;
    }

    try {
        WindowsEnvironment::processes().terminateCurrentProcess();
        co_return;
    } catch (const std::exception& error) {
        qCInfo(lcUpdate).noquote() << QStringLiteral("[UpdateService] MSIX relaunch: hard exit failed: ") + QString::fromStdString(error.what());
    }
    deleteQuietly(marker);
    try {
        closeWindow();
    } catch (const std::exception& error) {
        qCWarning(lcUpdate).noquote() << QStringLiteral("[UpdateService] MSIX relaunch: closing the window failed: ") + QString::fromUtf8(error.what());
    }
    progress_.setValue(UpdateProgress::failed(
        QStringLiteral("Couldn't close Quenby Orlo to update. Close it and open it again from the Start menu.")));
}

QByteArray UpdateService::relaunchMarkerBody(const QString& fromVersion, int restarts)
{
    QJsonObject marker;
    marker.insert(QStringLiteral("fromVersion"), fromVersion);
    marker.insert(QStringLiteral("restarts"), restarts);
    return QJsonDocument(marker).toJson(QJsonDocument::Compact);
}

void UpdateService::closeWindow()
{
    if (windowCloser_) {
        windowCloser_();
        return;
    }
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->isVisible())
            window->close();
    }
}

// ---- the markers of the last run ---------------------------------------------------------------------

int UpdateService::readUnappliedWindowsRestarts()
{
    try {
        const std::optional<WindowsPackage>& package = WindowsPackage::current();
        const QString marker = tempPath(kRelaunchMarkerName);
        if (!package || !QFileInfo::exists(marker))
            return 0;
        QString fromVersion;
        int restarts = 1;
        {
            QFile file(marker);
            if (file.open(QIODevice::ReadOnly)) {
                const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
                if (document.isObject()) {
                    fromVersion = json::readString(document.object(), u"fromVersion");
                    restarts = json::readInt(document.object(), u"restarts", 1);
                }
            }
        }
        deleteQuietly(marker);
        if (!fromVersion.isEmpty() && fromVersion != package->version)
            return 0;
        qCInfo(lcUpdate).noquote() << QStringLiteral("[UpdateService] MSIX restart left version %1 in place (%2 in a row)")
                            .arg(package->version)
                            .arg(restarts);
        return restarts;
    } catch (const std::exception&) {
        return 0;
    }
}

void UpdateService::sayUnappliedWindowsUpdate(int count)
{
    unappliedRestarts_ = count;
    if (!available_.value())
        return;
    const UpdatePhase phase = progress_.value().phase;
    if (phase != UpdatePhase::Idle && phase != UpdatePhase::ReadyToInstall)
        return;
    const QString message = count == 1
        ? QStringLiteral("Windows didn't install it yet. Restart, and choose Update when Windows asks.")
        : QStringLiteral("Windows didn't offer the update. Download Quenby Orlo again from ") + QLatin1String(kDownloadPageUrl)
            + QStringLiteral(" and open the file.");
    progress_.setValue(UpdateProgress::readyToInstall(message));
}

void UpdateService::surfaceLastUpdateFailureIfAny()
{
    try {
        const QString marker = tempPath(kFailureMarkerName);
        if (!QFileInfo::exists(marker))
            return;
        QString reason;
        {
            QFile file(marker);
            if (file.open(QIODevice::ReadOnly)) {
                const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
                if (document.isObject())
                    reason = json::readString(document.object(), u"reason");
            }
        }
        deleteQuietly(marker);
        progress_.setValue(UpdateProgress::failed(
            reason == QStringLiteral("app_running")
                ? QStringLiteral("Quenby Orlo was still running, so the update could not be installed. Close it completely "
                                 "— or restart your PC — and try again.")
                : QStringLiteral("Couldn't finish installing the update automatically. Download the latest build from ")
                    + QLatin1String(kDownloadPageUrl) + QLatin1Char('.')));
    } catch (const std::exception& error) {
        qCWarning(lcUpdate).noquote() << QStringLiteral("[UpdateService] reading the install failure marker failed: ") + QString::fromUtf8(error.what());
    }
}

QCoro::Task<> UpdateService::surfaceMovedToMsixIfAny()
{
    if (!WindowsPackage::isPackaged() || movedNoticeChecked_)
        co_return;
    movedNoticeChecked_ = true;
    const std::optional<QString> moved = co_await WindowsMsixMigration::peekMovedMarker();
    if (!moved)
        co_return;
    const QString value = *moved;
    notice_.setValue(std::make_shared<const UpdateNotice>(UpdateNotice {
        QStringLiteral("Quenby Orlo moved"),
        QStringLiteral("If you had it pinned to the taskbar, pin it again from the Start menu."),
        [value] { WindowsMsixMigration::markMovedSeen(value); },
    }));
}

// ---- the test driver ---------------------------------------------------------------------------------

void UpdateService::maybeStartAutoUpdateTestDriver()
{
    if (qEnvironmentVariable(kTestDriverVariable) != QStringLiteral("1") || testDriverStarted_)
        return;
    testDriverStarted_ = true;
    runAutoUpdateTestDriver();
}

QCoro::Task<> UpdateService::runAutoUpdateTestDriver()
{
    try {
        qCInfo(lcUpdate).noquote() << QStringLiteral("[UpdateService] TEST driver armed (manifest=%1, installed=%2)")
                            .arg(manifestUrl(), installedVersion());
        const std::shared_ptr<const UpdateInfo> info = available_.value();
        if (!info) {
            qCInfo(lcUpdate).noquote() << QStringLiteral("[UpdateService] TEST driver: no update available — done.");
            co_return;
        }
        qCInfo(lcUpdate).noquote() << QStringLiteral("[UpdateService] TEST driver: update %1 available — downloading.").arg(info->version);
        co_await startDownloadAndPrepare();
        const UpdateProgress now = progress_.value();
        if (now.phase == UpdatePhase::ReadyToInstall) {
            qCInfo(lcUpdate).noquote() << QStringLiteral("[UpdateService] TEST driver: readyToInstall — calling restartToUpdate() now. "
                                           "If this is the last line, the hard exit worked.");
            co_await restartToUpdate();
            qCInfo(lcUpdate).noquote() << QStringLiteral("[UpdateService] TEST driver: restartToUpdate() RETURNED — apply failed (error=%1).")
                                .arg(progress_.value().error.value_or(QString()));
        } else {
            qCInfo(lcUpdate).noquote() << QStringLiteral("[UpdateService] TEST driver: download did not reach readyToInstall (phase=%1, error=%2) — done.")
                                .arg(label(now.phase), now.error.value_or(QString()));
        }
    } catch (const std::exception& error) {
        qCInfo(lcUpdate).noquote() << QStringLiteral("[UpdateService] TEST driver failed: ") + QString::fromStdString(error.what());
    }
}
