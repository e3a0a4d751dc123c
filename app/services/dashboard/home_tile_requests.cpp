#include "services/dashboard/home_tile_requests.h"

#include "services/http/api_http_client.h"
#include "services/http/http_failure.h"
#include "utils/url_helpers.h"

#include <QJsonObject>

#include <stdexcept>

QString HomeTileRequests::resyncPath(const QString& shapeId)
{
    return QStringLiteral("/dashboard/widgets/") + url::pathSegment(shapeId) + QStringLiteral("/resync");
}

QString HomeTileRequests::digestAudioPath(const QString& rowId)
{
    return QStringLiteral("/digest/") + url::pathSegment(rowId) + QStringLiteral("/audio");
}

QCoro::Task<> HomeTileRequests::resync(QString shapeId)
{
    HttpRequestOptions options;
    options.extras.suppressErrorToast = true;
    const HttpResponse answer = co_await ApiHttpClient::http().post(ApiHttpClient::url(resyncPath(shapeId)), HttpBody(), options);
    HttpFailure::throwIfFailed(answer);
}

QCoro::Task<QUrl> HomeTileRequests::digestAudioUrl(QString rowId)
{
    HttpRequestOptions options;
    options.extras.suppressErrorToast = true;
    const HttpResponse answer
        = co_await ApiHttpClient::http().post(ApiHttpClient::url(digestAudioPath(rowId)), HttpBody(), options);
    HttpFailure::throwIfFailed(answer);
    const QJsonValue address = answer.object().value(QStringLiteral("data")).toObject().value(QStringLiteral("audioUrl"));
    if (!address.isString() || address.toString().isEmpty())
        throw std::runtime_error("No audioUrl in response");
    QUrl url(address.toString());
    if (url.isRelative())
        url = QUrl(ApiHttpClient::url(QStringLiteral("/"))).resolved(url);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty())
        throw std::runtime_error("No audioUrl in response");
    co_return url;
}
