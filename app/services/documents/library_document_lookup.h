// Reads one document of the library by id: GET /documents/<id> (the id as one path segment), the document
// under "data" of the answer (or the body itself when it has no "data" object). Only what opening the file
// needs is kept: its id, its file name and its link ("documentUrl", else "url"; empty while the library
// still processes the file). Any failure (transport, status, an answer that is no object) gives nothing and
// is logged as "[DocumentService] Failed to fetch document <id>: <error>"; the request passes
// suppressErrorToast, since callers word the outcome themselves.
//
// Tests: tests/bound_artifacts/bound_artifact_open_test.cpp (against the stand-in service).
#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

struct LibraryDocumentLink {
    QString id;
    QString fileName;
    QString url;
};

class LibraryDocumentLookup {
public:
    static QCoro::Task<std::optional<LibraryDocumentLink>> getDocumentById(QString documentId);
};
