// The records the update service publishes: what update was found, where the download stands, and a
// one-time notice for the shell.
#pragma once

#include "models/wire_enum.h"

#include <QString>

#include <functional>
#include <optional>

// Where an update stands. Written into log and console lines as "UpdatePhase.<wire name>".
enum class UpdatePhase { Idle, Downloading, ReadyToInstall, Installing, Error };

QString toWire(UpdatePhase phase);
template <>
std::optional<UpdatePhase> fromWire<UpdatePhase>(const QString& wire);
// "UpdatePhase.downloading" and so on.
QString label(UpdatePhase phase);

// The file to download for an installer install: its address and SHA-256 in hexadecimal (either case).
struct PlatformDownloadDescriptor {
    QString url;
    QString sha256;

    bool operator==(const PlatformDownloadDescriptor&) const = default;
};

struct UpdateInfo {
    QString version;
    bool mandatory = false;
    std::optional<QString> notes;
    std::optional<PlatformDownloadDescriptor> download;
    // The package's .appinstaller address when the manifest offers the move to the package install.
    std::optional<QString> msixMigrationUrl;

    bool operator==(const UpdateInfo&) const = default;
};

struct UpdateProgress {
    UpdatePhase phase = UpdatePhase::Idle;
    std::optional<double> fraction; // 0.0..1.0, in phase Downloading
    std::optional<QString> error;   // the sentence shown in phase Error
    std::optional<QString> message; // an explanatory line in phases ReadyToInstall and Installing

    static UpdateProgress idle() { return {}; }
    static UpdateProgress downloading(double fraction) { return {UpdatePhase::Downloading, fraction, {}, {}}; }
    static UpdateProgress readyToInstall(std::optional<QString> message = {})
    {
        return {UpdatePhase::ReadyToInstall, {}, {}, std::move(message)};
    }
    static UpdateProgress installing(std::optional<QString> message = {})
    {
        return {UpdatePhase::Installing, {}, {}, std::move(message)};
    }
    static UpdateProgress failed(const QString& error) { return {UpdatePhase::Error, {}, error, {}}; }

    bool operator==(const UpdateProgress&) const = default;
};

// A message the shell shows once; it runs `onShown` after showing it.
struct UpdateNotice {
    QString title;
    QString message;
    std::function<void()> onShown;
};

// The result of a check the user asked for.
enum class UpdateCheckOutcome { Available, UpToDate, Error };

QString toWire(UpdateCheckOutcome outcome);
template <>
std::optional<UpdateCheckOutcome> fromWire<UpdateCheckOutcome>(const QString& wire);
QString label(UpdateCheckOutcome outcome);
