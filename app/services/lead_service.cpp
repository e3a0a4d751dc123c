#include "services/lead_service.h"

#include "services/auth/auth_service.h"
#include "services/http/api_http_client.h"
#include "services/http/http_failure.h"
#include "toolkit/log_categories.h"
#include "utils/exception_text.h"

#include <QDebug>

#include <exception>

LeadService& LeadService::instance()
{
    static LeadService* service = new LeadService();
    return *service;
}

OrderedJsonObject LeadService::contactPayload(const QString& email, const QString& message, const QString& name,
                                              const QString& phone)
{
    OrderedJsonObject payload;
    payload.insert(QStringLiteral("email"), email.trimmed());
    const QString typedName = name.trimmed();
    if (!typedName.isEmpty()) {
        payload.insert(QStringLiteral("name"), typedName);
    } else if (const auto& user = AuthService::instance().currentUser();
               user && user->name && !user->name->trimmed().isEmpty()) {
        payload.insert(QStringLiteral("name"), *user->name);
    }
    if (!phone.trimmed().isEmpty())
        payload.insert(QStringLiteral("phone"), phone.trimmed());
    if (!message.trimmed().isEmpty())
        payload.insert(QStringLiteral("message"), message.trimmed());
    return payload;
}

QCoro::Task<> LeadService::submitContact(QString email, QString message, QString name, QString phone)
{
    co_await post(QString::fromLatin1(kContactKind), contactPayload(email, message, name, phone));
}

QCoro::Task<> LeadService::post(QString kind, OrderedJsonObject payload)
{
    OrderedJsonObject body;
    body.insert(QStringLiteral("kind"), kind);
    body.insert(QStringLiteral("payload"), payload);
    HttpRequestOptions options;
    options.headers.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")});
    const QString prefix = QStringLiteral("[LeadService] submit (") + kind + QStringLiteral(") ");
    HttpResponse answer;
    try {
        answer = co_await ApiHttpClient::http().post(ApiHttpClient::url(QStringLiteral("/lead/submit")), body, options);
    } catch (...) {
        qCDebug(lcService).noquote() << prefix + QStringLiteral("unexpected error: ") + exceptionText(std::current_exception());
        throw;
    }
    if (!answer.isSuccess()) {
        qCDebug(lcService).noquote() << prefix + QStringLiteral("failed: ") + answer.failureText();
        throw HttpFailure(answer);
    }
}
