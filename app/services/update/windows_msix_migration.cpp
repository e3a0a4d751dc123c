#include "services/update/windows_msix_migration.h"

#include "platform/process_runner.h"
#include "platform/windows_environment.h"
#include "toolkit/log_categories.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <exception>

namespace {

const char* const kMsixVersionKey = "HKLM\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
const char* const kMsixPackagesKey =
    "HKCU\\Software\\Classes\\Local Settings\\Software\\Microsoft\\Windows\\CurrentVersion\\AppModel\\Repository\\Packages";

QString msixRandomSuffix()
{
    QString suffix;
    for (int i = 0; i < 4; ++i)
        suffix += QStringLiteral("%1").arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
    return suffix;
}

// The script's fixed body; it reads only the variables set in front of it.
const char* const kMsixScriptBody = R"PS(
function Note([string]$text) {
    try { Add-Content -LiteralPath $log -Value ((Get-Date -Format s) + ' ' + $text) -Encoding UTF8 } catch { }
}
function Open([string]$target) {
    Start-Process -FilePath (Join-Path $env:WINDIR 'explorer.exe') -ArgumentList ('"' + $target + '"')
}
function Finish {
    try { Remove-Item -LiteralPath $PSCommandPath -Force } catch { }
}

Note 'start'
try { Wait-Process -Id $appPid -Timeout 60 } catch { }

try {
    Add-AppxPackage -AppInstallerFile $appInstaller
    Note 'Add-AppxPackage done'
} catch {
    Note ('MSIX install failed: ' + $_)
    try {
        $actual = (Get-FileHash -Algorithm SHA256 -LiteralPath $setup).Hash
        if ($actual -ne $setupSha256) { throw ('the installer does not match its SHA-256 (got ' + $actual + ')') }
        Start-Process -FilePath $setup -ArgumentList '/S'
        Note 'NSIS installer started'
    } catch {
        Note ('NSIS installer failed to start: ' + $_)
        try { Open $program } catch { }
    }
    Finish
    exit 1
}

$target = $null
try {
    $packageName = $packageIdentity
    try {
        [Net.ServicePointManager]::SecurityProtocol = [Net.ServicePointManager]::SecurityProtocol -bor [Net.SecurityProtocolType]::Tls12
        $text = (New-Object Net.WebClient).DownloadString($appInstaller)
        $text = $text.TrimStart([char]0xFEFF)
        $xml = [xml]$text
        $name = $xml.AppInstaller.MainPackage.Name
        if ($name) { $packageName = [string]$name }
    } catch {
        Note ('could not read the .appinstaller identity: ' + $_)
    }
    $package = Get-AppxPackage -Name $packageName | Sort-Object -Property { [version]$_.Version } -Descending | Select-Object -First 1
    if (-not $package) { throw ('package ' + $packageName + ' not registered after Add-AppxPackage') }
    $manifest = Get-AppxPackageManifest -Package $package.PackageFullName
    $appId = @($manifest.Package.Applications.Application)[0].Id
    if (-not $appId) { throw 'no Application Id in the package manifest' }
    $target = 'shell:AppsFolder\' + $package.PackageFamilyName + '!' + $appId
    Note ('installed ' + $package.PackageFullName)
} catch {
    Note ('installed, but could not resolve the app to open: ' + $_)
    $target = $null
}

try {
    if (Test-Path -LiteralPath $uninstaller) {
        $uninstall = Start-Process -FilePath $uninstaller -ArgumentList ('/S _?=' + $installDir) -Wait -PassThru
        Note ('uninstaller exit ' + $uninstall.ExitCode)
        if ($uninstall.ExitCode -eq 0) {
            for ($i = 0; $i -lt 10; $i++) {
                if (-not (Test-Path -LiteralPath $uninstaller)) { break }
                try { Remove-Item -LiteralPath $uninstaller -Force } catch { }
                if (-not (Test-Path -LiteralPath $uninstaller)) { break }
                Start-Sleep -Milliseconds 500
            }
            if ((Test-Path -LiteralPath $installDir) -and -not (Get-ChildItem -LiteralPath $installDir -Force)) {
                Remove-Item -LiteralPath $installDir -Force
            }
            try {
                if (-not (Test-Path -LiteralPath $quenbyKey)) { New-Item -Path $quenbyKey -Force | Out-Null }
                New-ItemProperty -LiteralPath $quenbyKey -Name $movedValue -Value (Get-Date -Format s) -PropertyType String -Force | Out-Null
            } catch {
                Note ('could not write the moved marker: ' + $_)
            }
        }
    }
} catch {
    Note ('uninstall failed: ' + $_)
}

if ($target) {
    try {
        Open $target
        Note 'opened the packaged app'
    } catch {
        Note ('could not open the packaged app: ' + $_)
    }
} else {
    try { Open 'shell:AppsFolder' } catch { }
}
Finish
)PS";

} // namespace

QString WindowsMsixMigration::psQuote(const QString& text)
{
    QString quoted;
    quoted.reserve(text.size() + 2);
    quoted += QLatin1Char('\'');
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == 0x0027 || u == 0x2018 || u == 0x2019 || u == 0x201A || u == 0x201B)
            quoted += c;
        quoted += c;
    }
    quoted += QLatin1Char('\'');
    return quoted;
}

QString WindowsMsixMigration::buildScript(const QString& appInstallerUrl, const QString& installFolder,
                                          const QString& logPath, const QString& setupPath,
                                          const QString& setupSha256, qint64 processId)
{
    const QString folder = QDir::toNativeSeparators(installFolder);
    QString script;
    const auto set = [&script](const char* name, const QString& literal) {
        script += QLatin1Char('$') + QLatin1String(name) + QStringLiteral(" = ") + literal + QLatin1Char('\n');
    };
    set("ErrorActionPreference", psQuote(QStringLiteral("Stop")));
    set("ProgressPreference", psQuote(QStringLiteral("SilentlyContinue")));
    set("log", psQuote(QDir::toNativeSeparators(logPath)));
    set("quenbyKey", psQuote(QStringLiteral("HKCU:\\Software\\Quenby")));
    set("movedValue", psQuote(QStringLiteral("MovedToMsix")));
    set("packageIdentity", psQuote(QStringLiteral("ai.quenby.windows")));
    set("appInstaller", psQuote(appInstallerUrl));
    set("installDir", psQuote(folder));
    set("uninstaller", psQuote(folder + QStringLiteral("\\Uninstall-Quenby.exe")));
    set("program", psQuote(folder + QStringLiteral("\\quenby.exe")));
    set("setup", psQuote(QDir::toNativeSeparators(setupPath)));
    set("setupSha256", psQuote(setupSha256.toLower()));
    set("appPid", QString::number(processId));
    script += QString::fromUtf8(kMsixScriptBody);
    return script;
}

QStringList WindowsMsixMigration::scriptHostArguments(const QString& scriptPath)
{
    return {QStringLiteral("-NoProfile"), QStringLiteral("-NonInteractive"), QStringLiteral("-ExecutionPolicy"),
            QStringLiteral("Bypass"), QStringLiteral("-File"), scriptPath};
}

QStringList WindowsMsixMigration::queryArguments(const QString& key, const QStringList& extra)
{
    return QStringList {QStringLiteral("query"), key} + extra;
}

QStringList WindowsMsixMigration::addArguments(const QString& key, const QString& valueName, const QString& type,
                                               const QString& data)
{
    return {QStringLiteral("add"), key, QStringLiteral("/v"), valueName, QStringLiteral("/t"), type,
            QStringLiteral("/d"), data, QStringLiteral("/f")};
}

QCoro::Task<std::optional<WindowsMachineFacts>> WindowsMsixMigration::readFacts()
{
    try {
        ProcessRunner& processes = WindowsEnvironment::processes();
        const QString reg = WindowsEnvironment::regExe();
        QStringList outputs;
        const QList<QStringList> queries {
            queryArguments(QString::fromLatin1(kMsixVersionKey)),
            queryArguments(QString::fromLatin1(kMsixPackagesKey),
                           {QStringLiteral("/k"), QStringLiteral("/f"), QStringLiteral("Microsoft.DesktopAppInstaller")}),
            queryArguments(QString::fromLatin1(kProductKey), {QStringLiteral("/v"), QStringLiteral("MsixMigrationAttempts")}),
        };
        for (const QStringList& arguments : queries) {
            const ProcessOutcome outcome = co_await processes.run(reg, arguments);
            if (!outcome.started)
                throw std::runtime_error(outcome.error.toStdString());
            outputs << outcome.standardOutput;
        }
        const WindowsMachineFacts facts = WindowsMachineFacts::fromRegQuery(outputs.at(0), outputs.at(1), outputs.at(2));
        qCInfo(lcUpdate).noquote() << QStringLiteral("[WindowsMsixMigration] machine: type=%1 build=%2 appInstaller=%3 tries=%4 -> %5")
                            .arg(facts.installationType)
                            .arg(facts.buildNumber)
                            .arg(facts.hasAppInstaller ? QStringLiteral("true") : QStringLiteral("false"))
                            .arg(facts.attempts)
                            .arg(facts.shouldMigrate() ? QStringLiteral("migrate") : QStringLiteral("stay on NSIS"));
        co_return facts;
    } catch (const std::exception& error) {
        qCInfo(lcUpdate).noquote() << QStringLiteral("[WindowsMsixMigration] registry read failed: ") + QString::fromStdString(error.what());
    }
    co_return std::nullopt;
}

QCoro::Task<bool> WindowsMsixMigration::start(QString appInstallerUrl, int attempt, QString setupPath,
                                              QString setupSha256)
{
    ProcessRunner& processes = WindowsEnvironment::processes();
    const QStringList countArguments = addArguments(QString::fromLatin1(kProductKey), QStringLiteral("MsixMigrationAttempts"),
                                                    QStringLiteral("REG_DWORD"), QString::number(attempt));
    const ProcessOutcome counted = co_await processes.run(WindowsEnvironment::regExe(), countArguments);
    if (!counted.started || counted.exitCode != 0) {
        const QString detail = counted.started ? counted.standardError.trimmed() : counted.error;
        qCInfo(lcUpdate).noquote() << QStringLiteral("[WindowsMsixMigration] could not count try %1 (reg exit %2): %3 — staying on NSIS")
                            .arg(attempt)
                            .arg(counted.exitCode)
                            .arg(detail);
        co_return false;
    }

    try {
        // The script goes next to the verified setup program, in the private folder made for it, under a
        // name nobody can guess in advance; it is created new, never written over a file already there.
        const QString privateFolder = QFileInfo(setupPath).absolutePath();
        const QString scriptPath = QDir::toNativeSeparators(privateFolder) + QDir::separator()
            + QLatin1String(kScriptPrefix) + msixRandomSuffix() + QStringLiteral(".ps1");
        const QString logPath =
            QDir::toNativeSeparators(WindowsEnvironment::tempFolder()) + QDir::separator() + QLatin1String(kLogFileName);
        const QString script = buildScript(appInstallerUrl, WindowsEnvironment::executableFolder(), logPath, setupPath,
                                           setupSha256, WindowsEnvironment::processId());

        QFile file(scriptPath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            throw std::runtime_error(("cannot create " + scriptPath + ": " + file.errorString()).toStdString());
        const QByteArray bytes = QByteArrayLiteral("\xEF\xBB\xBF") + script.toUtf8();
        if (file.write(bytes) != bytes.size() || !file.flush())
            throw std::runtime_error(("cannot write " + scriptPath + ": " + file.errorString()).toStdString());
        file.close();

        const QString powershell =
            WindowsEnvironment::windir() + QStringLiteral("\\System32\\WindowsPowerShell\\v1.0\\powershell.exe");
        QString error;
        if (!processes.startDetached(powershell, scriptHostArguments(scriptPath), &error)) {
            QFile::remove(scriptPath);
            throw std::runtime_error(error.toStdString());
        }
        qCInfo(lcUpdate).noquote() << QStringLiteral("[WindowsMsixMigration] script started (%1) for %2").arg(scriptPath, appInstallerUrl);
        co_return true;
    } catch (const std::exception& error) {
        qCInfo(lcUpdate).noquote() << QStringLiteral("[WindowsMsixMigration] could not start: ") + QString::fromStdString(error.what());
    }
    co_return false;
}

QCoro::Task<std::optional<QString>> WindowsMsixMigration::peekMovedMarker()
{
    try {
        ProcessRunner& processes = WindowsEnvironment::processes();
        const QString key = QString::fromLatin1(kProductKey);
        const QStringList movedArguments = queryArguments(key, QStringList {QStringLiteral("/v"), QStringLiteral("MovedToMsix")});
        const ProcessOutcome moved = co_await processes.run(WindowsEnvironment::regExe(), movedArguments);
        const std::optional<QString> value = WindowsMachineFacts::regString(moved.standardOutput, QStringLiteral("MovedToMsix"));
        if (!value)
            co_return std::nullopt;
        const QStringList seenArguments = queryArguments(key, QStringList {QStringLiteral("/v"), QStringLiteral("MovedToMsixSeen")});
        const ProcessOutcome seen = co_await processes.run(WindowsEnvironment::regExe(), seenArguments);
        if (WindowsMachineFacts::regString(seen.standardOutput, QStringLiteral("MovedToMsixSeen")) == value)
            co_return std::nullopt;
        co_return value;
    } catch (const std::exception& error) {
        qCWarning(lcUpdate).noquote() << QStringLiteral("[MsixMigration] moved-marker read failed: ") + QString::fromUtf8(error.what());
    }
    co_return std::nullopt;
}

QCoro::Task<> WindowsMsixMigration::markMovedSeen(QString value)
{
    try {
        const QStringList arguments =
            addArguments(QString::fromLatin1(kProductKey), QStringLiteral("MovedToMsixSeen"), QStringLiteral("REG_SZ"), value);
        const ProcessOutcome outcome = co_await WindowsEnvironment::processes().run(WindowsEnvironment::regExe(), arguments);
        if (!outcome.started) {
            qCInfo(lcUpdate).noquote() << QStringLiteral("[WindowsMsixMigration] could not mark seen: ") + outcome.error;
        } else if (outcome.exitCode != 0) {
            qCInfo(lcUpdate).noquote() << QStringLiteral("[WindowsMsixMigration] could not mark seen (reg exit %1): %2")
                                .arg(outcome.exitCode)
                                .arg(outcome.standardError.trimmed());
        } else {
            qCInfo(lcUpdate).noquote() << QStringLiteral("[WindowsMsixMigration] said the move of ") + value;
        }
    } catch (const std::exception& error) {
        qCInfo(lcUpdate).noquote() << QStringLiteral("[WindowsMsixMigration] could not mark seen: ") + QString::fromStdString(error.what());
    }
}
