// The documents library's reads on the general API host.
//
// `fetchAvailableDocuments(formats)`: GET "/documents/available?page=1&limit=100&formats=<names joined by
// ','>" without the shared error toast (its callers word failures). The documents are the readable
// records of `items` inside `data` of a success envelope, at most 100; any other answer gives an empty
// list. A failed request is logged ("[DocumentRepository] Failed to fetch documents: ...") and throws
// HttpFailure.
//
// `findFiles(limit, origin, cursor, query)`: POST "/documents/find" with `kind` "image", `limit`, `origin`
// when given, `query` (trimmed) when not blank and `cursor` when given. A success envelope whose `data` is
// a map gives its `items` maps, `total` (the item count when absent) and a non-empty `nextCursor`; any
// other answer gives no items and a total of 0. A transport failure is logged and thrown (HttpFailure).
//
// Tests: tests/composer/document_picker_sheet_test.cpp, tests/proposals/picture_library_test.cpp (against
// the stand-in service).
#pragma once

#include "models/document.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QStringList>

#include <optional>

// One page of found library files.
struct FoundFiles {
    QList<QJsonObject> items;
    int total = 0;
    std::optional<QString> nextCursor;
};

class DocumentRepository {
public:
    static constexpr int kPageSize = 100;

    QCoro::Task<QList<Document>> fetchAvailableDocuments(QStringList formats);
    QCoro::Task<FoundFiles> findFiles(int limit, std::optional<QString> origin, std::optional<QString> cursor = std::nullopt,
                                      std::optional<QString> query = std::nullopt);
};
