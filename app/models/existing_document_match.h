// The library document that an uploaded file duplicates. Carried unchanged with an attachment.
#pragma once

#include <QString>

struct ExistingDocumentMatch {
    QString id;
    QString fileName;
    QString url;
    QString processingStatus;

    friend bool operator==(const ExistingDocumentMatch&, const ExistingDocumentMatch&) = default;
};
