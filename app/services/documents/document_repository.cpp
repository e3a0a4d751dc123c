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

} // namespace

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
