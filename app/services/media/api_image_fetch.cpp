#include "services/media/api_image_fetch.h"

#include "services/http/api_http_client.h"
#include "services/http/http_client.h"
#include "toolkit/image_loader.h"

namespace {

constexpr qint64 kApiImageFetchMaxBytes = 1024LL * 1024 * 1024;

QString apiImageFetchHost(const QUrl& url) { return url.host().isEmpty() ? url.toString() : url.host(); }

QCoro::Task<QByteArray> apiImageFetchBytes(QUrl url)
{
    HttpRequestOptions options;
    options.extras.suppressErrorToast = true;
    options.sendTimeoutMs = 15000;
    options.receiveTimeoutMs = 30000;
    // Pictures and the media viewer's saves (videos too) may be larger than an API answer.
    options.maxResponseBytes = kApiImageFetchMaxBytes;
    const HttpResponse answer = co_await ApiHttpClient::http().get(url.toString(QUrl::FullyEncoded), options);
    const QString host = apiImageFetchHost(url);
    if (!answer.isSuccess()) {
        if (answer.error == HttpErrorKind::ConnectionTimeout || answer.error == HttpErrorKind::SendTimeout
            || answer.error == HttpErrorKind::ReceiveTimeout)
            throw ImageFetchError(QStringLiteral("Fetch timed out — the storage URL did not respond. URL host: %1").arg(host).toStdString());
        if (answer.hasStatus())
            throw ImageFetchError(QStringLiteral("Fetch failed (HTTP %1) for %2: %3")
                                      .arg(answer.status)
                                      .arg(host, QString::fromUtf8(answer.body.left(200)))
                                      .toStdString());
        throw ImageFetchError(QStringLiteral("Fetch failed (%1) for %2: %3").arg(toWire(answer.error), host, answer.errorText).toStdString());
    }
    if (answer.body.isEmpty())
        throw ImageFetchError(QStringLiteral("Fetch returned no body for %1").arg(host).toStdString());
    co_return answer.body;
}

} // namespace

void ApiImageFetch::install() { ImageLoader::setFetcher(&apiImageFetchBytes); }
