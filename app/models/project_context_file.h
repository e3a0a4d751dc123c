// A file attached to a project as context.
#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

struct ProjectContextFile {
    QString name = QStringLiteral("Unnamed file");

    // `name`, `url` and `mimeType` must be texts and `sizeBytes` a number when present (else the
    // read fails).
    static std::optional<ProjectContextFile> fromJson(const QJsonObject& json, QString* error = nullptr);
};
