#include "test_registry.h"

#include "update_service_fixture.h"

#include "platform/windows_environment.h"
#include "platform/windows_package.h"
#include "services/update/update_service.h"
#include "toolkit/fake_clock.h"

#include <QCryptographicHash>
#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

const QString kQuenbyKey = "HKCU\\Software\\Quenby";

const WindowsPackage kPackage {"1.0.0.0", "Quenby_abcdefghjk123", "Quenby"};

} // namespace

class UpdateServiceTest : public QObject {
    Q_OBJECT
private slots:
    void manifestAddressComesFromTheEnvironment()
    {
        UpdateServiceFixture fixture;
        QCOMPARE(UpdateService::manifestUrl(), fixture.server.url("/quenby/latest.json").toString());
        qunsetenv(UpdateService::kManifestUrlVariable);
        QCOMPARE(UpdateService::manifestUrl(), fixture.server.url("/quenby/latest.json").toString()); // read once
        fixture.service.resetForTesting();
        QCOMPARE(UpdateService::manifestUrl(), QString::fromLatin1(UpdateService::kDefaultManifestUrl));
        qputenv(UpdateService::kManifestUrlVariable, "");
        fixture.service.resetForTesting();
        QCOMPARE(UpdateService::manifestUrl(), QString::fromLatin1(UpdateService::kDefaultManifestUrl));
    }

    void userCheckReportsItsOutcome()
    {
        UpdateServiceFixture fixture;
        QCOMPARE(QCoro::waitFor(fixture.service.checkForUpdateUserInitiated()), UpdateCheckOutcome::Available);
        QVERIFY(fixture.fileLines.isEmpty());
        QCOMPARE(fixture.service.available().value()->version, QStringLiteral("2.0.0"));

        fixture.manifest.insert("version", "1.0.0");
        fixture.manifest.remove("platforms");
        // An update found earlier in the run is still reported.
        QCOMPARE(QCoro::waitFor(fixture.service.checkForUpdateUserInitiated()), UpdateCheckOutcome::Available);
        fixture.service.resetForTesting();
        QCOMPARE(QCoro::waitFor(fixture.service.checkForUpdateUserInitiated()), UpdateCheckOutcome::UpToDate);

        fixture.manifest = QJsonObject {{"notes", "no version"}};
        QCOMPARE(QCoro::waitFor(fixture.service.checkForUpdateUserInitiated()), UpdateCheckOutcome::Error);
    }

    void failedChecksChangeNothing_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("line"); // the start of the console line; empty: none
        QTest::newRow("server error") << 500 << QByteArray("{}") << "[UpdateService] manifest check failed: HTTP 500";
        QTest::newRow("not JSON") << 200 << QByteArray("<html>") << "[UpdateService] manifest check failed: the manifest is not JSON";
        QTest::newRow("an array") << 200 << QByteArray("[1]") << "[UpdateService] manifest check failed: the manifest is not a JSON object";
        QTest::newRow("wrong type") << 200 << QByteArray("{\"version\": 3}") << "[UpdateService] manifest check failed: version is not a string";
        QTest::newRow("no body") << 200 << QByteArray() << "";
    }
    void failedChecksChangeNothing()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, line);
        UpdateServiceFixture fixture;
        fixture.server.route("GET", "/quenby/latest.json",
                             [&](const StandInRequest&, StandInReply& reply) { reply.send(status, body, "application/json"); });
        QSignalSpy availableSpy(&fixture.service.available(), &ChangeNotifier::changed);
        QCOMPARE(QCoro::waitFor(fixture.service.checkForUpdateUserInitiated()), UpdateCheckOutcome::Error);
        QCOMPARE(availableSpy.count(), 0);
        QVERIFY(!fixture.service.forceUpdate().value());
        if (line.isEmpty())
            QVERIFY(fixture.consoleLines.isEmpty());
        else
            QVERIFY2(fixture.consoleLines.size() == 1 && fixture.consoleLines.first().startsWith(line),
                     qPrintable(fixture.consoleLines.join('|')));
    }

    void everyCheckThatFindsAnUpdateTellsListenersAgain()
    {
        UpdateServiceFixture fixture("1.9.9");
        fixture.manifest.insert("minSupported", "2.0.0");
        QSignalSpy availableSpy(&fixture.service.available(), &ChangeNotifier::changed);
        QSignalSpy forceSpy(&fixture.service.forceUpdate(), &ChangeNotifier::changed);
        QVERIFY(fixture.check());
        QVERIFY(fixture.check());
        QCOMPARE(availableSpy.count(), 2);
        QVERIFY(fixture.service.available().value()->mandatory);
        // Forced stays forced, even when a later manifest lowers the minimum.
        fixture.manifest.insert("minSupported", "1.0.0");
        QVERIFY(fixture.check());
        QVERIFY(fixture.service.forceUpdate().value());
        QCOMPARE(forceSpy.count(), 1);
    }

    void fullCheckStartsOnePeriodicManifestCheck()
    {
        UpdateServiceFixture fixture;
        QCoro::waitFor(fixture.service.checkForUpdate());
        QCoro::waitFor(fixture.service.checkForUpdate());
        QCOMPARE(fixture.server.requestsTo("GET", "/quenby/latest.json").size(), 2);
        fixture.clock.advance(UpdateService::kPeriodicCheckMs - 1);
        QCOMPARE(fixture.clock.pendingTimerCount(), 1);
        fixture.clock.advance(1);
        QVERIFY(fixture.server.waitForRequestCount(3));
        QCOMPARE(fixture.server.requestsTo("GET", "/quenby/latest.json").size(), 3);
        QVERIFY(fixture.server.requestsTo("GET", "/dl/quenby-setup-2.0.0.exe").isEmpty());
    }

    void downloadEndsVerifiedOrInTheErrorPhase_data()
    {
        QTest::addColumn<QString>("served"); // how the server answers the download
        QTest::addColumn<bool>("rightHash");
        QTest::addColumn<QString>("error"); // empty: verified
        QTest::newRow("right hash, written in upper case") << "whole" << true << "";
        QTest::newRow("wrong hash") << "whole" << false << "File verification failed. Please try again.";
        QTest::newRow("one flipped byte") << "flipped" << true << "File verification failed. Please try again.";
        QTest::newRow("body cut off") << "cut" << true << "Download failed. Please try again.";
        QTest::newRow("not found") << "404" << true << "Download failed. Please try again.";
    }
    void downloadEndsVerifiedOrInTheErrorPhase()
    {
        QFETCH(QString, served);
        QFETCH(bool, rightHash);
        QFETCH(QString, error);
        UpdateServiceFixture fixture;
        if (!rightHash)
            fixture.offer("2.0.0", sha256Hex("something else"));
        fixture.server.route("GET", "/dl/:name", [&](const StandInRequest&, StandInReply& reply) {
            QByteArray body = fixture.installer;
            if (served == "flipped")
                body[body.size() / 2] = char(body.at(body.size() / 2) ^ 0x01);
            if (served == "cut")
                reply.sendChunked(StandInService::splitAt(body.left(body.size() / 2), {1000}), true, 200, "application/octet-stream");
            else if (served == "404")
                reply.send(404, "missing");
            else
                reply.send(200, body, "application/octet-stream");
        });
        QVERIFY(fixture.check());
        QCoro::waitFor(fixture.service.startDownloadAndPrepare());

        if (error.isEmpty()) {
            QCOMPARE(fixture.progress(), UpdateProgress::readyToInstall());
            const QString path = fixture.service.preparedInstallerPath();
            QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("quenby-setup-2.0.0.exe"));
            QVERIFY(path.startsWith(fixture.temp.path() + "/quenby-update-"));
            QCOMPARE(QFile::permissions(QFileInfo(path).absolutePath()) & (QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
                     QFile::Permissions());
            QVERIFY(fixture.consoleLines.contains("[UpdateService] Download verified: " + path));
            return;
        }
        if (served == "cut" && fixture.progress() != UpdateProgress::failed(error)) {
            // Under load the network stack may hand over the short chunked body without reporting the
            // cut; the hash check then rejects it.
            QCOMPARE(fixture.progress(), UpdateProgress::failed(QStringLiteral("File verification failed. Please try again.")));
        } else {
            QCOMPARE(fixture.progress(), UpdateProgress::failed(error));
        }
        QVERIFY(fixture.service.preparedInstallerPath().isEmpty());
        QCOMPARE(fixture.leftFiles(), QStringList());
        if (served == "flipped")
            QVERIFY(fixture.consoleLines.last().startsWith("[UpdateService] sha256 mismatch: got "));
    }

    void verifiedInstallerRunsSilentlyAndTheAppEnds()
    {
        UpdateServiceFixture fixture;
        QVERIFY(fixture.check());
        QCoro::waitFor(fixture.service.triggerDesktopUpdate());
        const QString path = fixture.service.preparedInstallerPath();
        QVERIFY(!path.isEmpty());

        QCoro::waitFor(fixture.service.restartToUpdate());
        QCOMPARE(fixture.progress(), UpdateProgress::installing());
        const QList<FakeCommand> started = fixture.processes.detachedCommands();
        QCOMPARE(started.size(), 1);
        QCOMPARE(started.first().program, QDir::toNativeSeparators(path));
        QCOMPARE(started.first().arguments, QStringList("/S"));
        QCOMPARE(fixture.processes.terminateCalls, 1);
        QCOMPARE(fixture.consoleLines.mid(fixture.consoleLines.size() - 3),
                 QStringList({"[UpdateService] restartToUpdate: starting apply on windows, artifact=" + path,
                              "[UpdateService] _applyWindows: launching " + QDir::toNativeSeparators(path) + " /S",
                              "[UpdateService] _applyWindows: installer launched, exiting."}));
    }

    void installerChangedAfterVerificationIsNeverStarted()
    {
        UpdateServiceFixture fixture;
        QVERIFY(fixture.check());
        QCoro::waitFor(fixture.service.startDownloadAndPrepare());
        const QString path = fixture.service.preparedInstallerPath();
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            file.seek(10);
            file.write("X");
        }
        QCoro::waitFor(fixture.service.restartToUpdate());
        QVERIFY(fixture.processes.detachedCommands().isEmpty());
        QCOMPARE(fixture.processes.terminateCalls, 0);
        QCOMPARE(fixture.progress(), UpdateProgress::failed("Couldn't start the installer. Please try again."));
        QVERIFY(!QFile::exists(path));
        // "Try again" downloads afresh.
        QCoro::waitFor(fixture.service.startDownloadAndPrepare());
        QCOMPARE(fixture.progress(), UpdateProgress::readyToInstall());
        QCOMPARE(fixture.server.requestsTo("GET", "/dl/quenby-setup-2.0.0.exe").size(), 2);
    }

    void installerFileNameIsTheLastPathSegmentOnly_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "https://dl.example/a/quenby-setup.exe" << "quenby-setup.exe";
        QTest::newRow("query left out") << "https://dl.example/a/quenby-setup.exe?sig=a/b&x=..\\y" << "quenby-setup.exe";
        QTest::newRow("percent-encoded name decoded") << "https://dl.example/a/quenby%20setup.exe" << "quenby setup.exe";
        QTest::newRow("encoded slashes and dots") << "https://dl.example/a/..%2F..%2Fevil.exe" << "quenby-setup.exe";
        QTest::newRow("encoded backslash") << "https://dl.example/a/..%5Cevil.exe" << "quenby-setup.exe";
        QTest::newRow("encoded dot-dot segment") << "https://dl.example/a/%2E%2E" << "quenby-setup.exe";
        QTest::newRow("drive letter") << "https://dl.example/C:evil.exe" << "quenby-setup.exe";
        QTest::newRow("path ends in a slash") << "https://dl.example/a/" << "quenby-setup.exe";
        QTest::newRow("no path") << "https://dl.example" << "quenby-setup.exe";
        // Names Windows treats specially.
        QTest::newRow("device CON") << "https://dl.example/a/CON" << "quenby-setup.exe";
        QTest::newRow("device with extension") << "https://dl.example/a/nul.exe" << "quenby-setup.exe";
        QTest::newRow("serial port, any case") << "https://dl.example/a/com1.tar.exe" << "quenby-setup.exe";
        QTest::newRow("printer port, superscript") << "https://dl.example/a/LPT%C2%B9.exe" << "quenby-setup.exe";
        QTest::newRow("device, spaces before the dot") << "https://dl.example/a/aux%20%20.exe" << "quenby-setup.exe";
        QTest::newRow("console input") << "https://dl.example/a/CONIN$.exe" << "quenby-setup.exe";
        QTest::newRow("trailing dot") << "https://dl.example/a/setup.exe." << "quenby-setup.exe";
        QTest::newRow("trailing space") << "https://dl.example/a/setup.exe%20" << "quenby-setup.exe";
        QTest::newRow("all spaces") << "https://dl.example/a/%20%20%20" << "quenby-setup.exe";
        QTest::newRow("over 255 characters") << "https://dl.example/a/" + QString(252, QLatin1Char('a')) + ".exe"
                                             << "quenby-setup.exe";
        QTest::newRow("255 characters kept") << "https://dl.example/a/" + QString(251, QLatin1Char('a')) + ".exe"
                                             << QString(251, QLatin1Char('a')) + ".exe";
        QTest::newRow("right-to-left override") << "https://dl.example/a/setup%E2%80%AEexe.txt" << "quenby-setup.exe";
        QTest::newRow("delete character") << "https://dl.example/a/set%7Fup.exe" << "quenby-setup.exe";
        QTest::newRow("device name inside a longer name") << "https://dl.example/a/console.exe" << "console.exe";
        QTest::newRow("leading dot kept") << "https://dl.example/a/.setup.exe" << ".setup.exe";
        QTest::newRow("non-Latin name kept") << "https://dl.example/a/%E6%9B%B4%E6%96%B0.exe" << "更新.exe";
    }
    void installerFileNameIsTheLastPathSegmentOnly()
    {
        QFETCH(QString, url);
        QFETCH(QString, name);
        QCOMPARE(UpdateService::installerFileName(url), name);
    }

    void downloadReportsFractionsOnlyWithATotal()
    {
        UpdateServiceFixture fixture;
        QVERIFY(fixture.check());
        QList<double> fractions;
        QObject listening;
        connect(&fixture.service.progress(), &ChangeNotifier::changed, &listening, [&] {
            if (fixture.progress().phase == UpdatePhase::Downloading)
                fractions << fixture.progress().fraction.value_or(-1);
        });
        QCoro::waitFor(fixture.service.startDownloadAndPrepare());
        QVERIFY(fractions.size() >= 2);
        QCOMPARE(fractions.first(), 0.0);
        QCOMPARE(fractions.last(), 1.0);
        QVERIFY(std::is_sorted(fractions.begin(), fractions.end()));

        // Chunked, without a length: the bar stays at 0 until the file is verified.
        fixture.server.route("GET", "/dl/:name", [&](const StandInRequest&, StandInReply& reply) {
            reply.sendChunked(StandInService::splitEvery(fixture.installer, 50000), false, 200, "application/octet-stream");
        });
        fractions.clear();
        QCoro::waitFor(fixture.service.startDownloadAndPrepare());
        QCOMPARE(fractions, QList<double>({0.0}));
        QCOMPARE(fixture.progress(), UpdateProgress::readyToInstall());
    }

    void oneDownloadAtATime()
    {
        UpdateServiceFixture fixture;
        fixture.server.route("GET", "/dl/:name", [&](const StandInRequest&, StandInReply& reply) {
            reply.sendLater(50, [&](StandInReply& later) { later.send(200, fixture.installer, "application/octet-stream"); });
        });
        QVERIFY(fixture.check());
        QCoro::Task<> first = fixture.service.startDownloadAndPrepare();
        QCOMPARE(fixture.progress().phase, UpdatePhase::Downloading);
        QCoro::waitFor(fixture.service.startDownloadAndPrepare());
        QCoro::waitFor(fixture.service.restartToUpdate()); // also ignored while downloading
        QCoro::waitFor(std::move(first));
        QCOMPARE(fixture.progress(), UpdateProgress::readyToInstall());
        QCOMPARE(fixture.server.requestsTo("GET", "/dl/quenby-setup-2.0.0.exe").size(), 1);
        QCOMPARE(fixture.processes.terminateCalls, 0);
    }

    void noDescriptorMeansNoDownload()
    {
        UpdateServiceFixture fixture;
        fixture.offer("2.0.0", "");
        QVERIFY(fixture.check());
        QCoro::waitFor(fixture.service.startDownloadAndPrepare());
        QCOMPARE(fixture.progress(), UpdateProgress::idle());
        QVERIFY(fixture.consoleLines.last().startsWith(
            "[UpdateService] No platform descriptor in manifest — skipping self-download."));
        QCoro::waitFor(fixture.service.restartToUpdate());
        QCOMPARE(fixture.consoleLines.last(), QStringLiteral("[UpdateService] restartToUpdate: no prepared installer — no-op."));
    }

    void failedSetupLeavesAMessageForTheNextStart_data()
    {
        QTest::addColumn<QByteArray>("marker");
        QTest::addColumn<QString>("error");
        const QString generic = "Couldn't finish installing the update automatically. Download the latest build from "
                                "https://quenby.ai/download.";
        QTest::newRow("app still running") << QByteArray("{\"reason\":\"app_running\"}")
                                           << "Quenby Orlo was still running, so the update could not be installed. "
                                              "Close it completely — or restart your PC — and try again.";
        QTest::newRow("another reason") << QByteArray("{\"reason\":\"disk_full\"}") << generic;
        QTest::newRow("no reason") << QByteArray("{}") << generic;
        QTest::newRow("not JSON") << QByteArray("oops") << generic;
    }
    void failedSetupLeavesAMessageForTheNextStart()
    {
        QFETCH(QByteArray, marker);
        QFETCH(QString, error);
        UpdateServiceFixture fixture;
        fixture.writeTempFile("quenby_update_failed.json", marker);
        QCoro::waitFor(fixture.service.checkForUpdate());
        QCOMPARE(fixture.progress(), UpdateProgress::failed(error));
        QVERIFY(!QFile::exists(fixture.temp.path() + "/quenby_update_failed.json"));
    }

    void hardExitThatFailsEndsInTheErrorPhaseAfter45Seconds()
    {
        UpdateServiceFixture fixture;
        fixture.processes.terminateFailure = "TerminateProcess failed (GetLastError=5).";
        QVERIFY(fixture.check());
        QCoro::waitFor(fixture.service.startDownloadAndPrepare());
        QCoro::Task<> restart = fixture.service.restartToUpdate();
        QTRY_COMPARE(fixture.windowCloses, 1);
        QVERIFY(fixture.fileLines.contains(
            "[UpdateService] _applyWindows: hard exit failed: TerminateProcess failed (GetLastError=5)."));
        fixture.clock.advance(44999);
        QCOMPARE(fixture.progress(), UpdateProgress::installing());
        fixture.clock.advance(1);
        QCoro::waitFor(std::move(restart));
        QCOMPARE(fixture.progress(), UpdateProgress::failed("Couldn't exit the app to finish the update. Quit Quenby Orlo "
                                                            "fully, then run the update again."));
    }

    void installerMovesToThePackageWhenOfferedAndQualified()
    {
        UpdateServiceFixture fixture;
        fixture.manifest = QJsonObject {
            {"version", "2.0.0"},
            {"platforms", QJsonObject {{"windows-x64", QJsonObject {{"url", fixture.server.url("/dl/setup.exe").toString()},
                                                                    {"sha256", sha256Hex(fixture.installer)},
                                                                    {"migrateToMsix", true}}},
                                       {"windows-x64-msix", QJsonObject {{"url", "https://dl.example/Quenby.appinstaller"},
                                                                         {"version", "2.0.0"}}}}}};
        FakeRegistry& registry = fixture.processes.registry;
        registry.setValue("HKLM\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", "InstallationType", "REG_SZ", "Client");
        registry.setValue("HKLM\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", "CurrentBuildNumber", "REG_SZ", "19045");
        registry.addKey("HKCU\\Software\\Classes\\Local Settings\\Software\\Microsoft\\Windows\\CurrentVersion\\AppModel\\"
                        "Repository\\Packages\\Microsoft.DesktopAppInstaller_1.21.3482.0_x64__8wekyb3d8bbwe");
        registry.setValue(kQuenbyKey, "MsixMigrationAttempts", "REG_DWORD", "1");
        QVERIFY(fixture.check());
        QCoro::waitFor(fixture.service.startDownloadAndPrepare());

        QCoro::Task<> restart = fixture.service.restartToUpdate();
        QTRY_COMPARE(fixture.progress(),
                     UpdateProgress::installing("Quenby Orlo will close and reopen in a minute or two while Windows installs the update."));
        QVERIFY(fixture.processes.detachedCommands().isEmpty());
        fixture.clock.advance(4000);
        QTRY_COMPARE(fixture.processes.terminateCalls, 1);
        QCOMPARE(registry.value(kQuenbyKey, "MsixMigrationAttempts")->data, QStringLiteral("2"));
        const QList<FakeCommand> started = fixture.processes.detachedCommands();
        QCOMPARE(started.size(), 1);
        QVERIFY(started.first().program.endsWith("\\System32\\WindowsPowerShell\\v1.0\\powershell.exe"));

        // With the script host gone, the setup program runs instead.
        fixture.processes.commands.clear();
        fixture.processes.unstartable << started.first().program;
        fixture.processes.terminateCalls = 0;
        registry.setValue(kQuenbyKey, "MsixMigrationAttempts", "REG_DWORD", "0");
        fixture.service.progress().setValue(UpdateProgress::readyToInstall());
        restart = fixture.service.restartToUpdate();
        QTRY_COMPARE(fixture.progress().message.has_value(), true);
        fixture.clock.advance(4000);
        QTRY_COMPARE(fixture.processes.terminateCalls, 1);
        QCOMPARE(fixture.progress(), UpdateProgress::installing());
        QCOMPARE(fixture.processes.detachedCommands().last().arguments, QStringList("/S"));
        QVERIFY(fixture.fileLines.contains(
            "[UpdateService] _applyWindows: migration script did not start; running the NSIS installer instead."));
    }

    void packageUpdateRelaunchesThroughTheShell()
    {
        UpdateServiceFixture fixture("1.0.0", kPackage);
        QVERIFY(fixture.check());
        QCoro::waitFor(fixture.service.startDownloadAndPrepare());
        QCOMPARE(fixture.progress(), UpdateProgress::readyToInstall());
        QVERIFY(fixture.server.requestsTo("GET", "/dl/quenby-setup-2.0.0.exe").isEmpty());

        QCoro::waitFor(fixture.service.restartToUpdate());
        const FakeCommand shell = fixture.processes.commands.last();
        QCOMPARE(shell.program, WindowsEnvironment::windir() + "\\explorer.exe");
        QCOMPARE(shell.arguments, QStringList("shell:AppsFolder\\Quenby_abcdefghjk123!Quenby"));
        QFile marker(fixture.temp.path() + "/quenby_msix_update.json");
        QVERIFY(marker.open(QIODevice::ReadOnly));
        const QJsonObject written = QJsonDocument::fromJson(marker.readAll()).object();
        QCOMPARE(written, (QJsonObject {{"fromVersion", "1.0.0.0"}, {"restarts", 1}}));
    }

    void packageRelaunchThatCannotStartTheShellSaysSo()
    {
        UpdateServiceFixture fixture("1.0.0", kPackage);
        fixture.processes.unstartable << WindowsEnvironment::windir() + "\\explorer.exe";
        QVERIFY(fixture.check());
        QCoro::waitFor(fixture.service.startDownloadAndPrepare());
        QCoro::waitFor(fixture.service.restartToUpdate());
        QCOMPARE(fixture.progress(), UpdateProgress::failed("Couldn't restart Quenby Orlo to update. Close it and open it "
                                                            "again from the Start menu."));
        QVERIFY(!QFile::exists(fixture.temp.path() + "/quenby_msix_update.json"));
        QCOMPARE(fixture.processes.terminateCalls, 0);
    }

    void relaunchThatLeftTheVersionIsCounted_data()
    {
        QTest::addColumn<QByteArray>("marker");
        QTest::addColumn<bool>("offered");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("message"); // empty: no message (phase stays idle)
        const QString once = "Windows didn't install it yet. Restart, and choose Update when Windows asks.";
        const QString twice = "Windows didn't offer the update. Download Quenby Orlo again from https://quenby.ai/download "
                              "and open the file.";
        QTest::newRow("first relaunch left the version") << QByteArray("{\"fromVersion\":\"1.0.0.0\",\"restarts\":1}") << true << 1 << once;
        QTest::newRow("second in a row") << QByteArray("{\"fromVersion\":\"1.0.0.0\",\"restarts\":2}") << true << 2 << twice;
        QTest::newRow("restarts not an integer counts as 1") << QByteArray("{\"fromVersion\":\"1.0.0.0\",\"restarts\":\"2\"}") << true << 1 << once;
        QTest::newRow("marker not JSON") << QByteArray("garbage") << true << 1 << once;
        QTest::newRow("update was applied") << QByteArray("{\"fromVersion\":\"0.9.0.0\",\"restarts\":1}") << true << 0 << "";
        QTest::newRow("no update offered any more") << QByteArray("{\"fromVersion\":\"1.0.0.0\",\"restarts\":1}") << false << 1 << "";
    }
    void relaunchThatLeftTheVersionIsCounted()
    {
        QFETCH(QByteArray, marker);
        QFETCH(bool, offered);
        QFETCH(int, count);
        QFETCH(QString, message);
        UpdateServiceFixture fixture("1.0.0", kPackage);
        if (!offered)
            fixture.offer("1.0.0", "aa");
        fixture.writeTempFile("quenby_msix_update.json", marker);
        QCoro::waitFor(fixture.service.checkForUpdate());
        QCOMPARE(fixture.service.unappliedRestarts(), count);
        QVERIFY(!QFile::exists(fixture.temp.path() + "/quenby_msix_update.json"));
        QCOMPARE(fixture.progress(), message.isEmpty() ? UpdateProgress::idle() : UpdateProgress::readyToInstall(message));
        if (count > 0) {
            // The next relaunch counts one more.
            fixture.service.progress().setValue(UpdateProgress::readyToInstall());
            QCoro::waitFor(fixture.service.restartToUpdate());
            QFile written(fixture.temp.path() + "/quenby_msix_update.json");
            QVERIFY(written.open(QIODevice::ReadOnly));
            QCOMPARE(QJsonDocument::fromJson(written.readAll()).object().value("restarts").toInt(), count + 1);
        }
    }

    void movedPackageAnnouncesTheMoveOnce()
    {
        UpdateServiceFixture fixture("2.0.0", kPackage);
        fixture.processes.registry.setValue(kQuenbyKey, "MovedToMsix", "REG_SZ", "2025-03-02T11:30:00");
        QCoro::waitFor(fixture.service.checkForUpdate());
        const std::shared_ptr<const UpdateNotice> notice = fixture.service.notice().value();
        QVERIFY(notice);
        QCOMPARE(notice->title, QStringLiteral("Quenby Orlo moved"));
        QCOMPARE(notice->message, QStringLiteral("If you had it pinned to the taskbar, pin it again from the Start menu."));
        notice->onShown();
        QTRY_VERIFY(fixture.processes.registry.value(kQuenbyKey, "MovedToMsixSeen").has_value());
        QCOMPARE(fixture.processes.registry.value(kQuenbyKey, "MovedToMsixSeen")->data, QStringLiteral("2025-03-02T11:30:00"));

        // Once per run: a second check does not ask the registry again.
        fixture.processes.commands.clear();
        fixture.service.notice().setValue(nullptr);
        QCoro::waitFor(fixture.service.checkForUpdate());
        QVERIFY(fixture.processes.commands.isEmpty());
        QVERIFY(!fixture.service.notice().value());
    }

    void testDriverRunsTheWholeUpdate()
    {
        UpdateServiceFixture fixture;
        qputenv(UpdateService::kTestDriverVariable, "1");
        QCoro::waitFor(fixture.service.checkForUpdate());
        QTRY_COMPARE(fixture.processes.terminateCalls, 1);
        qunsetenv(UpdateService::kTestDriverVariable);
        // (Here the stand-in returns from the hard exit, so the driver goes on to say so.)
        QTRY_COMPARE(fixture.fileLines.size(), 4);
        QCOMPARE(fixture.fileLines.mid(0, 3),
                 QStringList({"[UpdateService] TEST driver armed (manifest=" + UpdateService::manifestUrl() + ", installed=1.0.0)",
                              "[UpdateService] TEST driver: update 2.0.0 available — downloading.",
                              "[UpdateService] TEST driver: readyToInstall — calling restartToUpdate() now. If this is the "
                              "last line, the hard exit worked."}));
        // Armed once per run.
        QCoro::waitFor(fixture.service.checkForUpdate());
        QCOMPARE(fixture.fileLines.size(), 4);
    }
};

QUENBY_TEST(UpdateServiceTest)

#include "update_service_test.moc"
