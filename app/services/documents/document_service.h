// The documents and drives client the app calls: a facade over one DocumentRepository (see it for every
// request and answer). It trims the texts a person typed (a rename, a new file's name, a search) and turns
// any failure of `getDocumentById` into none ("[DocumentService] Failed to fetch document <id>: <error>").
// No state between calls: make a fresh one wherever needed.
//
// Callers: `getAvailableDocuments` with "audio"; "documents" and "data"; "images" and "videos" (page 1 of
// 100); `findFiles` with limit 50 (the picture picker) and limit 1, origin "UPLOAD" (the poster row reads
// `total`).
//
// Tests: tests/documents_client/ against the stand-in service.
#pragma once

#include "services/documents/document_repository.h"

class DocumentService {
public:
    explicit DocumentService(DocumentRepository repository = {})
        : repository_(repository)
    {
    }

    QCoro::Task<std::optional<Document>> getDocumentById(QString id) const;
    // Page 1, limit 100, these formats only: the page's items (at most 100).
    QCoro::Task<ApiResult<QList<Document>>> getAvailableDocuments(QStringList formats) const;
    // The library list with every parameter (the search trimmed).
    QCoro::Task<ApiResult<PaginatedResponse<Document>>> getAvailableDocumentsPage(DocumentListQuery query) const;
    QCoro::Task<ApiResult<FoundFiles>> findFiles(int limit, std::optional<QString> origin, std::optional<QString> cursor = std::nullopt,
                                                 std::optional<QString> query = std::nullopt) const;
    QCoro::Task<ApiResult<DocumentFolders>> getFolders() const;
    QCoro::Task<ApiResult<QList<DocumentSource>>> getSources() const;
    // Trims `fileName`.
    QCoro::Task<ApiResult<std::optional<Document>>> updateDocument(QString id, std::optional<QString> fileName = std::nullopt,
                                                                   std::optional<QString> folderPath = std::nullopt,
                                                                   bool unfile = false) const;
    QCoro::Task<ApiResult<ApiDone>> deleteDocument(QString id) const;
    QCoro::Task<ApiResult<QList<SourceTemplate>>> getSourceTemplates() const;
    QCoro::Task<ApiResult<std::optional<QString>>> markSourceTemplate(QString sourceId, SourceEntry entry) const;
    QCoro::Task<ApiResult<SourceFolderPage>> getSourceChildren(QString sourceId, QString parentId,
                                                               std::optional<QString> cursor = std::nullopt,
                                                               std::optional<QString> kind = std::nullopt) const;
    QCoro::Task<ApiResult<SourceOpen>> openSourceItem(QString sourceId, QString itemId) const;
    // Trims the name.
    QCoro::Task<ApiResult<MadeSourceFile>> makeSourceFile(QString sourceId, std::optional<QStringList> headers, QString name,
                                                          QString parentId, SourceTemplate sourceTemplate) const;

    static std::optional<QString> sourceRefusalCode(const ApiError& error) { return DocumentRepository::sourceRefusalCode(error); }

private:
    DocumentRepository repository_;
};
