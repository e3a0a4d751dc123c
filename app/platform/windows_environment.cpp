#include "platform/windows_environment.h"

#include "platform/process_runner.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

struct WindowsEnvironmentOverrides {
    QString tempFolder;
    QString executablePath;
    ProcessRunner* runner = nullptr;
};

WindowsEnvironmentOverrides& windowsEnvironmentOverrides()
{
    static WindowsEnvironmentOverrides overrides;
    return overrides;
}

} // namespace

QString WindowsEnvironment::windir()
{
    const QString value = qEnvironmentVariable("WINDIR");
    return value.isEmpty() ? QStringLiteral("C:\\Windows") : value;
}

QString WindowsEnvironment::regExe()
{
    return windir() + QStringLiteral("\\System32\\reg.exe");
}

QString WindowsEnvironment::tempFolder()
{
    const QString& folder = windowsEnvironmentOverrides().tempFolder;
    QString path = folder.isEmpty() ? QDir::tempPath() : folder;
    while (path.size() > 1 && (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'))))
        path.chop(1);
    return path;
}

QString WindowsEnvironment::executablePath()
{
    const QString& path = windowsEnvironmentOverrides().executablePath;
    const QString raw = path.isEmpty() ? QCoreApplication::applicationFilePath() : path;
    const QString resolved = QFileInfo(raw).canonicalFilePath();
    return resolved.isEmpty() ? QFileInfo(raw).absoluteFilePath() : resolved;
}

QString WindowsEnvironment::executableFolder()
{
    return QFileInfo(executablePath()).absolutePath();
}

qint64 WindowsEnvironment::processId()
{
    return QCoreApplication::applicationPid();
}

ProcessRunner& WindowsEnvironment::processes()
{
    ProcessRunner* runner = windowsEnvironmentOverrides().runner;
    return runner ? *runner : ProcessRunner::system();
}

void WindowsEnvironment::setTempFolder(const QString& folder)
{
    windowsEnvironmentOverrides().tempFolder = folder;
}

void WindowsEnvironment::setExecutablePath(const QString& path)
{
    windowsEnvironmentOverrides().executablePath = path;
}

void WindowsEnvironment::setProcessRunner(ProcessRunner* runner)
{
    windowsEnvironmentOverrides().runner = runner;
}
