// What the move to the package install needs to know about the machine, read from the registry tool's
// printed output.
#pragma once

#include <QString>

#include <optional>

struct WindowsMachineFacts {
    QString installationType; // "Client" on desktop editions
    int buildNumber = 0;
    bool hasAppInstaller = false;
    int attempts = 0;         // moves to the package started so far

    // A desktop edition of build 18362 or later with the App Installer package.
    bool qualifiesForMsix() const;
    // qualifiesForMsix() and fewer than two attempts so far.
    bool shouldMigrate() const;

    // Reads the facts from the three outputs of the registry tool: the query of the Windows version key,
    // the key search for the App Installer package and the query of the attempt counter.
    static WindowsMachineFacts fromRegQuery(const QString& versionOutput, const QString& packagesOutput,
                                            const QString& attemptsOutput);
    // The text of a REG_SZ value named `name` in a registry tool output, or none.
    static std::optional<QString> regString(const QString& output, const QString& name);

    bool operator==(const WindowsMachineFacts&) const = default;
};
