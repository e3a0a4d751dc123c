#include "services/documents/library_document_lookup.h"

#include "services/http/api_http_client.h"
#include "toolkit/log_categories.h"
#include "utils/url_helpers.h"

#include <QDebug>
#include <QJsonObject>

namespace {

std::optional<LibraryDocumentLink> libraryDocumentLookupFailed(const QString& id, const QString& error)
{
    qCDebug(lcChat).noquote() << QStringLiteral("[DocumentService] Failed to fetch document ") + id + QStringLiteral(": ") + error;
    return std::nullopt;
}

QString libraryDocumentLookupText(const QJsonObject& json, const char* key)
{
    const QJsonValue value = json.value(QLatin1StringView(key));
    return value.isString() ? value.toString() : QString();
}

} // namespace

QCoro::Task<std::optional<LibraryDocumentLink>> LibraryDocumentLookup::getDocumentById(QString documentId)
{
    HttpRequestOptions options;
    options.extras.suppressErrorToast = true;
    const QString path = QStringLiteral("/documents/") + url::pathSegment(documentId);
    const HttpResponse response = co_await ApiHttpClient::http().get(ApiHttpClient::url(path), std::move(options));
    if (!response.isSuccess()) {
        const QString error = toWire(response.error)
            + (response.hasStatus() ? QStringLiteral(" (status %1)").arg(response.status) : QString());
        co_return libraryDocumentLookupFailed(documentId, error);
    }
    const QJsonValue body = response.data();
    if (!body.isObject())
        co_return libraryDocumentLookupFailed(documentId, QStringLiteral("the answer is no object"));
    QJsonObject document = body.toObject();
    if (document.value(QStringLiteral("data")).isObject())
        document = document.value(QStringLiteral("data")).toObject();
    LibraryDocumentLink link;
    link.id = libraryDocumentLookupText(document, "id");
    link.fileName = libraryDocumentLookupText(document, "fileName");
    link.url = libraryDocumentLookupText(document, "documentUrl");
    if (link.url.isEmpty())
        link.url = libraryDocumentLookupText(document, "url");
    co_return link;
}
