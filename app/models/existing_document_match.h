// The library document that an uploaded file duplicates, as the upload's answer names it. Carried
// unchanged with an attachment whose upload ended as a duplicate; the duplicate prompt resolves it.
#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

struct ExistingDocumentMatch {
    QString id;
    QString fileName;
    QString fetchUrl; // where the document is read from
    std::optional<QString> processingStatus;

    // Only a match with an id and an address counts; any other is treated as no match at all.
    bool isValid() const { return !id.isEmpty() && !fetchUrl.isEmpty(); }
    // The server's earlier reading of the document failed ("failed" in any letter case).
    bool earlierReadFailed() const { return processingStatus.value_or(QString()).toLower() == QLatin1String("failed"); }

    // Reads `id`, `fileName`, `fetchUrl` and `processingStatus`; a value of any JSON type becomes its text
    // form; the first three are empty when absent or null, `processingStatus` stays absent then.
    static ExistingDocumentMatch fromJson(const QJsonObject& json);

    friend bool operator==(const ExistingDocumentMatch&, const ExistingDocumentMatch&) = default;
};
