#include "services/documents/document_service.h"

#include "toolkit/log_categories.h"

QCoro::Task<std::optional<Document>> DocumentService::getDocumentById(QString id) const
{
    const ApiResult<std::optional<Document>> read = co_await repository_.getDocumentById(id);
    if (!read) {
        qCDebug(lcDocuments).noquote() << QStringLiteral("[DocumentService] Failed to fetch document ") + id + QStringLiteral(": ")
                + read.error().describe();
        co_return std::nullopt;
    }
    co_return read.value();
}

QCoro::Task<ApiResult<QList<Document>>> DocumentService::getAvailableDocuments(QStringList formats) const
{
    DocumentListQuery query;
    query.formats = std::move(formats);
    query.pagination = PaginationParams {1, DocumentRepository::kPageSize};
    const ApiResult<PaginatedResponse<Document>> page = co_await repository_.getAvailableDocuments(std::move(query));
    if (!page)
        co_return page.error();
    // At most one page, even when the server sends more.
    co_return page.value().items.mid(0, DocumentRepository::kPageSize);
}

QCoro::Task<ApiResult<PaginatedResponse<Document>>> DocumentService::getAvailableDocumentsPage(DocumentListQuery query) const
{
    query.search = query.search.trimmed();
    return repository_.getAvailableDocuments(std::move(query));
}

QCoro::Task<ApiResult<FoundFiles>> DocumentService::findFiles(int limit, std::optional<QString> origin, std::optional<QString> cursor,
                                                              std::optional<QString> query) const
{
    return repository_.findFiles(std::move(cursor), limit, std::move(origin), std::move(query));
}

QCoro::Task<ApiResult<DocumentFolders>> DocumentService::getFolders() const
{
    return repository_.getFolders();
}

QCoro::Task<ApiResult<QList<DocumentSource>>> DocumentService::getSources() const
{
    return repository_.getSources();
}

QCoro::Task<ApiResult<std::optional<Document>>> DocumentService::updateDocument(QString id, std::optional<QString> fileName,
                                                                                std::optional<QString> folderPath, bool unfile) const
{
    if (fileName)
        fileName = fileName->trimmed();
    return repository_.updateDocument(std::move(id), std::move(fileName), std::move(folderPath), unfile);
}

QCoro::Task<ApiResult<ApiDone>> DocumentService::deleteDocument(QString id) const
{
    return repository_.deleteDocument(std::move(id));
}

QCoro::Task<ApiResult<QList<SourceTemplate>>> DocumentService::getSourceTemplates() const
{
    return repository_.getSourceTemplates();
}

QCoro::Task<ApiResult<std::optional<QString>>> DocumentService::markSourceTemplate(QString sourceId, SourceEntry entry) const
{
    return repository_.markSourceTemplate(std::move(sourceId), std::move(entry));
}

QCoro::Task<ApiResult<SourceFolderPage>> DocumentService::getSourceChildren(QString sourceId, QString parentId, std::optional<QString> cursor,
                                                                            std::optional<QString> kind) const
{
    return repository_.getSourceChildren(std::move(sourceId), std::move(parentId), std::move(cursor), std::move(kind));
}

QCoro::Task<ApiResult<SourceOpen>> DocumentService::openSourceItem(QString sourceId, QString itemId) const
{
    return repository_.openSourceItem(std::move(sourceId), std::move(itemId));
}

QCoro::Task<ApiResult<MadeSourceFile>> DocumentService::makeSourceFile(QString sourceId, std::optional<QStringList> headers, QString name,
                                                                       QString parentId, SourceTemplate sourceTemplate) const
{
    return repository_.makeSourceFile(std::move(sourceId), std::move(headers), name.trimmed(), std::move(parentId), std::move(sourceTemplate));
}
