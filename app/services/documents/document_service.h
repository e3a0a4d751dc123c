// The documents client of views that read the library (the document picker makes one of its own, over
// a repository of its own, for the life of its dialog). See DocumentRepository for the request.
#pragma once

#include "services/documents/document_repository.h"

class DocumentService {
public:
    explicit DocumentService(DocumentRepository repository = {})
        : repository_(repository)
    {
    }

    // The first page of available documents of these formats ("documents", "data", "audio"); throws
    // HttpFailure when the request fails.
    QCoro::Task<QList<Document>> getAvailableDocuments(QStringList formats) { return repository_.fetchAvailableDocuments(std::move(formats)); }

    // One page of image files of the library (see DocumentRepository::findFiles).
    QCoro::Task<FoundFiles> findFiles(int limit, std::optional<QString> origin, std::optional<QString> cursor = std::nullopt,
                                      std::optional<QString> query = std::nullopt)
    {
        return repository_.findFiles(limit, std::move(origin), std::move(cursor), std::move(query));
    }

private:
    DocumentRepository repository_;
};
