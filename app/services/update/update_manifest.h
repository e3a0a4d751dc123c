// Reading the download manifest: which update the running install is offered, whether the running
// version is still supported, and whether the move to the package install is offered. Pure functions.
//
// The manifest is one JSON object: `version`, `minSupported`, `notes` and `platforms`, the last holding
// an entry per install kind ("windows-x64" for the installer install, "windows-x64-msix" for the
// package) with `version`, `minSupported`, `url`, `sha256`, an optional `update` object whose `url` and
// `sha256` take precedence, and, in the installer entry, the flag `migrateToMsix`.
//
// The manifest address is `QUENBY_UPDATE_MANIFEST_URL` when set (read once), else the built-in one;
// `QUENBY_TEST_AUTO_UPDATE=1` runs the whole update unattended after the first full check (file-log lines
// "[UpdateService] TEST driver ..."). Manifest rules are pure functions in `UpdateManifest` (`evaluate`,
// `semverCompare`, `msixMigrationUrlFrom`).
#pragma once

#include "services/update/update_records.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// What one manifest says for the running install.
struct ManifestDecision {
    // False: the check failed. `error` then says why when the document was malformed (a field of the
    // wrong type); it is empty when a required version was simply missing.
    bool ok = false;
    QString error;
    bool forceUpdate = false;
    // The update this manifest offers (none: up to date).
    std::optional<UpdateInfo> available;
};

class UpdateManifest {
public:
    UpdateManifest() = delete;

    static constexpr const char* kInstallerPlatformKey = "windows-x64";
    static constexpr const char* kPackagePlatformKey = "windows-x64-msix";

    // Three-way comparison (-1, 0, 1) of two version texts on major.minor.patch: build ("+...") and
    // pre-release ("-...") parts are dropped, a missing or non-numeric piece counts as 0 and further
    // pieces are ignored, so "1.4.0-beta.2" == "1.4" == "1.4.0.9" == "1.4.0".
    static int semverCompare(const QString& a, const QString& b);

    static QString platformKey(bool packaged);

    // The .appinstaller address offered for moving an installer install to the package: the `url` of
    // the package entry when the installer entry has `migrateToMsix` true, the package entry's url ends
    // in ".appinstaller" (any case) and its version is not empty and not below the installer target.
    static std::optional<QString> msixMigrationUrlFrom(const QJsonObject& manifest);

    // Evaluates a decoded manifest for an install of the given kind running `installedVersion`.
    static ManifestDecision evaluate(const QJsonObject& manifest, const QString& installedVersion, bool packaged);
};
