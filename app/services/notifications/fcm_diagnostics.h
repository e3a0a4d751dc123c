// The push-messaging checks of the notification diagnostics page: what this device knows about push
// delivery (nothing on the desktop, where push is not set up) and the two server calls.
//
//     const QJsonObject result = co_await FCMDiagnostics::verifyServerCredentials();
//     if (result["success"].toBool()) ... result["serverResponse"] ... else ... result["error"] ...
#pragma once

#include <QJsonObject>

#include <QCoroTask>

class FCMDiagnostics {
public:
    FCMDiagnostics() = delete;

    static constexpr const char* kVerifyCredentialsPath = "/push-notification/verify-credentials";
    static constexpr const char* kSendTestPath = "/push-notification/send-test";

    // {timestamp (local ISO-8601), platform "desktop", firebase "not_supported"}: no push token, no build mode.
    static QCoro::Task<QJsonObject> getTokenDiagnostics();
    // {success true, serverResponse, diagnostics} or {success false, error, diagnostics}; never fails.
    static QCoro::Task<QJsonObject> verifyServerCredentials();
    static QCoro::Task<QJsonObject> sendTestNotification();
};
