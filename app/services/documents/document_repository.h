// The documents library's reads on the general API host.
//
// `fetchAvailableDocuments(formats)`: GET "/documents/available?page=1&limit=100&formats=<names joined by
// ','>" without the shared error toast (its callers word failures). The documents are the readable
// records of `items` inside `data` of a success envelope, at most 100; any other answer gives an empty
// list. A failed request is logged ("[DocumentRepository] Failed to fetch documents: ...") and throws
// HttpFailure.
//
// Tests: tests/composer/document_picker_sheet_test.cpp (against the stand-in service).
#pragma once

#include "models/document.h"

#include <QCoroTask>
#include <QList>
#include <QStringList>

class DocumentRepository {
public:
    static constexpr int kPageSize = 100;

    QCoro::Task<QList<Document>> fetchAvailableDocuments(QStringList formats);
};
