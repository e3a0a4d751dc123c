#include "test_registry.h"

#include "fake_windows.h"
#include "log_capture.h"

#include "platform/windows_environment.h"
#include "platform/windows_package.h"
#include "services/update/windows_machine_facts.h"
#include "services/update/windows_msix_migration.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kVersionKey = "HKLM\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
const QString kPackagesKey =
    "HKCU\\Software\\Classes\\Local Settings\\Software\\Microsoft\\Windows\\CurrentVersion\\AppModel\\Repository\\Packages";
const QString kProductKey = "HKCU\\Software\\Quenby";

QString versionOutput(const QString& type, const QString& build)
{
    return "\r\nHKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\r\n"
           "    SystemRoot    REG_SZ    C:\\WINDOWS\r\n"
           "    CurrentBuildNumber    REG_SZ    " + build + "\r\n"
           "    InstallationType    REG_SZ    " + type + "  \r\n"
           "    ProductName    REG_SZ    Windows 10 Pro\r\n\r\n";
}

const QString kAppInstallerFound = "\r\nHKEY_CURRENT_USER\\Software\\Classes\\Local Settings\\Software\\Microsoft\\Windows\\"
                                   "CurrentVersion\\AppModel\\Repository\\Packages\\microsoft.desktopappinstaller_1.21.3482.0_x64__8wekyb3d8bbwe\r\n"
                                   "End of search: 1 match(es) found.\r\n";

QString attemptsOutput(const QString& hex)
{
    return "\r\nHKEY_CURRENT_USER\\Software\\Quenby\r\n    MsixMigrationAttempts    REG_DWORD    " + hex + "\r\n\r\n";
}

// Reads a single-quoted literal of the script language back (the inverse of psQuote).
QString unquoteLiteral(const QString& literal)
{
    const QString quotes = QString::fromUtf16(u"'\u2018\u2019\u201A\u201B");
    QString text;
    for (int i = 1; i < literal.size() - 1; ++i) {
        text += literal.at(i);
        if (quotes.contains(literal.at(i))) {
            if (i + 1 >= literal.size() - 1 || literal.at(i + 1) != literal.at(i))
                return "<unbalanced>";
            ++i;
        }
    }
    return text;
}

// The value the script assigns to `$name`, read back.
QString scriptVariable(const QString& script, const QString& name)
{
    const QString prefix = "$" + name + " = ";
    for (const QString& line : script.split('\n')) {
        if (line.startsWith(prefix))
            return unquoteLiteral(line.mid(prefix.size()));
    }
    return "<missing>";
}

} // namespace

class WindowsPlatformTest : public QObject {
    Q_OBJECT
private slots:
    void detectsThePackageFromTheInstallFolder_data()
    {
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("manifest");
        QTest::addColumn<QString>("version"); // empty: not packaged
        QTest::addColumn<QString>("family");
        const QString manifest = "<Package><Applications><Application Id=\"Quenby\" Executable=\"quenby.exe\"/>"
                                 "<Application Id=\"Second\"/></Applications></Package>";
        QTest::newRow("package folder inside WindowsApps")
            << "WindowsApps" << "Name_1.2.3.0_x64__abcdefghjk123" << manifest << "1.2.3.0" << "Name_abcdefghjk123";
        QTest::newRow("parent compared in any case")
            << "windowsapps" << "Name_1.2.3.0_x64_res_abcdefghjk123" << manifest << "1.2.3.0" << "Name_abcdefghjk123";
        QTest::newRow("parent of another name") << "Programs" << "Name_1.2.3.0_x64__abcdefghjk123" << manifest << "" << "";
        QTest::newRow("publisher id of 12 characters") << "WindowsApps" << "Name_1.2.3.0_x64__abcdefghjk12" << manifest << "" << "";
        QTest::newRow("publisher id in upper case") << "WindowsApps" << "Name_1.2.3.0_x64__ABCDEFGHJK123" << manifest << "" << "";
        QTest::newRow("no manifest") << "WindowsApps" << "Name_1.2.3.0_x64__abcdefghjk123" << "" << "" << "";
        QTest::newRow("manifest without Application Id")
            << "WindowsApps" << "Name_1.2.3.0_x64__abcdefghjk123" << "<Package><Applications/></Package>" << "" << "";
    }
    void detectsThePackageFromTheInstallFolder()
    {
        QFETCH(QString, parent);
        QFETCH(QString, folder);
        QFETCH(QString, manifest);
        QFETCH(QString, version);
        QFETCH(QString, family);
        QTemporaryDir root;
        const QString installFolder = root.path() + "/" + parent + "/" + folder;
        QVERIFY(QDir().mkpath(installFolder));
        if (!manifest.isEmpty()) {
            QFile file(installFolder + "/AppxManifest.xml");
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(manifest.toUtf8());
        }
        const std::optional<WindowsPackage> package = WindowsPackage::detect(installFolder + "/quenby.exe");
        QCOMPARE(package.has_value(), !version.isEmpty());
        if (package) {
            QCOMPARE(package->version, version);
            QCOMPARE(package->familyName, family);
            QCOMPARE(package->applicationId, QStringLiteral("Quenby"));
            QCOMPARE(package->appsFolderTarget(), "shell:AppsFolder\\" + family + "!Quenby");
        }
    }

    void readsMachineFactsFromToolOutput_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("packages");
        QTest::addColumn<QString>("attempts");
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("build");
        QTest::addColumn<int>("tries");
        QTest::addColumn<bool>("qualifies");
        QTest::addColumn<bool>("migrate");
        QTest::newRow("client 19045 with App Installer, no tries")
            << versionOutput("Client", "19045") << kAppInstallerFound << "" << "Client" << 19045 << 0 << true << true;
        QTest::newRow("one try so far: one more")
            << versionOutput("Client", "19045") << kAppInstallerFound << attemptsOutput("0x1") << "Client" << 19045 << 1 << true << true;
        QTest::newRow("two tries: no more")
            << versionOutput("Client", "19045") << kAppInstallerFound << attemptsOutput("0x2") << "Client" << 19045 << 2 << true << false;
        QTest::newRow("hexadecimal counter")
            << versionOutput("Client", "19045") << kAppInstallerFound << attemptsOutput("0xa") << "Client" << 19045 << 10 << true << false;
        QTest::newRow("server edition")
            << versionOutput("Server", "20348") << kAppInstallerFound << "" << "Server" << 20348 << 0 << false << false;
        QTest::newRow("build 18361") << versionOutput("Client", "18361") << kAppInstallerFound << "" << "Client" << 18361
                                     << 0 << false << false;
        QTest::newRow("build 18362") << versionOutput("Client", "18362") << kAppInstallerFound << "" << "Client" << 18362
                                     << 0 << true << true;
        QTest::newRow("no App Installer key")
            << versionOutput("Client", "19045") << "\r\nEnd of search: 0 match(es) found.\r\n" << "" << "Client" << 19045 << 0
            << false << false;
        QTest::newRow("nothing readable") << "" << "" << "" << "" << 0 << 0 << false << false;
    }
    void readsMachineFactsFromToolOutput()
    {
        QFETCH(QString, version);
        QFETCH(QString, packages);
        QFETCH(QString, attempts);
        QFETCH(QString, type);
        QFETCH(int, build);
        QFETCH(int, tries);
        QFETCH(bool, qualifies);
        QFETCH(bool, migrate);
        const WindowsMachineFacts facts = WindowsMachineFacts::fromRegQuery(version, packages, attempts);
        QCOMPARE(facts.installationType, type);
        QCOMPARE(facts.buildNumber, build);
        QCOMPARE(facts.attempts, tries);
        QCOMPARE(facts.qualifiesForMsix(), qualifies);
        QCOMPARE(facts.shouldMigrate(), migrate);
    }

    void readsStringValuesByExactName()
    {
        const QString output = "\r\nHKEY_CURRENT_USER\\Software\\Quenby\r\n"
                               "    MovedToMsixSeen    REG_SZ    2025-03-01T10:00:00\r\n"
                               "    MovedToMsix    REG_SZ    2025-03-02T11:30:00\r\n\r\n";
        QCOMPARE(WindowsMachineFacts::regString(output, "MovedToMsix").value_or("none"), "2025-03-02T11:30:00");
        QCOMPARE(WindowsMachineFacts::regString(output, "MovedToMsixSeen").value_or("none"), "2025-03-01T10:00:00");
        QVERIFY(!WindowsMachineFacts::regString(output, "Moved.*").has_value());
        QVERIFY(!WindowsMachineFacts::regString("", "MovedToMsix").has_value());
    }

    void quotesEveryKindOfSingleQuote_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("quoted");
        QTest::newRow("plain") << "C:\\Program Files\\Quenby" << "'C:\\Program Files\\Quenby'";
        QTest::newRow("apostrophe") << "C:\\Users\\O'Neil" << "'C:\\Users\\O''Neil'";
        QTest::newRow("typographic quotes")
            << QString::fromUtf16(u"a\u2018b\u2019c\u201Ad\u201Be") << QString::fromUtf16(u"'a\u2018\u2018b\u2019\u2019c\u201A\u201Ad\u201B\u201Be'");
        QTest::newRow("double quote and dollar stay literal") << "x\"$(evil)" << "'x\"$(evil)'";
        QTest::newRow("empty") << "" << "''";
    }
    void quotesEveryKindOfSingleQuote()
    {
        QFETCH(QString, text);
        QFETCH(QString, quoted);
        QCOMPARE(WindowsMsixMigration::psQuote(text), quoted);
        QCOMPARE(unquoteLiteral(quoted), text);
    }

    void scriptCarriesEachValueAsOneLiteral()
    {
        const QString folder = QString::fromUtf16(u"C:\\Users\\O'Neil\u2019s\\AppData\\Local\\Programs\\Quenby");
        const QString url = "https://dl.example/Quenby.appinstaller?x='; Remove-Item C:\\ -Recurse; '";
        const QString script = WindowsMsixMigration::buildScript(url, folder, "C:\\Temp\\quenby_msix_migrate.log",
                                                                 "C:\\Temp\\quenby-update-Ab12\\setup.exe", "ABCDEF", 4242);
        QCOMPARE(scriptVariable(script, "appInstaller"), url);
        QCOMPARE(scriptVariable(script, "installDir"), folder);
        QCOMPARE(scriptVariable(script, "uninstaller"), folder + "\\Uninstall-Quenby.exe");
        QCOMPARE(scriptVariable(script, "program"), folder + "\\quenby.exe");
        QCOMPARE(scriptVariable(script, "setup"), QStringLiteral("C:\\Temp\\quenby-update-Ab12\\setup.exe"));
        QCOMPARE(scriptVariable(script, "setupSha256"), QStringLiteral("abcdef"));
        QCOMPARE(scriptVariable(script, "log"), QStringLiteral("C:\\Temp\\quenby_msix_migrate.log"));
        QVERIFY(script.contains("\n$appPid = 4242\n"));
        // The setup program is run only after its hash was checked again, and the uninstaller in place.
        const int hashCheck = script.indexOf("Get-FileHash -Algorithm SHA256 -LiteralPath $setup");
        QVERIFY(hashCheck > 0);
        QVERIFY(hashCheck < script.indexOf("Start-Process -FilePath $setup -ArgumentList '/S'"));
        QVERIFY(script.contains("-ArgumentList ('/S _?=' + $installDir) -Wait -PassThru"));
        QVERIFY(script.contains("Wait-Process -Id $appPid -Timeout 60"));
    }

    void startCountsTheTryThenStartsTheScriptHost()
    {
        QTemporaryDir temp;
        FakeProcessRunner processes;
        WindowsEnvironment::setProcessRunner(&processes);
        WindowsEnvironment::setTempFolder(temp.path());
        const QString privateFolder = temp.path() + "/quenby-update-x1";
        QVERIFY(QDir().mkpath(privateFolder));
        const QString setup = privateFolder + "/setup.exe";

        QByteArray scriptBytes;
        processes.onDetached = [&scriptBytes](const FakeCommand& command) {
            QFile file(command.arguments.last());
            if (file.open(QIODevice::ReadOnly))
                scriptBytes = file.readAll();
        };
        const bool started = QCoro::waitFor(
            WindowsMsixMigration::start("https://dl.example/Quenby.appinstaller", 2, setup, "ab"));
        WindowsEnvironment::setProcessRunner(nullptr);
        WindowsEnvironment::setTempFolder({});
        QVERIFY(started);

        QCOMPARE(processes.registry.value(kProductKey, "MsixMigrationAttempts")->data, QStringLiteral("2"));
        QCOMPARE(processes.commands.first().arguments,
                 QStringList({"add", kProductKey, "/v", "MsixMigrationAttempts", "/t", "REG_DWORD", "/d", "2", "/f"}));
        const QList<FakeCommand> detached = processes.detachedCommands();
        QCOMPARE(detached.size(), 1);
        QCOMPARE(detached.first().program, WindowsEnvironment::windir() + "\\System32\\WindowsPowerShell\\v1.0\\powershell.exe");
        const QString scriptPath = detached.first().arguments.last();
        QCOMPARE(detached.first().arguments.mid(0, 5),
                 QStringList({"-NoProfile", "-NonInteractive", "-ExecutionPolicy", "Bypass", "-File"}));
        // Next to the setup program, under a name nobody could guess.
        QVERIFY(scriptPath.startsWith(privateFolder + "/quenby_msix_migrate_"));
        QVERIFY(scriptPath.endsWith(".ps1"));
        QVERIFY(scriptPath.size() > (privateFolder + "/quenby_msix_migrate_.ps1").size() + 16);
        QVERIFY(scriptBytes.startsWith("\xEF\xBB\xBF"));
        QCOMPARE(scriptVariable(QString::fromUtf8(scriptBytes.mid(3)), "log"),
                 QDir::toNativeSeparators(temp.path()) + QDir::separator() + "quenby_msix_migrate.log");
    }

    void startNeverRunsWithoutACountedTry()
    {
        QTemporaryDir temp;
        FakeProcessRunner processes;
        processes.registry.failAddsWithExitCode = 5;
        WindowsEnvironment::setProcessRunner(&processes);
        LogCapture log(QStringLiteral("quenby.update"));
        const bool started = QCoro::waitFor(
            WindowsMsixMigration::start("https://dl.example/Quenby.appinstaller", 1, temp.path() + "/setup.exe", "ab"));
        WindowsEnvironment::setProcessRunner(nullptr);
        QVERIFY(!started);
        QVERIFY(processes.detachedCommands().isEmpty());
        QCOMPARE(log.fileTexts(), QStringList("[WindowsMsixMigration] could not count try 1 (reg exit 5): ERROR: Access is denied. "
                                      "— staying on NSIS"));
    }

    void readsFactsThroughTheRegistryTool()
    {
        FakeProcessRunner processes;
        processes.registry.setValue(kVersionKey, "InstallationType", "REG_SZ", "Client");
        processes.registry.setValue(kVersionKey, "CurrentBuildNumber", "REG_SZ", "22631");
        processes.registry.addKey(kPackagesKey + "\\Microsoft.DesktopAppInstaller_1.21.3482.0_x64__8wekyb3d8bbwe");
        processes.registry.setValue(kProductKey, "MsixMigrationAttempts", "REG_DWORD", "1");
        WindowsEnvironment::setProcessRunner(&processes);
        const std::optional<WindowsMachineFacts> facts = QCoro::waitFor(WindowsMsixMigration::readFacts());
        processes.unstartable << WindowsEnvironment::regExe();
        const std::optional<WindowsMachineFacts> unreadable = QCoro::waitFor(WindowsMsixMigration::readFacts());
        WindowsEnvironment::setProcessRunner(nullptr);

        QVERIFY(facts);
        QCOMPARE(*facts, (WindowsMachineFacts {"Client", 22631, true, 1}));
        QCOMPARE(processes.commands.at(1).arguments,
                 QStringList({"query", kPackagesKey, "/k", "/f", "Microsoft.DesktopAppInstaller"}));
        QVERIFY(!unreadable);
    }

    void movedMarkerIsAnnouncedOncePerValue()
    {
        FakeProcessRunner processes;
        WindowsEnvironment::setProcessRunner(&processes);
        QVERIFY(!QCoro::waitFor(WindowsMsixMigration::peekMovedMarker()));

        processes.registry.setValue(kProductKey, "MovedToMsix", "REG_SZ", "2025-03-02T11:30:00");
        QCOMPARE(QCoro::waitFor(WindowsMsixMigration::peekMovedMarker()).value_or("none"), "2025-03-02T11:30:00");
        QCoro::waitFor(WindowsMsixMigration::markMovedSeen("2025-03-02T11:30:00"));
        QVERIFY(!QCoro::waitFor(WindowsMsixMigration::peekMovedMarker()));

        processes.registry.setValue(kProductKey, "MovedToMsix", "REG_SZ", "2025-04-09T08:00:00");
        QCOMPARE(QCoro::waitFor(WindowsMsixMigration::peekMovedMarker()).value_or("none"), "2025-04-09T08:00:00");
        WindowsEnvironment::setProcessRunner(nullptr);
    }
};

QUENBY_TEST(WindowsPlatformTest)

#include "windows_platform_test.moc"
