#include "services/update/windows_machine_facts.h"

#include <QRegularExpression>

namespace {

QString machineFactsFirstGroup(const QString& pattern, const QString& text)
{
    const QRegularExpression expression(pattern, QRegularExpression::MultilineOption);
    // The tool ends its lines with CR LF; "$" in multi-line mode matches only before LF.
    QString normalized = text;
    normalized.remove(QLatin1Char('\r'));
    const QRegularExpressionMatch match = expression.match(normalized);
    return match.hasMatch() ? match.captured(1) : QString();
}

} // namespace

bool WindowsMachineFacts::qualifiesForMsix() const
{
    return installationType == QStringLiteral("Client") && buildNumber >= 18362 && hasAppInstaller;
}

bool WindowsMachineFacts::shouldMigrate() const
{
    return qualifiesForMsix() && attempts < 2;
}

WindowsMachineFacts WindowsMachineFacts::fromRegQuery(const QString& versionOutput, const QString& packagesOutput,
                                                      const QString& attemptsOutput)
{
    WindowsMachineFacts facts;
    facts.installationType =
        machineFactsFirstGroup(QStringLiteral("^\\s*InstallationType\\s+REG_SZ\\s+(\\S.*?)\\s*$"), versionOutput);
    bool ok = false;
    const int build =
        machineFactsFirstGroup(QStringLiteral("^\\s*CurrentBuildNumber\\s+REG_SZ\\s+(\\d+)\\s*$"), versionOutput)
            .toInt(&ok, 10);
    facts.buildNumber = ok ? build : 0;
    const uint attempts =
        machineFactsFirstGroup(QStringLiteral("^\\s*MsixMigrationAttempts\\s+REG_DWORD\\s+0x([0-9a-fA-F]+)\\s*$"),
                               attemptsOutput)
            .toUInt(&ok, 16);
    facts.attempts = ok ? static_cast<int>(qMin<uint>(attempts, 0x7fffffff)) : 0;
    static const QRegularExpression appInstaller(QStringLiteral("\\\\Microsoft\\.DesktopAppInstaller_\\d"),
                                                 QRegularExpression::CaseInsensitiveOption);
    facts.hasAppInstaller = appInstaller.match(packagesOutput).hasMatch();
    return facts;
}

std::optional<QString> WindowsMachineFacts::regString(const QString& output, const QString& name)
{
    const QString pattern =
        QStringLiteral("^\\s*") + QRegularExpression::escape(name) + QStringLiteral("\\s+REG_SZ\\s+(\\S.*?)\\s*$");
    const QRegularExpression expression(pattern, QRegularExpression::MultilineOption);
    QString normalized = output;
    normalized.remove(QLatin1Char('\r'));
    const QRegularExpressionMatch match = expression.match(normalized);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1);
}
