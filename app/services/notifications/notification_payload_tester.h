// Sample notification payloads of every notification type, and their local display.
#pragma once

#include <QJsonObject>
#include <QString>

#include <QCoroTask>

#include <optional>
#include <vector>

enum class NotificationType;

class NotificationPayloadTester {
public:
    NotificationPayloadTester() = delete;

    // Every notification type in declaration order.
    static const std::vector<NotificationType>& allTypes();

    // {notification, data, apns, android}: what the push service would deliver for `type`.
    static QJsonObject generatePayload(const QString& body, const QString& title, NotificationType type);
    // The `type` a payload of that notification type carries in its data.
    static QString dataType(NotificationType type);

    // Builds the payload, prints it, and asks the local-notification facility to show it. Gives the
    // failure's text, or nothing once shown. Local notifications are never set up on the desktop, so
    // this always fails here.
    static QCoro::Task<std::optional<QString>> simulateNotification(QString body, QString title, NotificationType type);
};
