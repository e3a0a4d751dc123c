#include "services/documents/document_repository.h"

#include "services/http/api_http_client.h"
#include "services/http/http_failure.h"
#include "toolkit/log_categories.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// Sends the GET; kept out of the coroutine so that no literal lives in its frame.
QCoro::Task<HttpResponse> documentRepositorySend(const QStringList& formats)
{
    HttpRequestOptions options;
    options.extras.suppressErrorToast = true;
    options.query = { { QStringLiteral("page"), QStringLiteral("1") },
                      { QStringLiteral("limit"), QString::number(DocumentRepository::kPageSize) },
                      { QStringLiteral("formats"), formats.join(u',') } };
    return ApiHttpClient::http().get(ApiHttpClient::url(QStringLiteral("/documents/available")), std::move(options));
}

QCoro::Task<HttpResponse> documentRepositoryFind(int limit, const std::optional<QString>& origin, const std::optional<QString>& cursor,
                                                 const std::optional<QString>& query)
{
    QJsonObject body { { QStringLiteral("kind"), QStringLiteral("image") }, { QStringLiteral("limit"), limit } };
    if (origin)
        body.insert(QStringLiteral("origin"), *origin);
    if (query && !query->trimmed().isEmpty())
        body.insert(QStringLiteral("query"), query->trimmed());
    if (cursor)
        body.insert(QStringLiteral("cursor"), *cursor);
    HttpRequestOptions options;
    options.extras.suppressErrorToast = true;
    return ApiHttpClient::http().post(ApiHttpClient::url(QStringLiteral("/documents/find")), HttpBody(body), std::move(options));
}

} // namespace

QCoro::Task<FoundFiles> DocumentRepository::findFiles(int limit, std::optional<QString> origin, std::optional<QString> cursor,
                                                      std::optional<QString> query)
{
    const HttpResponse answer = co_await documentRepositoryFind(limit, origin, cursor, query);
    if (!answer.isSuccess()) {
        qCWarning(lcDocuments).noquote() << QStringLiteral("[DocumentService] Failed to find files: ") + answer.failureText();
        HttpFailure::throwIfFailed(answer);
    }
    FoundFiles found;
    const QJsonObject body = answer.object();
    const QJsonValue data = body.value(QLatin1String("data"));
    if (body.value(QLatin1String("status")).toString() != QLatin1String("success") || !data.isObject())
        co_return found;
    const QJsonObject page = data.toObject();
    for (const QJsonValue& item : page.value(QLatin1String("items")).toArray())
        if (item.isObject())
            found.items.append(item.toObject());
    const QJsonValue total = page.value(QLatin1String("total"));
    found.total = total.isDouble() ? int(total.toDouble()) : int(found.items.size());
    const QJsonValue next = page.value(QLatin1String("nextCursor"));
    if (next.isString() && !next.toString().isEmpty())
        found.nextCursor = next.toString();
    co_return found;
}

QCoro::Task<QList<Document>> DocumentRepository::fetchAvailableDocuments(QStringList formats)
{
    const HttpResponse answer = co_await documentRepositorySend(formats);
    if (!answer.isSuccess()) {
        qCWarning(lcDocuments).noquote() << QStringLiteral("[DocumentRepository] Failed to fetch documents: ") + answer.failureText();
        HttpFailure::throwIfFailed(answer);
    }
    QList<Document> documents;
    const QJsonObject body = answer.object();
    if (body.value(QLatin1String("status")).toString() != QLatin1String("success"))
        co_return documents;
    const QJsonArray items = body.value(QLatin1String("data")).toObject().value(QLatin1String("items")).toArray();
    for (const QJsonValue& item : items) {
        if (documents.size() >= kPageSize)
            break;
        if (!item.isObject())
            continue;
        if (std::optional<Document> document = Document::fromJson(item.toObject()))
            documents.append(std::move(*document));
    }
    co_return documents;
}
