#include "services/http/api_result.h"

#include "services/http/http_failure.h"
#include "services/service_state_error.h"

#include <QJsonObject>

QString toWire(ApiErrorKind kind)
{
    switch (kind) {
    case ApiErrorKind::Transport:
        return QStringLiteral("transport");
    case ApiErrorKind::HttpStatus:
        return QStringLiteral("httpStatus");
    case ApiErrorKind::Refused:
        return QStringLiteral("refused");
    case ApiErrorKind::Undecodable:
        return QStringLiteral("undecodable");
    case ApiErrorKind::Cancelled:
        return QStringLiteral("cancelled");
    }
    return QStringLiteral("transport");
}

ApiError ApiError::fromFailedResponse(const HttpResponse& failed)
{
    ApiError error;
    error.response = failed;
    if (failed.hasStatus()) {
        error.kind = ApiErrorKind::HttpStatus;
        error.httpStatus = failed.status;
        error.serverMessage = ApiEnvelope::message(failed.data());
    } else {
        error.kind = ApiErrorKind::Transport;
        error.transport = failed.error == HttpErrorKind::None ? HttpErrorKind::Unknown : failed.error;
        error.detail = failed.errorText;
    }
    return error;
}

ApiError ApiError::refused(int status, const QJsonValue& body)
{
    ApiError error;
    error.kind = ApiErrorKind::Refused;
    error.httpStatus = status;
    error.serverMessage = ApiEnvelope::message(body);
    error.detail = QStringLiteral("unexpected response");
    return error;
}

ApiError ApiError::undecodable(int status, QString why)
{
    ApiError error;
    error.kind = ApiErrorKind::Undecodable;
    error.httpStatus = status;
    error.detail = std::move(why);
    return error;
}

ApiError ApiError::cancelled()
{
    ApiError error;
    error.kind = ApiErrorKind::Cancelled;
    error.detail = QStringLiteral("cancelled by the user");
    return error;
}

QString ApiError::describe() const
{
    const QString words = serverMessage ? QStringLiteral(": ") + *serverMessage : QString();
    switch (kind) {
    case ApiErrorKind::Transport:
        return label(transport) + (detail.isEmpty() ? QString() : QStringLiteral(": ") + detail);
    case ApiErrorKind::HttpStatus:
        return QStringLiteral("HTTP ") + QString::number(httpStatus) + words;
    case ApiErrorKind::Refused:
        return QStringLiteral("refused") + (words.isEmpty() ? QStringLiteral(": ") + detail : words);
    case ApiErrorKind::Undecodable:
        return QStringLiteral("undecodable: ") + detail;
    case ApiErrorKind::Cancelled:
        return detail;
    }
    return detail;
}

void ApiError::raise(const QString& refusedText) const
{
    if ((kind == ApiErrorKind::Transport || kind == ApiErrorKind::HttpStatus) && response)
        throw HttpFailure(*response);
    if (kind == ApiErrorKind::Refused)
        throw ServiceStateError(refusedText.isEmpty() ? describe() : refusedText);
    throw ServiceStateError(detail.isEmpty() ? describe() : detail);
}

namespace ApiEnvelope {

bool isSuccess(const QJsonValue& body)
{
    return body.isObject() && body.toObject().value(QLatin1StringView("status")) == QJsonValue(QStringLiteral("success"));
}

std::optional<QJsonValue> successData(const QJsonValue& body)
{
    if (!isSuccess(body))
        return std::nullopt;
    return body.toObject().value(QLatin1StringView("data"));
}

std::optional<QString> message(const QJsonValue& body)
{
    if (!body.isObject())
        return std::nullopt;
    const QJsonObject object = body.toObject();
    const QJsonValue value = object.contains(QLatin1StringView("message")) ? object.value(QLatin1StringView("message"))
                                                                           : object.value(QLatin1StringView("error"));
    if (!value.isString())
        return std::nullopt;
    const QString trimmed = value.toString().trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

} // namespace ApiEnvelope
