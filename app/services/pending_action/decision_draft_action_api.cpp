#include "services/pending_action/decision_draft_action_api.h"

#include "services/http/api_http_client.h"
#include "toolkit/log_categories.h"
#include "utils/url_helpers.h"

std::optional<QString> DecisionDraftActionApi::sourceThreadPath(const QString& pendingActionId)
{
    if (!url::isPlainId(pendingActionId))
        return std::nullopt;
    return QStringLiteral("/pending-actions/") + url::pathSegment(pendingActionId) + QStringLiteral("/source-thread");
}

QCoro::Task<SourceThreadAnswer> DecisionDraftActionApi::sourceThread(QString pendingActionId)
{
    SourceThreadAnswer answer;
    const std::optional<QString> path = sourceThreadPath(pendingActionId);
    if (!path) {
        qCWarning(lcHitl).noquote() << QStringLiteral("[SourceThread] Not reading the thread of an unusable id");
        answer.error = DecisionApproveError { QString::fromUtf16(kLoadFailure) };
        co_return answer;
    }
    const HttpResponse response = co_await ApiHttpClient::http().get(ApiHttpClient::url(*path));
    if (!response.isSuccess()) {
        qCInfo(lcHitl).noquote() << QStringLiteral("[SourceThread] Read failed: ") + response.failureText();
        const QJsonValue message = response.object().value(QLatin1String("message"));
        const QString text = message.isString() ? message.toString().trimmed() : QString();
        answer.error = DecisionApproveError { text.isEmpty() ? QString::fromUtf16(kLoadFailure) : text };
        co_return answer;
    }
    const QJsonObject body = response.object();
    const QJsonValue data = body.value(QLatin1String("data"));
    if (body.value(QLatin1String("status")).toString() == QLatin1String("success") && data.isObject())
        answer.thread = SourceThread::fromJson(data.toObject());
    else
        answer.thread = SourceThread::unreachable();
    co_return answer;
}
