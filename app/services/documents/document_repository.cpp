#include "services/documents/document_repository.h"

#include "services/http/api_http_client.h"
#include "toolkit/log_categories.h"
#include "utils/json_writer.h"
#include "utils/url_helpers.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

QString documentRepositoryDocumentPath(const QString& id)
{
    return QStringLiteral("/documents/") + url::pathSegment(id);
}

QString documentRepositorySourcePath(const QString& sourceId)
{
    return QStringLiteral("/sources/") + url::pathSegment(sourceId);
}

QCoro::Task<HttpResponse> documentRepositorySend(QByteArray method, QString path, HttpBody body, HttpRequestOptions options)
{
    return ApiHttpClient::http().request(std::move(method), ApiHttpClient::url(path), std::move(body), std::move(options));
}

HttpRequestOptions documentRepositoryQuiet()
{
    HttpRequestOptions options;
    options.extras.suppressErrorToast = true;
    return options;
}

void documentRepositoryLog(const QString& what, const QString& error)
{
    qCWarning(lcDocuments).noquote() << QStringLiteral("[DocumentRepository] Failed to ") + what + QStringLiteral(": ") + error;
}

// The answer's "data" object when the body is an object holding one; an empty object otherwise.
QJsonObject documentRepositoryData(const HttpResponse& answer)
{
    const QJsonValue data = answer.object().value(QLatin1String("data"));
    return data.isObject() ? data.toObject() : QJsonObject();
}

bool documentRepositoryIsSuccess(const HttpResponse& answer)
{
    return answer.object().value(QLatin1String("status")).toString() == QLatin1String("success");
}

// Reads one record of a drive answer's data; a record that does not read fails the call.
template <typename T, typename Read>
ApiResult<T> documentRepositoryRecord(const HttpResponse& answer, const QJsonObject& json, Read read)
{
    QString why;
    std::optional<T> value = read(json, &why);
    if (!value)
        return ApiError::undecodable(answer.status, why);
    return std::move(*value);
}

std::optional<QString> documentRepositoryText(const QJsonValue& value)
{
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

} // namespace

QCoro::Task<ApiResult<std::optional<Document>>> DocumentRepository::getDocumentById(QString id) const
{
    const HttpResponse answer = co_await documentRepositorySend("GET", documentRepositoryDocumentPath(id), {}, {});
    const QString what = QStringLiteral("fetch document ") + id;
    if (!answer.isSuccess()) {
        const ApiError error = ApiError::fromFailedResponse(answer);
        documentRepositoryLog(what, error.describe());
        co_return error;
    }
    const QJsonValue body = answer.data();
    const QJsonObject object = body.toObject();
    const bool success = object.value(QLatin1String("status")).toString() == QLatin1String("success")
        || (object.value(QLatin1String("success")).isBool() && object.value(QLatin1String("success")).toBool());
    const QJsonValue data = object.value(QLatin1String("data"));
    if (!body.isObject() || !success || !data.isObject())
        co_return std::optional<Document>();
    QString why;
    std::optional<Document> document = Document::fromJson(data.toObject(), &why);
    if (!document) {
        documentRepositoryLog(what, why);
        co_return ApiError::undecodable(answer.status, why);
    }
    co_return document;
}

QCoro::Task<ApiResult<PaginatedResponse<Document>>> DocumentRepository::getAvailableDocuments(DocumentListQuery query) const
{
    HttpRequestOptions options = documentRepositoryQuiet();
    options.query = { { QStringLiteral("page"), QString::number(query.pagination.page) },
                      { QStringLiteral("limit"), QString::number(query.pagination.limit) } };
    if (query.status)
        options.query.append({ QStringLiteral("status"), toWire(*query.status) });
    if (!query.search.isEmpty())
        options.query.append({ QStringLiteral("search"), query.search });
    if (!query.formats.isEmpty())
        options.query.append({ QStringLiteral("formats"), query.formats.join(u',') });
    if (query.origin)
        options.query.append({ QStringLiteral("origin"), *query.origin });
    if (query.folder) {
        options.query.append({ QStringLiteral("folder"), *query.folder });
        if (query.subtree)
            options.query.append({ QStringLiteral("subtree"), QStringLiteral("true") });
    }
    if (query.sort && *query.sort != QLatin1String("newest"))
        options.query.append({ QStringLiteral("sort"), *query.sort });
    if (query.groupBy && *query.groupBy != QLatin1String("none"))
        options.query.append({ QStringLiteral("groupBy"), *query.groupBy });
    const HttpResponse answer = co_await documentRepositorySend("GET", QStringLiteral("/documents/available"), {}, std::move(options));
    if (!answer.isSuccess()) {
        const ApiError error = ApiError::fromFailedResponse(answer);
        documentRepositoryLog(QStringLiteral("fetch documents"), error.describe());
        co_return error;
    }
    if (!documentRepositoryIsSuccess(answer))
        co_return PaginatedResponse<Document>::emptyFor(query.pagination);
    const QJsonObject data = documentRepositoryData(answer);
    PaginatedResponse<Document> page;
    QString why;
    for (const QJsonValue& item : data.value(QLatin1String("items")).toArray()) {
        if (!item.isObject())
            continue;
        std::optional<Document> document = Document::fromJson(item.toObject(), &why);
        if (!document) {
            documentRepositoryLog(QStringLiteral("fetch documents"), why);
            co_return ApiError::undecodable(answer.status, why);
        }
        page.items.append(std::move(*document));
    }
    const QJsonValue pagination = data.value(QLatin1String("pagination"));
    if (pagination.isObject()) {
        std::optional<PaginationMeta> meta = PaginationMeta::fromJson(pagination.toObject(), &why);
        if (!meta) {
            documentRepositoryLog(QStringLiteral("fetch documents"), why);
            co_return ApiError::undecodable(answer.status, why);
        }
        page.pagination = *meta;
    } else {
        page.pagination.page = query.pagination.page;
        page.pagination.limit = query.pagination.limit;
        page.pagination.total = int(page.items.size());
        page.pagination.totalPages = 1;
        page.pagination.hasNext = false;
        page.pagination.hasPrevious = query.pagination.page > 1;
    }
    QJsonObject metadata;
    if (data.value(QLatin1String("counts")).isObject())
        metadata.insert(QStringLiteral("counts"), data.value(QLatin1String("counts")));
    if (data.value(QLatin1String("groups")).isArray())
        metadata.insert(QStringLiteral("groups"), data.value(QLatin1String("groups")));
    if (data.value(QLatin1String("searchMode")).isString())
        metadata.insert(QStringLiteral("searchMode"), data.value(QLatin1String("searchMode")));
    if (!metadata.isEmpty())
        page.metadata = metadata;
    co_return page;
}

QCoro::Task<ApiResult<FoundFiles>> DocumentRepository::findFiles(std::optional<QString> cursor, int limit, std::optional<QString> origin,
                                                                 std::optional<QString> query) const
{
    OrderedJsonObject body;
    if (query && !query->trimmed().isEmpty())
        body.insert(QStringLiteral("query"), query->trimmed());
    body.insert(QStringLiteral("kind"), QStringLiteral("image"));
    if (origin)
        body.insert(QStringLiteral("origin"), *origin);
    body.insert(QStringLiteral("limit"), limit);
    if (cursor)
        body.insert(QStringLiteral("cursor"), *cursor);
    const HttpResponse answer = co_await documentRepositorySend("POST", QStringLiteral("/documents/find"), HttpBody(body), documentRepositoryQuiet());
    if (!answer.isSuccess()) {
        const ApiError error = ApiError::fromFailedResponse(answer);
        documentRepositoryLog(QStringLiteral("find files"), error.describe());
        co_return error;
    }
    FoundFiles found;
    const QJsonValue data = answer.object().value(QLatin1String("data"));
    if (!documentRepositoryIsSuccess(answer) || !data.isObject())
        co_return found;
    const QJsonObject page = data.toObject();
    for (const QJsonValue& item : page.value(QLatin1String("items")).toArray()) {
        if (!item.isObject())
            continue;
        QString why;
        std::optional<FoundFile> file = FoundFile::fromJson(item.toObject(), &why);
        if (file) {
            found.items.append(std::move(*file));
        } else if (!why.isEmpty()) {
            documentRepositoryLog(QStringLiteral("find files"), why);
            co_return ApiError::undecodable(answer.status, why);
        }
    }
    const QJsonValue total = page.value(QLatin1String("total"));
    found.total = total.isDouble() ? int(total.toDouble()) : int(found.items.size());
    const QJsonValue next = page.value(QLatin1String("nextCursor"));
    if (next.isString() && !next.toString().isEmpty())
        found.nextCursor = next.toString();
    co_return found;
}

QCoro::Task<ApiResult<DocumentFolders>> DocumentRepository::getFolders() const
{
    const HttpResponse answer = co_await documentRepositorySend("GET", QStringLiteral("/documents/folders"), {}, {});
    if (!answer.isSuccess()) {
        const ApiError error = ApiError::fromFailedResponse(answer);
        documentRepositoryLog(QStringLiteral("fetch folders"), error.describe());
        co_return error;
    }
    QString why;
    std::optional<DocumentFolders> folders = DocumentFolders::fromJson(documentRepositoryData(answer), &why);
    if (!folders) {
        documentRepositoryLog(QStringLiteral("fetch folders"), why);
        co_return ApiError::undecodable(answer.status, why);
    }
    co_return *folders;
}

QCoro::Task<ApiResult<QList<DocumentSource>>> DocumentRepository::getSources() const
{
    const HttpResponse answer = co_await documentRepositorySend("GET", QStringLiteral("/documents/sources"), {}, {});
    if (!answer.isSuccess())
        co_return ApiError::fromFailedResponse(answer);
    QList<DocumentSource> sources;
    for (const QJsonValue& item : documentRepositoryData(answer).value(QLatin1String("sources")).toArray()) {
        if (!item.isObject())
            continue;
        QString why;
        std::optional<DocumentSource> source = DocumentSource::fromJson(item.toObject(), &why);
        if (!source)
            co_return ApiError::undecodable(answer.status, why);
        sources.append(std::move(*source));
    }
    co_return sources;
}

QCoro::Task<ApiResult<std::optional<Document>>> DocumentRepository::updateDocument(QString id, std::optional<QString> fileName,
                                                                                   std::optional<QString> folderPath, bool unfile) const
{
    OrderedJsonObject body;
    if (fileName)
        body.insert(QStringLiteral("fileName"), *fileName);
    if (unfile)
        body.insert(QStringLiteral("folderPath"), nullptr);
    else if (folderPath)
        body.insert(QStringLiteral("folderPath"), *folderPath);
    const HttpResponse answer = co_await documentRepositorySend("PATCH", documentRepositoryDocumentPath(id), HttpBody(body), {});
    const QString what = QStringLiteral("update document ") + id;
    if (!answer.isSuccess()) {
        const ApiError error = ApiError::fromFailedResponse(answer);
        documentRepositoryLog(what, error.describe());
        co_return error;
    }
    const QJsonValue data = answer.object().value(QLatin1String("data"));
    if (!data.isObject())
        co_return std::optional<Document>();
    QString why;
    std::optional<Document> document = Document::fromJson(data.toObject(), &why);
    if (!document) {
        documentRepositoryLog(what, why);
        co_return ApiError::undecodable(answer.status, why);
    }
    co_return document;
}

QCoro::Task<ApiResult<ApiDone>> DocumentRepository::deleteDocument(QString id) const
{
    const HttpResponse answer = co_await documentRepositorySend("DELETE", documentRepositoryDocumentPath(id), {}, {});
    if (!answer.isSuccess()) {
        const ApiError error = ApiError::fromFailedResponse(answer);
        documentRepositoryLog(QStringLiteral("delete document ") + id, error.describe());
        co_return error;
    }
    co_return ApiDone {};
}

QCoro::Task<ApiResult<QList<SourceTemplate>>> DocumentRepository::getSourceTemplates() const
{
    const HttpResponse answer = co_await documentRepositorySend("GET", QStringLiteral("/sources/templates"), {}, {});
    if (!answer.isSuccess())
        co_return ApiError::fromFailedResponse(answer);
    const QJsonObject data = documentRepositoryData(answer);
    QList<SourceTemplate> templates;
    for (const bool mine : {false, true}) {
        const QJsonArray list = data.value(mine ? QLatin1String("mine") : QLatin1String("templates")).toArray();
        for (const QJsonValue& item : list) {
            if (!item.isObject())
                continue;
            QString why;
            std::optional<SourceTemplate> read = SourceTemplate::fromJson(item.toObject(), mine, &why);
            if (!read)
                co_return ApiError::undecodable(answer.status, why);
            templates.append(std::move(*read));
        }
    }
    co_return templates;
}

QCoro::Task<ApiResult<std::optional<QString>>> DocumentRepository::markSourceTemplate(QString sourceId, SourceEntry entry) const
{
    OrderedJsonObject body;
    body.insert(QStringLiteral("connectionId"), sourceId);
    body.insert(QStringLiteral("itemId"), entry.id);
    body.insert(QStringLiteral("name"), entry.name);
    body.insert(QStringLiteral("kind"), entry.kind);
    const HttpResponse answer = co_await documentRepositorySend("POST", QStringLiteral("/sources/templates/mine"), HttpBody(body), {});
    if (!answer.isSuccess())
        co_return ApiError::fromFailedResponse(answer);
    const QJsonValue made = documentRepositoryData(answer).value(QLatin1String("template"));
    std::optional<QString> id = documentRepositoryText(made.toObject().value(QLatin1String("id")));
    if (id && id->isEmpty())
        id.reset();
    co_return id;
}

QCoro::Task<ApiResult<SourceFolderPage>> DocumentRepository::getSourceChildren(QString sourceId, QString parentId,
                                                                               std::optional<QString> cursor,
                                                                               std::optional<QString> kind) const
{
    HttpRequestOptions options;
    options.query = { { QStringLiteral("parent"), parentId } };
    if (cursor)
        options.query.append({ QStringLiteral("cursor"), *cursor });
    if (kind)
        options.query.append({ QStringLiteral("kind"), *kind });
    const HttpResponse answer
        = co_await documentRepositorySend("GET", documentRepositorySourcePath(sourceId) + QStringLiteral("/children"), {}, std::move(options));
    if (!answer.isSuccess())
        co_return ApiError::fromFailedResponse(answer);
    co_return documentRepositoryRecord<SourceFolderPage>(answer, documentRepositoryData(answer), &SourceFolderPage::fromJson);
}

QCoro::Task<ApiResult<SourceOpen>> DocumentRepository::openSourceItem(QString sourceId, QString itemId) const
{
    const QString path = documentRepositorySourcePath(sourceId) + QStringLiteral("/items/") + url::pathSegment(itemId) + QStringLiteral("/open");
    const HttpResponse answer = co_await documentRepositorySend("GET", path, {}, {});
    if (!answer.isSuccess())
        co_return ApiError::fromFailedResponse(answer);
    co_return documentRepositoryRecord<SourceOpen>(answer, documentRepositoryData(answer), &SourceOpen::fromJson);
}

QCoro::Task<ApiResult<MadeSourceFile>> DocumentRepository::makeSourceFile(QString sourceId, std::optional<QStringList> headers, QString name,
                                                                          QString parentId, SourceTemplate sourceTemplate) const
{
    OrderedJsonObject body;
    body.insert(QStringLiteral("parentId"), parentId);
    body.insert(QStringLiteral("name"), name);
    body.insert(sourceTemplate.mine ? QStringLiteral("fromTemplate") : QStringLiteral("template"), sourceTemplate.id);
    if (headers && !sourceTemplate.mine)
        body.insert(QStringLiteral("headers"), *headers);
    const HttpResponse answer
        = co_await documentRepositorySend("POST", documentRepositorySourcePath(sourceId) + QStringLiteral("/files"), HttpBody(body), {});
    if (!answer.isSuccess())
        co_return ApiError::fromFailedResponse(answer);
    co_return documentRepositoryRecord<MadeSourceFile>(answer, documentRepositoryData(answer), &MadeSourceFile::fromJson);
}

std::optional<QString> DocumentRepository::sourceRefusalCode(const ApiError& error)
{
    if (!error.response || !error.response->hasStatus())
        return std::nullopt;
    const QJsonValue body = error.response->data();
    const QJsonValue code = body.toObject().value(QLatin1String("code"));
    if (!body.isObject() || !code.isString())
        return std::nullopt;
    return code.toString();
}
