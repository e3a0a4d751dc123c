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
{
}

void HttpFailure::throwIfFailed(const HttpResponse& response)
{
    if (!response.isSuccess())
        throw HttpFailure(response);
}
