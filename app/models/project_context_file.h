// A file attached to a project as context.
#pragma once

#include <QJsonObject>
#include <QString>

struct ProjectContextFile {
    QString name = QStringLiteral("Unnamed file");

    // `name`, `url` and `mimeType` must be texts and `sizeBytes` a number when present (else
    // ModelReadError).
    static ProjectContextFile fromJson(const QJsonObject& json);
};
