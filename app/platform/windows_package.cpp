#include "platform/windows_package.h"

#include "platform/windows_environment.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

std::optional<WindowsPackage>& windowsPackageCurrent(bool* detected)
{
    static std::optional<WindowsPackage> package;
    static bool done = false;
    if (detected)
        *detected = done;
    done = true;
    return package;
}

} // namespace

QString WindowsPackage::appsFolderTarget() const
{
    return QStringLiteral("shell:AppsFolder\\") + familyName + QLatin1Char('!') + applicationId;
}

std::optional<WindowsPackage> WindowsPackage::detect(const QString& executablePath)
{
    const QString folder = QFileInfo(executablePath).absolutePath();
    static const QRegularExpression separators(QStringLiteral("[\\\\/]"));
    const QStringList parts = folder.split(separators, Qt::SkipEmptyParts);
    if (parts.size() < 2 || parts.at(parts.size() - 2).toLower() != QStringLiteral("windowsapps"))
        return std::nullopt;
    static const QRegularExpression folderPattern(
        QStringLiteral("^([^_]+)_([^_]+)_[^_]+_[^_]*_([a-z0-9]{13})$"));
    const QRegularExpressionMatch folderMatch = folderPattern.match(parts.last());
    if (!folderMatch.hasMatch())
        return std::nullopt;

    QFile manifest(folder + QStringLiteral("/AppxManifest.xml"));
    if (!manifest.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QString text = QString::fromUtf8(manifest.readAll());
    static const QRegularExpression applicationPattern(QStringLiteral("<Application\\s[^>]*\\bId=\"([^\"]+)\""));
    const QRegularExpressionMatch applicationMatch = applicationPattern.match(text);
    if (!applicationMatch.hasMatch())
        return std::nullopt;
    return WindowsPackage {folderMatch.captured(2), folderMatch.captured(1) + QLatin1Char('_') + folderMatch.captured(3),
                           applicationMatch.captured(1)};
}

const std::optional<WindowsPackage>& WindowsPackage::current()
{
    bool detected = false;
    std::optional<WindowsPackage>& package = windowsPackageCurrent(&detected);
    if (!detected)
        package = detect(WindowsEnvironment::executablePath());
    return package;
}

void WindowsPackage::setCurrentForTesting(std::optional<WindowsPackage> package)
{
    windowsPackageCurrent(nullptr) = std::move(package);
}
