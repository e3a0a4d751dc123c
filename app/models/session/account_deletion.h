// The status record of an account deletion in progress (the `data` of the /auth/delete-account answers).
#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

struct AccountDeletion {
    // "REQUESTED", "EXPORTING", "EXPORT_READY", "ERASING", "FAILED" or another value; "" when absent.
    QString status;
    bool skipExport = false;
    std::optional<QDateTime> eraseAfter;
    bool canDownload = false;
    bool canCancel = false;
    bool canDeleteNow = false;
    std::optional<QString> failedPhase;

    // Flags are true only for a JSON true; eraseAfter only from ISO-8601 text. Never fails.
    static AccountDeletion fromJson(const QJsonObject& data);

    // The erase time has come.
    bool isDue(const QDateTime& now) const { return eraseAfter && *eraseAfter <= now; }
    // The download is being made.
    bool isBuilding() const
    {
        return (status == QLatin1String("REQUESTED") && !skipExport) || status == QLatin1String("EXPORTING");
    }
    bool operator==(const AccountDeletion&) const = default;
};
