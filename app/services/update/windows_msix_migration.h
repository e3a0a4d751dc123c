// Moving an installer install to the package install. The machine facts come from the registry tool;
// the move itself is a script for the system's script host that the app writes and starts just before
// it ends: it installs the package, removes the installer install, leaves the "MovedToMsix" marker in
// the product's registry key and opens the packaged app. When the package cannot be installed, it runs
// the downloaded setup program instead (after checking its SHA-256 once more).
//
// Every program runs from the Windows folder through WindowsEnvironment::processes(), with separate
// arguments and no shell.
#pragma once

#include "services/update/windows_machine_facts.h"

#include <QCoroTask>
#include <QString>

#include <optional>

class WindowsMsixMigration {
public:
    WindowsMsixMigration() = delete;

    static constexpr const char* kProductKey = "HKCU\\Software\\Quenby";
    static constexpr const char* kScriptPrefix = "quenby_msix_migrate_";
    static constexpr const char* kLogFileName = "quenby_msix_migrate.log";

    // Reads the facts with three registry queries; none when the registry could not be read.
    static QCoro::Task<std::optional<WindowsMachineFacts>> readFacts();

    // Counts the attempt in the registry, writes the script next to the verified setup program (in its
    // private folder, under an unpredictable name) and starts it detached. True when it was started;
    // it never starts without a counted attempt.
    static QCoro::Task<bool> start(QString appInstallerUrl, int attempt, QString setupPath, QString setupSha256);

    // The script text. Every value is written as a single-quoted literal (see psQuote).
    static QString buildScript(const QString& appInstallerUrl, const QString& installFolder, const QString& logPath,
                               const QString& setupPath, const QString& setupSha256, qint64 processId);

    // `text` as a single-quoted literal of the script language: each of the five characters that the
    // language takes for a single quote (' and U+2018, U+2019, U+201A, U+201B) written twice.
    static QString psQuote(const QString& text);

    // The "MovedToMsix" value not announced yet ("MovedToMsixSeen" differs), or none.
    static QCoro::Task<std::optional<QString>> peekMovedMarker();
    // Records `value` as announced.
    static QCoro::Task<> markMovedSeen(QString value);

    // Command lines of the registry tool (program, then arguments).
    static QStringList queryArguments(const QString& key, const QStringList& extra = {});
    static QStringList scriptHostArguments(const QString& scriptPath);
    static QStringList addArguments(const QString& key, const QString& valueName, const QString& type,
                                    const QString& data);
};
