#include "services/auth/auth_outcome.h"

#include "services/http/api_result.h"
#include "services/http/http_failure.h"

AuthOutcome AuthOutcome::succeeded(QJsonObject data)
{
    AuthOutcome outcome;
    outcome.success = true;
    outcome.statusCode = 200;
    outcome.data = std::move(data);
    return outcome;
}

AuthOutcome AuthOutcome::unreachable()
{
    AuthOutcome outcome;
    outcome.networkError = true;
    return outcome;
}

AuthOutcome AuthOutcome::fromHttpException(const HttpFailure& failure)
{
    if (!failure.hasResponse())
        return unreachable();
    AuthOutcome outcome;
    outcome.statusCode = failure.status();
    outcome.message = extractMessage(failure.body());
    return outcome;
}

AuthOutcome AuthOutcome::fromResponse(const HttpResponse& failed)
{
    return fromHttpException(HttpFailure(failed));
}

std::optional<QString> AuthOutcome::extractMessage(const QJsonValue& body)
{
    return ApiEnvelope::message(body);
}

TokenStoreError::TokenStoreError(const QString& error)
    : std::runtime_error(("TokenStoreError: " + error).toStdString())
{
}
