// Turns the data of a notification into a location of the application and goes there; marks
// notifications read on the server; keeps the history of failed notifications for the diagnostics page.
//
//     auto& notifications = NotificationService::instance();
//     notifications.setGlobalRouter(router);                          // the root view, at every build
//     if (notifications.routeForNotification(row)) ...                // does the row open anything?
//     notifications.navigateToNotification(row);                      // a tapped row of the list
//     co_await notifications.markNotificationAsRead(id);
//     co_await notifications.markAllAsRead({{"groups", "alerts"}});
//
// Push delivery is not set up on the desktop: the initialisation steps only print that they are skipped
// and the device-registration hooks complete at once.
#pragma once

#include "utils/url_helpers.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <optional>

class Router;
enum class NotificationType;

// A notification's data: text keys and JSON values.
using NotificationPayload = QJsonObject;

class NotificationService {
public:
    static constexpr const char* kFailedNotificationsKey = "failed_notifications";

    static NotificationService& instance();

    QCoro::Task<> initCritical();
    QCoro::Task<> init();
    QCoro::Task<> registerDevice();
    QCoro::Task<> unregisterDevice();

    // Stores the router; a tap held until now is replayed after the next frame.
    void setGlobalRouter(Router* router);
    Router* globalRouter() const { return router_; }

    // A tapped row of the in-app list (a route is pushed so that back returns to the list).
    void navigateToNotification(const NotificationPayload& payload);
    // The location a payload leads to, or nothing.
    std::optional<QString> routeForNotification(const NotificationPayload& payload) const;
    // The payload's notification type (`notificationType`, else `type`; ACCOUNT without either).
    static NotificationType typeOf(const NotificationPayload& payload);

    // Never fail: failures are logged and swallowed. Nothing happens while nobody is signed in.
    QCoro::Task<> markNotificationAsRead(QString notificationId);
    QCoro::Task<> markAllAsRead(QueryItems query);

    QCoro::Task<QList<QJsonObject>> getFailedNotifications();
    QCoro::Task<> clearFailedNotifications();

    bool hasHeldTap() const { return heldTap_.has_value(); }
    // Back to a fresh process (tests).
    void resetForTest();

private:
    NotificationService() = default;

    void navigateBasedOnNotification(const NotificationPayload& payload, bool fromInApp);
    void navigateToNotificationsPage();
    static std::optional<QString> routeFromPayload(const NotificationPayload& payload);
    static std::optional<QString> routineRoute(const NotificationPayload& payload);
    // Lines with a marker of trouble or navigation are info (kept in the file log), the rest debug.
    static void logNotification(const QString& text);

    QPointer<Router> router_;
    std::optional<NotificationPayload> heldTap_;
};
