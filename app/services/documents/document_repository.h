// The client of the document library ("/documents...") and of connected drives ("/sources..."): one method per
// endpoint, sent through the shared HTTP client (ApiHttpClient::http(), paths on the API base) with the
// client's default options. Holds no state; make one wherever needed. DocumentService is the facade callers use.
//
// Reading answers:
// - Library endpoints read an answer only when its "status" is "success" (by id also when "success" is true);
//   any other 2xx answer is an empty result, not an error: no document, an empty page, no found files.
//   The folder list reads "data" without testing "status".
// - Drive endpoints read only the answer's "data" object (an empty object when it is not one), so a
//   malformed answer reads as an empty listing, an empty SourceOpen or a MadeSourceFile with no entry.
// - A record that does not read (Document::fromJson and the records of document_source.h) fails the call as
//   Undecodable: one malformed document fails the whole library page.
// - Transport and HTTP failures come back as the ApiResult's error.
// Ids go into paths URL-encoded as one path segment (url::pathSegment): document, source, item ids alike.
//
// Library failures are logged ("[DocumentRepository] Failed to fetch document <id>: <error>", "... fetch
// documents", "... find files", "... fetch folders", "... update document <id>", "... delete document <id>");
// source failures are not. `sourceRefusalCode` reads the server's refusal code of a failed drive call:
// "files_write_scope_missing" (the connection may not write files) and "files_scope_missing" (may not list).
//
// Tests: tests/documents_client/ against the stand-in service (seed_documents_library.cpp).
#pragma once

#include "models/document.h"
#include "models/document_library.h"
#include "models/document_source.h"
#include "models/pagination.h"
#include "services/http/api_result.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What GET "/documents/available" is asked for. Query parameters go out in this order: "page", "limit",
// "status" (upper case), "search" (non-empty), "formats" (joined with ","), "origin", "folder", "subtree"
// ("true", with a folder only), "sort" (unless "newest"), "groupBy" (unless "none").
struct DocumentListQuery {
    QStringList formats;           // format group names: "audio", "documents", "data", "images", "videos"
    std::optional<QString> origin; // "AGENT", "UPLOAD"
    PaginationParams pagination {1, 100};
    QString search;
    std::optional<DocumentStatus> status;
    std::optional<QString> folder;
    std::optional<QString> groupBy;
    std::optional<QString> sort;
    bool subtree = false;
};

class DocumentRepository {
public:
    static constexpr int kPageSize = 100;

    // GET "/documents/<id>": the document, or none when the answer holds none.
    QCoro::Task<ApiResult<std::optional<Document>>> getDocumentById(QString id) const;
    // GET "/documents/available". Without "pagination" in the answer the page is built from the request's
    // page and limit with the item count as total; the metadata holds "counts", "groups", "searchMode".
    QCoro::Task<ApiResult<PaginatedResponse<Document>>> getAvailableDocuments(DocumentListQuery query) const;
    // POST "/documents/find" (pictures: "kind" is always "image").
    QCoro::Task<ApiResult<FoundFiles>> findFiles(std::optional<QString> cursor, int limit, std::optional<QString> origin,
                                                 std::optional<QString> query) const;
    // GET "/documents/folders".
    QCoro::Task<ApiResult<DocumentFolders>> getFolders() const;
    // GET "/documents/sources".
    QCoro::Task<ApiResult<QList<DocumentSource>>> getSources() const;
    // PATCH "/documents/<id>": "fileName" when given; "folderPath" null with `unfile` (it wins), else the path.
    QCoro::Task<ApiResult<std::optional<Document>>> updateDocument(QString id, std::optional<QString> fileName,
                                                                   std::optional<QString> folderPath, bool unfile = false) const;
    // DELETE "/documents/<id>"; the answer is not read.
    QCoro::Task<ApiResult<ApiDone>> deleteDocument(QString id) const;
    // GET "/sources/templates": the built-in "templates", then the operator's own ("mine").
    QCoro::Task<ApiResult<QList<SourceTemplate>>> getSourceTemplates() const;
    // POST "/sources/templates/mine" {connectionId, itemId, name, kind}: the new template's id, or none.
    QCoro::Task<ApiResult<std::optional<QString>>> markSourceTemplate(QString sourceId, SourceEntry entry) const;
    // GET "/sources/<source>/children?parent=<folder>[&cursor=..][&kind=..]"; the top of a drive is "root".
    QCoro::Task<ApiResult<SourceFolderPage>> getSourceChildren(QString sourceId, QString parentId,
                                                               std::optional<QString> cursor = std::nullopt,
                                                               std::optional<QString> kind = std::nullopt) const;
    // GET "/sources/<source>/items/<item>/open".
    QCoro::Task<ApiResult<SourceOpen>> openSourceItem(QString sourceId, QString itemId) const;
    // POST "/sources/<source>/files" {parentId, name, fromTemplate (own) | template (built-in), headers
    // (built-in templates only, when given)}.
    QCoro::Task<ApiResult<MadeSourceFile>> makeSourceFile(QString sourceId, std::optional<QStringList> headers, QString name,
                                                          QString parentId, SourceTemplate sourceTemplate) const;

    // The text "code" of the failed answer's object body; none for any other error.
    static std::optional<QString> sourceRefusalCode(const ApiError& error);
};
