#include "services/http/http_failure.h"

namespace {

// "HTTP 403 on GET /teams/access/grants" or "connectionError on GET /x: <transport text>". The query is
// left out: it may hold what a user typed.
std::string httpFailureDescription(const HttpResponse& response)
{
    QString path = response.request.path;
    const qsizetype query = path.indexOf(QLatin1Char('?'));
    if (query >= 0)
        path.truncate(query);
    const QString on = QStringLiteral(" on ") + QString::fromLatin1(response.request.method) + QLatin1Char(' ') + path;
    QString text;
    if (response.hasStatus())
        text = QStringLiteral("HTTP ") + QString::number(response.status) + on;
    else
        text = toWire(response.error) + on
                + (response.errorText.isEmpty() ? QString() : QStringLiteral(": ") + response.errorText);
    return text.toStdString();
}

} // namespace

HttpFailure::HttpFailure(const HttpResponse& response)
    : std::runtime_error(httpFailureDescription(response))
    , status_(response.status)
    , body_(response.hasStatus() ? response.data() : QJsonValue(QJsonValue::Undefined))
    , kind_(response.error == HttpErrorKind::None ? HttpErrorKind::Unknown : response.error)
    , method_(response.request.method)
    , path_(response.request.path)
    , transportText_(response.errorText)
{
}

TransportErrorInfo HttpFailure::transportError() const
{
    TransportErrorInfo info;
    switch (kind_) {
    case HttpErrorKind::ConnectionTimeout:
        info.kind = TransportErrorKind::connectionTimeout;
        break;
    case HttpErrorKind::SendTimeout:
        info.kind = TransportErrorKind::sendTimeout;
        break;
    case HttpErrorKind::ReceiveTimeout:
        info.kind = TransportErrorKind::receiveTimeout;
        break;
    case HttpErrorKind::BadResponse:
        info.kind = TransportErrorKind::badResponse;
        break;
    case HttpErrorKind::Cancel:
        info.kind = TransportErrorKind::cancelled;
        break;
    case HttpErrorKind::ConnectionError:
        info.kind = TransportErrorKind::connectionError;
        break;
    case HttpErrorKind::BadCertificate:
        info.kind = TransportErrorKind::badCertificate;
        break;
    case HttpErrorKind::None:
    case HttpErrorKind::Unknown:
        info.kind = TransportErrorKind::unknown;
        break;
    }
    info.message = transportText_.isEmpty() ? QString::fromUtf8(what()) : transportText_;
    if (hasResponse())
        info.response = TransportErrorResponse {status_, body_};
    return info;
}

void HttpFailure::throwIfFailed(const HttpResponse& response)
{
    if (!response.isSuccess())
        throw HttpFailure(response);
}
