#include "services/notifications/fcm_diagnostics.h"

#include "services/http/api_http_client.h"
#include "services/http/http_client.h"

#include <QDateTime>
#include <QJsonValue>

#include <exception>

namespace {

QJsonObject fcmDiagnosticsMap()
{
    return QJsonObject {
        {QStringLiteral("timestamp"), QDateTime::currentDateTime().toString(Qt::ISODateWithMs)},
        {QStringLiteral("platform"), QStringLiteral("desktop")},
        {QStringLiteral("firebase"), QStringLiteral("not_supported")},
    };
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

QCoro::Task<QJsonObject> fcmPost(QString path, QJsonObject body)
{
    const QJsonObject diagnostics = fcmDiagnosticsMap();
    QString error;
    try {
        HttpResponse response = co_await ApiHttpClient::http().post(ApiHttpClient::url(path), body);
        if (response.isSuccess()) {
            co_return QJsonObject {
                {QStringLiteral("success"), true},
                {QStringLiteral("serverResponse"), response.data().isUndefined() ? QJsonValue() : response.data()},
                {QStringLiteral("diagnostics"), diagnostics},
            };
        }
        error = fcmFailureText(response);
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    } catch (...) {
        error = QStringLiteral("unknown error");
    }
    co_return QJsonObject {
        {QStringLiteral("success"), false},
        {QStringLiteral("error"), error},
        {QStringLiteral("diagnostics"), fcmDiagnosticsMap()},
    };
}

} // namespace

QCoro::Task<QJsonObject> FCMDiagnostics::getTokenDiagnostics()
{
    co_return fcmDiagnosticsMap();
}

QCoro::Task<QJsonObject> FCMDiagnostics::verifyServerCredentials()
{
    const QJsonObject diagnostics = co_await getTokenDiagnostics();
    QJsonObject result = co_await fcmPost(QString::fromLatin1(kVerifyCredentialsPath), diagnostics);
    co_return result;
}

QCoro::Task<QJsonObject> FCMDiagnostics::sendTestNotification()
{
    const QJsonObject diagnostics = co_await getTokenDiagnostics();
    const QJsonObject body {
        {QStringLiteral("deviceToken"), diagnostics.value(QStringLiteral("fcmToken")).isUndefined() ? QJsonValue() : diagnostics.value(QStringLiteral("fcmToken"))},
        {QStringLiteral("platform"), QStringLiteral("ANDROID")},
        {QStringLiteral("environment"), diagnostics.value(QStringLiteral("apnsEnvironment")).isUndefined() ? QJsonValue() : diagnostics.value(QStringLiteral("apnsEnvironment"))},
    };
    QJsonObject result = co_await fcmPost(QString::fromLatin1(kSendTestPath), body);
    co_return result;
}
