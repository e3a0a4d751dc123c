// The package the app runs from when Windows installed it as a package (none for an installer install).
#pragma once

#include <QString>

#include <optional>

struct WindowsPackage {
    QString version;       // from the install folder's name
    QString familyName;    // "<name>_<13-character publisher id>"
    QString applicationId; // Id of the first Application in AppxManifest.xml

    // "shell:AppsFolder\<familyName>!<applicationId>": what the shell launches.
    QString appsFolderTarget() const;

    // The package an executable at `executablePath` belongs to: its folder must be
    // ...\WindowsApps\<name>_<version>_<arch>_<resource id>_<publisher id> and hold a readable
    // AppxManifest.xml with an Application Id. Any failure gives none.
    static std::optional<WindowsPackage> detect(const QString& executablePath);

    // The running app's package, detected once per process on first use.
    static const std::optional<WindowsPackage>& current();
    static bool isPackaged() { return current().has_value(); }
    // Replaces what current() gives (tests).
    static void setCurrentForTesting(std::optional<WindowsPackage> package);

    bool operator==(const WindowsPackage&) const = default;
};
