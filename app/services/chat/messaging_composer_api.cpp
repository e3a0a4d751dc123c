#include "services/chat/messaging_composer_api.h"

#include "services/http/api_http_client.h"
#include "services/http/http_failure.h"
#include "services/service_state_error.h"
#include "toolkit/log_categories.h"
#include "utils/json_writer.h"
#include "utils/url_helpers.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QString messagingComposerBodyText(const QJsonValue& body)
{
    if (body.isObject())
        return QString::fromUtf8(QJsonDocument(body.toObject()).toJson(QJsonDocument::Compact));
    if (body.isArray())
        return QString::fromUtf8(QJsonDocument(body.toArray()).toJson(QJsonDocument::Compact));
    return body.toVariant().toString();
}

void messagingComposerRequireId(const QString& id, const char* what)
{
    if (id.isEmpty())
        throw ServiceStateError(QStringLiteral("MessagingComposerApi: the %1 is empty").arg(QLatin1String(what)));
}

// A failed answer: the cold-start refusal becomes its own error, anything else goes on as it is.
void messagingComposerThrowIfFailed(const HttpResponse& response)
{
    if (response.isSuccess())
        return;
    const QJsonValue body = response.data();
    if (body.isObject() && body.toObject().value(QStringLiteral("code")) == QJsonValue(QStringLiteral("cold_start_no_seed"))) {
        const QJsonValue message = body.toObject().value(QStringLiteral("message"));
        const std::optional<QString> text = message.isString() && !message.toString().isEmpty()
            ? std::optional<QString>(message.toString())
            : std::nullopt;
        qCDebug(lcChat).noquote() << QStringLiteral("[MessagingComposerApi] cold_start_no_seed: ") + text.value_or(QString());
        throw ColdStartNoSeedError(text);
    }
    HttpFailure::throwIfFailed(response);
}

HttpRequestOptions messagingComposerOptions()
{
    HttpRequestOptions options;
    options.extras.suppressErrorToast = true;
    return options;
}

} // namespace

ColdStartNoSeedError::ColdStartNoSeedError(std::optional<QString> message)
    : std::runtime_error(message ? message->toStdString() : std::string("cold_start_no_seed: no thread context and no guidance"))
    , message_(std::move(message))
{
}

QString ColdStartNoSeedError::toString() const
{
    return message_ ? *message_ : QStringLiteral("cold_start_no_seed: no thread context and no guidance");
}

PendingActionSnapshot MessagingComposerApi::readAnswer(const QJsonValue& body)
{
    if (!body.isObject())
        throw ServiceStateError(QStringLiteral("Composer endpoint returned non-object body"));
    const QJsonObject object = body.toObject();
    if (object.value(QStringLiteral("status")) == QJsonValue(QStringLiteral("success")) && object.value(QStringLiteral("data")).isObject())
        return PendingActionSnapshot::fromJson(object.value(QStringLiteral("data")).toObject());
    throw ServiceStateError(QStringLiteral("Composer endpoint returned an unexpected body shape: ") + messagingComposerBodyText(body));
}

QCoro::Task<PendingActionSnapshot> MessagingComposerApi::draftForThread(QString threadId, QString platform,
                                                                        QString platformAccountId, QString guidance)
{
    messagingComposerRequireId(threadId, "thread id");
    OrderedJsonObject body;
    body.insert(QStringLiteral("platform"), platform);
    if (!guidance.trimmed().isEmpty())
        body.insert(QStringLiteral("guidance"), guidance.trimmed());
    if (!platformAccountId.trimmed().isEmpty())
        body.insert(QStringLiteral("platformAccountId"), platformAccountId.trimmed());
    const QString path = QStringLiteral("/pending-actions/threads/") + url::pathSegment(threadId) + QStringLiteral("/draft");
    const HttpResponse response = co_await ApiHttpClient::http().post(ApiHttpClient::url(path), body, messagingComposerOptions());
    messagingComposerThrowIfFailed(response);
    co_return readAnswer(response.data());
}

QCoro::Task<PendingActionSnapshot> MessagingComposerApi::regenerateDraft(QString pendingActionId, QString guidance)
{
    messagingComposerRequireId(pendingActionId, "pending action id");
    OrderedJsonObject body;
    if (!guidance.trimmed().isEmpty())
        body.insert(QStringLiteral("guidance"), guidance.trimmed());
    const QString path = QStringLiteral("/pending-actions/") + url::pathSegment(pendingActionId) + QStringLiteral("/regenerate-draft");
    const HttpResponse response = co_await ApiHttpClient::http().post(ApiHttpClient::url(path), body, messagingComposerOptions());
    messagingComposerThrowIfFailed(response);
    co_return readAnswer(response.data());
}
