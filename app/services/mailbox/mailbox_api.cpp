#include "services/mailbox/mailbox_api.h"

#include "services/http/api_http_client.h"
#include "services/http/http_failure.h"
#include "services/service_state_error.h"
#include "utils/url_helpers.h"

#include <QJsonObject>

QCoro::Task<SendingMailboxDecision> MailboxApi::sendingMailbox(QString pendingActionId)
{
    HttpRequestOptions options;
    options.extras.suppressErrorToast = true;
    const QString path = QStringLiteral("/pending-actions/") + url::pathSegment(pendingActionId) + QStringLiteral("/sending-mailbox");
    const HttpResponse response = co_await ApiHttpClient::http().get(ApiHttpClient::url(path), std::move(options));
    HttpFailure::throwIfFailed(response);
    const QJsonValue body = response.data();
    const QJsonValue data = body.isObject() ? body.toObject().value(QStringLiteral("data")) : QJsonValue();
    if (!data.isObject())
        throw ServiceStateError(QStringLiteral("sending-mailbox: no decision in the body"));
    QString why;
    std::optional<SendingMailboxDecision> decision = SendingMailboxDecision::fromJson(data.toObject(), &why);
    if (!decision)
        throw ServiceStateError(why);
    co_return std::move(*decision);
}
