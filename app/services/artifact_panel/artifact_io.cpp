#include "services/artifact_panel/artifact_io.h"

#include "services/artifact_panel/artifact_io_internal.h"
#include "services/artifact_panel/artifact_model.h"
#include "services/http/api_http_client.h"
#include "services/http/http_client.h"
#include "toolkit/log_categories.h"
#include "utils/exception_text.h"
#include "utils/url_helpers.h"

#include <QJsonArray>
#include <QUrl>

namespace artifact_io {

QString documentPath(const QString& documentId, const QString& tail)
{
    return QStringLiteral("/documents/") + url::pathSegment(documentId) + tail;
}

HttpRequestOptions quietOptions(bool suppressErrorToast)
{
    HttpRequestOptions options;
    options.extras.suppressErrorToast = suppressErrorToast;
    return options;
}

QJsonValue dataOf(const HttpResponse& answer)
{
    return answer.object().value(QLatin1StringView("data"));
}

std::optional<QString> optionalText(const QJsonObject& object, QLatin1StringView key, const QString& what)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isString())
        throw ArtifactIOError(what + QStringLiteral(" has an unreadable ") + key + QLatin1Char('.'));
    return value.toString();
}

std::optional<QString> serverWords(const QJsonValue& body)
{
    if (!body.isObject())
        return std::nullopt;
    const QJsonObject object = body.toObject();
    for (const QLatin1StringView key : { QLatin1StringView("message"), QLatin1StringView("error") }) {
        const QJsonValue value = object.value(key);
        if (value.isString())
            return value.toString();
    }
    return std::nullopt;
}

void debugLine(const QString& line)
{
    qCDebug(lcDocuments).noquote() << line;
}

} // namespace artifact_io

using namespace artifact_io;

namespace {

bool isTimeout(HttpErrorKind kind)
{
    return kind == HttpErrorKind::ConnectionTimeout || kind == HttpErrorKind::SendTimeout
        || kind == HttpErrorKind::ReceiveTimeout;
}

int effectivePort(const QUrl& address)
{
    const QString scheme = address.scheme().toLower();
    const int fallback = scheme == QLatin1StringView("https") || scheme == QLatin1StringView("wss") ? 443 : 80;
    return address.port(fallback);
}

// The error body as text, when the server sent text.
std::optional<QString> textBodyOf(const HttpResponse& failed)
{
    const QByteArray type = failed.header("content-type").value_or(QByteArray()).toLower();
    if (!type.startsWith("text/"))
        return std::nullopt;
    return QString::fromUtf8(failed.body);
}

ArtifactFetchException fetchFailure(const QString& requested, const HttpResponse& failed)
{
    const QString host = QUrl(requested).host();
    const QString hostOrUrl = host.isEmpty() ? QStringLiteral("url") : host;
    const HttpFailure cause(failed);
    if (isTimeout(failed.error) && !failed.hasStatus()) {
        return ArtifactFetchException(QStringLiteral("Fetch timed out — the storage URL did not respond. URL host: ")
                                          + (host.isEmpty() ? QStringLiteral("unknown") : host),
                                      std::nullopt, cause);
    }
    if (!failed.hasStatus()) {
        const QString text = failed.errorText.isEmpty() ? QStringLiteral("unknown error") : failed.errorText;
        return ArtifactFetchException(QStringLiteral("Fetch failed (%1) for %2: %3").arg(toWire(failed.error), hostOrUrl, text),
                                      std::nullopt, cause);
    }
    QString message = QStringLiteral("Fetch failed (HTTP %1) for %2").arg(failed.status).arg(hostOrUrl);
    if (const std::optional<QString> text = textBodyOf(failed); text && !text->isEmpty())
        message += QStringLiteral(": ") + text->left(200);
    return ArtifactFetchException(message, failed.status, cause);
}

QString bindingPath(const QString& conversationId)
{
    return QStringLiteral("/conversations/") + url::pathSegment(conversationId) + QStringLiteral("/artifacts");
}

QCoro::Task<> postBinding(QString conversationId, BoundArtifact artifact)
{
    const HttpResponse answer = co_await ApiHttpClient::http().post(ApiHttpClient::url(bindingPath(conversationId)),
                                                                    artifact.toJson(), quietOptions(true));
    HttpFailure::throwIfFailed(answer);
}

} // namespace

bool ArtifactIO::isApiAddress(const QString& address)
{
    if (!HttpClient::isAbsoluteAddress(address))
        return true;
    const QUrl api(ApiHttpClient::baseUrlFor(MicroserviceHost::Api));
    const QUrl target(address);
    if (api.host().isEmpty() || !target.isValid())
        return false;
    return target.scheme().compare(api.scheme(), Qt::CaseInsensitive) == 0
        && target.host().compare(api.host(), Qt::CaseInsensitive) == 0 && effectivePort(target) == effectivePort(api);
}

QCoro::Task<QByteArray> ArtifactIO::fetchUrl(QString url, FetchOptions fetch)
{
    HttpRequestOptions options;
    options.extras.skipAuthInterceptor = fetch.skipAuth || !isApiAddress(url);
    options.extras.suppressErrorToast = fetch.suppressErrorToast;
    options.receiveTimeoutMs = kFetchReceiveTimeoutMs;
    options.sendTimeoutMs = kFetchSendTimeoutMs;
    const HttpResponse answer = co_await ApiHttpClient::http().get(ApiHttpClient::url(url), std::move(options));
    if (!answer.isSuccess())
        throw fetchFailure(url, answer);
    co_return answer.body;
}

bool ArtifactIO::isExpiredUrlError(const std::exception_ptr& error)
{
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const ArtifactFetchException& fetch) {
        const std::optional<int> status = fetch.statusCode();
        return status == 401 || status == 403 || status == 410;
    } catch (...) {
        const QString text = exceptionText(std::current_exception());
        return text.contains(QLatin1StringView("HTTP 410")) || text.contains(QLatin1StringView("HTTP 403"))
            || text.contains(QLatin1StringView("HTTP 401"));
    }
}

QCoro::Task<std::optional<QString>> ArtifactIO::refreshVendorLink(QString refreshUrl)
{
    const auto failed = [&](const QString& why) {
        debugLine(QStringLiteral("[ArtifactIO] refreshVendorLink(") + refreshUrl + QStringLiteral(") failed: ") + why);
    };
    // The refresh answers with the session's credentials attached, so it goes to the service alone.
    if (!isApiAddress(refreshUrl)) {
        failed(QStringLiteral("not an address of the service"));
        co_return std::nullopt;
    }
    const HttpResponse answer = co_await ApiHttpClient::http().get(ApiHttpClient::url(refreshUrl), quietOptions(true));
    if (!answer.isSuccess()) {
        failed(answer.failureText());
        co_return std::nullopt;
    }
    const QJsonValue fresh = dataOf(answer).toObject().value(QLatin1StringView("url"));
    if (fresh.isString() && !fresh.toString().isEmpty())
        co_return fresh.toString();
    co_return std::nullopt;
}

QCoro::Task<QList<QJsonObject>> ArtifactIO::fetchVersionRows(QString documentId, bool suppressErrorToast)
{
    const HttpResponse answer = co_await ApiHttpClient::http().get(
        ApiHttpClient::url(documentPath(documentId, QStringLiteral("/versions"))), quietOptions(suppressErrorToast));
    HttpFailure::throwIfFailed(answer);
    const QJsonValue data = dataOf(answer);
    if (!data.isArray())
        throw ArtifactIOError(QStringLiteral("Version list response missing data."));
    QList<QJsonObject> rows;
    for (const QJsonValue& row : data.toArray()) {
        if (row.isObject())
            rows.append(row.toObject());
    }
    co_return rows;
}

QCoro::Task<QList<BoundArtifact>> ArtifactIO::fetchVersions(QString documentId)
{
    try {
        const QList<QJsonObject> rows = co_await fetchVersionRows(documentId, true);
        QList<BoundArtifact> versions;
        for (const QJsonObject& row : rows) {
            QString why;
            const std::optional<BoundArtifact> version = BoundArtifact::fromJson(row, &why);
            if (!version)
                throw ArtifactIOError(QStringLiteral("unreadable version row: ") + why);
            versions.append(*version);
        }
        co_return versions;
    } catch (...) {
        debugLine(QStringLiteral("[ArtifactIO] fetchVersions(") + documentId + QStringLiteral(") failed: ")
                  + exceptionText(std::current_exception()));
    }
    co_return {};
}

QCoro::Task<> ArtifactIO::bindArtifact(QString conversationId, BoundArtifact artifact)
{
    try {
        co_await postBinding(std::move(conversationId), std::move(artifact));
    } catch (...) {
        debugLine(QStringLiteral("[ArtifactIO] bindArtifact failed (non-fatal): ") + exceptionText(std::current_exception()));
    }
}

QCoro::Task<> ArtifactIO::bindArtifactOrThrow(QString conversationId, BoundArtifact artifact)
{
    co_await postBinding(std::move(conversationId), std::move(artifact));
}

QCoro::Task<> ArtifactIO::unbindArtifact(QString conversationId, QString artifactId)
{
    const QString path = bindingPath(conversationId) + QLatin1Char('/') + url::pathSegment(artifactId);
    try {
        const HttpResponse answer = co_await ApiHttpClient::http().del(ApiHttpClient::url(path), {}, quietOptions(true));
        HttpFailure::throwIfFailed(answer);
    } catch (...) {
        debugLine(QStringLiteral("[ArtifactIO] unbindArtifact failed (non-fatal): ") + exceptionText(std::current_exception()));
    }
}

QCoro::Task<WriteLease> ArtifactIO::acquireWriteLease(QString documentId)
{
    const HttpResponse answer = co_await ApiHttpClient::http().post(
        ApiHttpClient::url(documentPath(documentId, QStringLiteral("/write-lease"))));
    if (!answer.isSuccess()) {
        if (answer.status == 409)
            throw WriteLeaseLockedException(serverMessage(answer).value_or(QStringLiteral("This document is being edited by someone else.")));
        throw HttpFailure(answer);
    }
    const QJsonObject data = dataOf(answer).toObject();
    const std::optional<QString> token = optionalText(data, QLatin1StringView("leaseToken"), QStringLiteral("Write-lease response"));
    if (!token)
        throw ArtifactIOError(QStringLiteral("Write-lease response missing leaseToken."));
    WriteLease lease;
    lease.leaseToken = *token;
    const QJsonValue expires = data.value(QLatin1StringView("expiresAt"));
    if (expires.isString())
        lease.expiresAt = BoundArtifact::parseTime(expires.toString());
    co_return lease;
}

QCoro::Task<> ArtifactIO::releaseWriteLease(QString documentId, QString leaseToken)
{
    HttpRequestOptions options;
    options.headers.append({ QByteArrayLiteral("X-Lease-Token"), leaseToken.toUtf8() });
    co_await ApiHttpClient::http().del(ApiHttpClient::url(documentPath(documentId, QStringLiteral("/write-lease"))), {},
                                       std::move(options));
}

std::optional<QString> ArtifactIO::serverMessage(const HttpResponse& failed)
{
    return serverWords(failed.data());
}
