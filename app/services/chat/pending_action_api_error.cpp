#include "services/chat/pending_action_api_error.h"

#include "services/http/http_failure.h"

#include <QJsonObject>

PendingActionApiError::PendingActionApiError(QString text, std::optional<QString> outcomeWord, std::optional<int> httpStatus)
    : std::runtime_error(text.toStdString())
    , message(std::move(text))
    , outcome(std::move(outcomeWord))
    , status(httpStatus)
{
}

QString PendingActionApiError::toString() const
{
    const QString null = QStringLiteral("null");
    return QStringLiteral("PendingActionApiError(status=") + (status ? QString::number(*status) : null)
        + QStringLiteral(", outcome=") + outcome.value_or(null) + QStringLiteral(", message=") + message + QLatin1Char(')');
}

PendingActionApiError PendingActionApiError::fromHttpError(const HttpFailure& failure, const QString& fallback)
{
    const std::optional<int> status = failure.hasResponse() ? std::optional<int>(failure.status()) : std::nullopt;
    if (!failure.hasResponse() || !failure.body().isObject())
        return PendingActionApiError(fallback, std::nullopt, status);
    const QJsonObject body = failure.body().toObject();
    const QJsonValue operatorMessage = body.value(QStringLiteral("operatorMessage"));
    const QJsonValue candidate = operatorMessage.isString() && !operatorMessage.toString().trimmed().isEmpty()
        ? QJsonValue(operatorMessage.toString().trimmed())
        : body.value(QStringLiteral("message"));
    const QString message = candidate.isString() && !candidate.toString().isEmpty() ? candidate.toString() : fallback;
    const QJsonValue outcome = body.value(QStringLiteral("outcome"));
    return PendingActionApiError(message, outcome.isString() ? std::optional<QString>(outcome.toString()) : std::nullopt, status);
}

PendingActionApiError PendingActionApiError::fromHttpError(const std::exception_ptr& failure, const QString& fallback)
{
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const HttpFailure& http) {
        return fromHttpError(http, fallback);
    } catch (...) {
        // Not a failure of the HTTP client: only the fallback wording.
    }
    return PendingActionApiError(fallback);
}
