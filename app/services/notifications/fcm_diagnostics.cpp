#include "services/notifications/fcm_diagnostics.h"

#include "services/http/api_http_client.h"
#include "services/http/http_client.h"

#include <QDateTime>
#include <QJsonValue>

#include <QCoroTimer>

#include <chrono>
#include <exception>

// Result maps are built in plain functions: g++ 12 mishandles initializer lists in coroutine bodies.
namespace {

QJsonObject fcmDiagnosticsMap()
{
    QJsonObject map;
    map.insert(QStringLiteral("timestamp"), QDateTime::currentDateTime().toString(Qt::ISODateWithMs));
    map.insert(QStringLiteral("platform"), QStringLiteral("desktop"));
    map.insert(QStringLiteral("firebase"), QStringLiteral("not_supported"));
    return map;
}

QJsonObject fcmSuccess(const HttpResponse& response, const QJsonObject& diagnostics)
{
    QJsonObject result;
    result.insert(QStringLiteral("success"), true);
    const QJsonValue data = response.data();
    result.insert(QStringLiteral("serverResponse"), data.isUndefined() ? QJsonValue() : data);
    result.insert(QStringLiteral("diagnostics"), diagnostics);
    return result;
}

QJsonObject fcmFailure(const QString& error)
{
    QJsonObject result;
    result.insert(QStringLiteral("success"), false);
    result.insert(QStringLiteral("error"), error);
    result.insert(QStringLiteral("diagnostics"), fcmDiagnosticsMap());
    return result;
}

QJsonObject fcmSendTestBody(const QJsonObject& diagnostics)
{
    const auto orNull = [](const QJsonValue& value) { return value.isUndefined() ? QJsonValue() : value; };
    QJsonObject body;
    body.insert(QStringLiteral("deviceToken"), orNull(diagnostics.value(QStringLiteral("fcmToken"))));
    body.insert(QStringLiteral("platform"), QStringLiteral("ANDROID"));
    body.insert(QStringLiteral("environment"), orNull(diagnostics.value(QStringLiteral("apnsEnvironment"))));
    return body;
}

QString fcmFailureText(const HttpResponse& response)
{
    if (response.hasStatus()) {
        QString text = QStringLiteral("HTTP %1").arg(response.status);
        const QString message = response.object().value(QStringLiteral("message")).toString();
        if (!message.isEmpty())
            text += QStringLiteral(": ") + message;
        return text;
    }
    return label(response.error) + (response.errorText.isEmpty() ? QString() : QStringLiteral(": ") + response.errorText);
}

QCoro::Task<QJsonObject> fcmPost(QString path, QJsonObject body, QJsonObject diagnostics)
{
    QString error;
    try {
        HttpResponse response = co_await ApiHttpClient::http().post(ApiHttpClient::url(path), HttpBody(body));
        if (response.isSuccess()) {
            QJsonObject result = fcmSuccess(response, diagnostics);
            co_return result;
        }
        error = fcmFailureText(response);
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    } catch (...) {
        error = QStringLiteral("unknown error");
    }
    QJsonObject result = fcmFailure(error);
    co_return result;
}

} // namespace

QCoro::Task<QJsonObject> FCMDiagnostics::getTokenDiagnostics()
{
    // Answers on a later turn of the event loop, like any other look-up of the push state.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    QJsonObject map = fcmDiagnosticsMap();
    co_return map;
}

QCoro::Task<QJsonObject> FCMDiagnostics::verifyServerCredentials()
{
    const QJsonObject diagnostics = co_await getTokenDiagnostics();
    QJsonObject result = co_await fcmPost(QString::fromLatin1(kVerifyCredentialsPath), diagnostics, diagnostics);
    co_return result;
}

QCoro::Task<QJsonObject> FCMDiagnostics::sendTestNotification()
{
    const QJsonObject diagnostics = co_await getTokenDiagnostics();
    QJsonObject result = co_await fcmPost(QString::fromLatin1(kSendTestPath), fcmSendTestBody(diagnostics), diagnostics);
    co_return result;
}
