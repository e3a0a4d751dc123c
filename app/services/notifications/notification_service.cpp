#include "utils/exception_text.h"
#include "services/notifications/notification_service.h"

#include "models/wire_enums.h"
#include "services/auth/auth_service.h"
#include "services/http/api_http_client.h"
#include "services/http/http_client.h"
#include "toolkit/frame_scheduler.h"
#include "toolkit/log_categories.h"
#include "toolkit/preferences.h"
#include "toolkit/router.h"
#include "utils/json_writer.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

#include <any>
#include <exception>
#include <stdexcept>

namespace {

// The text form of a JSON value: strings as they are, numbers and booleans as written in JSON, lists
// and objects as compact JSON; nothing for null or a missing value.
std::optional<QString> notifTextForm(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return std::nullopt;
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double:
        return QString::fromUtf8(OrderedJsonArray {value}.toJson().chopped(1).mid(1));
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    }
    return std::nullopt;
}

// A key's text value: present, not null, and not empty.
std::optional<QString> notifText(const NotificationPayload& payload, const char* key)
{
    std::optional<QString> text = notifTextForm(payload.value(QLatin1String(key)));
    if (text && text->isEmpty())
        return std::nullopt;
    return text;
}

bool notifPresent(const NotificationPayload& payload, const char* key)
{
    const QJsonValue value = payload.value(QLatin1String(key));
    return !value.isNull() && !value.isUndefined();
}

bool notifHasPendingActions(const NotificationPayload& payload)
{
    const QJsonValue ids = payload.value(QStringLiteral("pendingActionIds"));
    if (ids.isArray())
        return !ids.toArray().isEmpty();
    const std::optional<QString> text = notifTextForm(ids);
    return text && !text->isEmpty() && *text != QLatin1String("[]");
}

std::optional<QString> notifConversationRoute(const NotificationPayload& payload)
{
    if (const auto id = notifText(payload, "conversationId"))
        return QStringLiteral("/conversation/") + *id + QStringLiteral("?from=notifications");
    return std::nullopt;
}

QString notifQueryValue(const QString& text)
{
    return url::queryComponent(text, QueryEncoding::Form);
}

// A new conversation from the spreadsheet connector about a proposed sheet change.
QString notifSheetProposalLink(const NotificationPayload& payload, const QString& proposalId)
{
    const QString label = notifText(payload, "name").value_or(notifText(payload, "title").value_or(QStringLiteral("the sheet")));
    const QString prompt = notifTextForm(payload.value(QStringLiteral("kind"))) == QStringLiteral("new_tab")
        ? QStringLiteral("Help me place ") + label + QStringLiteral(". Show me what you found so I can say what it holds.")
        : QStringLiteral("The columns changed in ") + label + QStringLiteral(". Show me what to answer.");
    return QStringLiteral("/conversation/new?from=") + notifQueryValue(QStringLiteral("spreadsheet")) + QStringLiteral("&query=")
        + notifQueryValue(prompt) + QStringLiteral("&ref=") + notifQueryValue(QStringLiteral("sheet_proposal:") + proposalId)
        + QStringLiteral("&refLabel=") + notifQueryValue(label);
}

QString notifJsonText(const QJsonObject& object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QString notifResponseData(const HttpResponse& response)
{
    const QJsonValue data = response.data();
    if (data.isObject())
        return notifJsonText(data.toObject());
    if (data.isArray())
        return QString::fromUtf8(QJsonDocument(data.toArray()).toJson(QJsonDocument::Compact));
    return notifTextForm(data).value_or(QStringLiteral("null"));
}

} // namespace

NotificationService& NotificationService::instance()
{
    static NotificationService* service = new NotificationService();
    return *service;
}

QCoro::Task<> NotificationService::initCritical()
{
    qCDebug(lcNotify).noquote() << QStringLiteral("[NOTIFICATION] \u23ed\ufe0f initCritical skipped (desktop platform)");
    co_return;
}

QCoro::Task<> NotificationService::init()
{
    qCDebug(lcNotify).noquote() << QStringLiteral("[NOTIFICATION] \u23ed\ufe0f init skipped (desktop platform)");
    co_return;
}

QCoro::Task<> NotificationService::registerDevice()
{
    co_return;
}

QCoro::Task<> NotificationService::unregisterDevice()
{
    co_return;
}

void NotificationService::setGlobalRouter(Router* router)
{
    router_ = router;
    if (!heldTap_ || !router)
        return;
    const NotificationPayload held = *std::exchange(heldTap_, std::nullopt);
    FrameScheduler::afterFrame(router, [this, held] {
        logNotification(QStringLiteral("[NOTIFICATION] \U0001F9ED Replaying tap that arrived before the router"));
        navigateBasedOnNotification(held, false);
    });
}

void NotificationService::navigateToNotification(const NotificationPayload& payload)
{
    navigateBasedOnNotification(payload, true);
}

NotificationType NotificationService::typeOf(const NotificationPayload& payload)
{
    QJsonValue raw = payload.value(QStringLiteral("notificationType"));
    if (raw.isNull() || raw.isUndefined())
        raw = payload.value(QStringLiteral("type"));
    return notificationTypeFromString(notifTextForm(raw));
}

std::optional<QString> NotificationService::routeForNotification(const NotificationPayload& payload) const
{
    if (auto route = routeFromPayload(payload))
        return route;
    return routineRoute(payload);
}

std::optional<QString> NotificationService::routineRoute(const NotificationPayload& payload)
{
    const std::optional<QString> id = notifText(payload, "routineId");
    if (!id || id->trimmed().isEmpty())
        return std::nullopt;
    return QStringLiteral("/routines?open=") + notifQueryValue(id->trimmed());
}

std::optional<QString> NotificationService::routeFromPayload(const NotificationPayload& payload)
{
    using T = NotificationType;
    const T type = typeOf(payload);
    const QJsonValue sheetProposal = payload.value(QStringLiteral("sheetProposalId"));

    if (const auto target = notifText(payload, "target"); target && !sheetProposal.isString())
        return *target == QLatin1String("/notifications") ? std::nullopt : std::optional<QString>(*target);
    if (type == T::CONTENT_PROPOSAL_READY) {
        if (const auto connection = notifText(payload, "connectionId"))
            return QStringLiteral("/settings/accounts/review/") + *connection;
    }
    if (const auto pending = notifText(payload, "pendingActionId"))
        return QStringLiteral("/pending-action/") + *pending;

    const std::optional<QString> conversation = notifConversationRoute(payload);
    switch (type) {
    case T::NEW_TWEET:
    case T::NEW_NEWS:
    case T::NEW_REEL:
    case T::NEW_YOUTUBE_VIDEO:
    case T::NEW_FACEBOOK_POST:
    case T::NEW_INSTAGRAM_POST:
    case T::NEW_REDDIT_POST:
    case T::NEW_LINKEDIN_POST:
        if (const auto record = notifText(payload, "contentRecordId"))
            return QStringLiteral("/updates/") + *record;
        return conversation ? conversation : QStringLiteral("/news-alerts");
    case T::CONTENT_READY:
        if (const auto digest = notifText(payload, "digestId"))
            return QStringLiteral("/digest/") + *digest;
        return QStringLiteral("/digest/latest");
    case T::RESPONSE_SUGGESTION:
    case T::NEW_CONVERSATION:
        return conversation ? conversation : QStringLiteral("/chat");
    case T::ONBOARDING:
        return QStringLiteral("/onboarding");
    case T::ACCOUNT:
        if (notifPresent(payload, "newVendorLocationCount")) {
            if (const auto connection = notifText(payload, "connectionId"))
                return QStringLiteral("/vendor-locations/") + *connection;
        }
        if (notifTextForm(payload.value(QStringLiteral("kind"))) == QStringLiteral("account_export_ready"))
            return QStringLiteral("/delete-account");
        return conversation;
    case T::PENDING_APPROVAL:
    case T::MANDATE_HITL_PROMPT:
        if (notifHasPendingActions(payload))
            return QStringLiteral("/approvals");
        return conversation;
    case T::CONTENT_PROPOSAL_READY:
        return conversation;
    case T::CONTACT_SPECIAL_DAY:
        return conversation ? conversation : QStringLiteral("/contacts");
    case T::BROADCAST_COMPLETE: {
        const auto saga = notifText(payload, "sagaId");
        if (!saga)
            return QStringLiteral("/broadcast/activity");
        if (const auto id = notifText(payload, "conversationId"))
            return QStringLiteral("/broadcast/saga/") + *saga + QStringLiteral("?conversationId=") + *id;
        return QStringLiteral("/broadcast/saga/") + *saga;
    }
    case T::ENGAGEMENT_ALERT: {
        if (notifHasPendingActions(payload)) {
            if (const auto node = notifText(payload, "node"))
                return QStringLiteral("/approvals?node=") + *node;
            return QStringLiteral("/approvals");
        }
        if (notifTextForm(payload.value(QStringLiteral("source"))) == QStringLiteral("comments"))
            return QStringLiteral("/notifications/comment");
        const auto platform = notifText(payload, "platform");
        const auto user = notifText(payload, "platformUserId");
        if (platform && user) {
            QString route = QStringLiteral("/your-activity/") + *platform + QLatin1Char('/') + *user;
            if (const auto post = notifText(payload, "postId"))
                route += QStringLiteral("?post=") + *post;
            return route;
        }
        return QStringLiteral("/your-activity");
    }
    case T::INCOMING_DM:
        return QStringLiteral("/messaging");
    case T::GMAIL_ALERT:
    case T::OUTLOOK_MAIL_ALERT:
        if (const auto message = notifText(payload, "emailMessageId"))
            return QStringLiteral("/emails/") + url::queryComponent(*message, QueryEncoding::Plain);
        return conversation;
    case T::CONNECTED_SYSTEM_ALERT:
    case T::GOAL_ALERT:
    case T::BETTING_ODDS_ALERT:
        if (sheetProposal.isString() && !sheetProposal.toString().isEmpty())
            return notifSheetProposalLink(payload, sheetProposal.toString());
        if (notifHasPendingActions(payload))
            return QStringLiteral("/approvals");
        return conversation;
    }
    return conversation;
}

void NotificationService::navigateBasedOnNotification(const NotificationPayload& payload, bool fromInApp)
{
    try {
        logNotification(QStringLiteral("[NOTIFICATION] \U0001F9ED Starting navigation based on notification data..."));
        logNotification(QStringLiteral("[NOTIFICATION] \U0001F4CB Navigation data: ") + notifJsonText(payload));
        if (!router_) {
            logNotification(QStringLiteral("[NOTIFICATION] \U0001F9ED Router not set yet \u2014 holding the tap"));
            heldTap_ = payload;
            return;
        }
        const NotificationType type = typeOf(payload);
        const std::optional<QString> route = routeForNotification(payload);
        logNotification(QStringLiteral("[NOTIFICATION] \U0001F3AF type=NotificationType.") + toWire(type)
                        + QStringLiteral(" route=") + route.value_or(QStringLiteral("null")));
        if (!route) {
            navigateToNotificationsPage();
        } else if (*route == QLatin1String("/notifications/comment")) {
            QCoro::Task<QVariant> pushed = router_->push(*route, std::any(NotificationPayload(payload)));
            Q_UNUSED(pushed);
        } else if (fromInApp) {
            QCoro::Task<QVariant> pushed = router_->push(*route);
            Q_UNUSED(pushed);
        } else {
            router_->go(*route);
        }
        logNotification(QStringLiteral("[NOTIFICATION] \u2705 Navigation handling completed"));
    } catch (...) {
        logNotification(QStringLiteral("[NOTIFICATION] \u274c Error handling notification navigation: ")
                        + exceptionText(std::current_exception()));
    }
}

void NotificationService::navigateToNotificationsPage()
{
    logNotification(QStringLiteral("[NOTIFICATION] \U0001F504 Navigating to notifications page..."));
    router_->go(QStringLiteral("/notifications"));
    logNotification(QStringLiteral("[NOTIFICATION] \u2705 Successfully navigated to notifications page"));
}

void NotificationService::logNotification(const QString& text)
{
    static const QStringList markers {
        QStringLiteral("\u274c"), QStringLiteral("Error"), QStringLiteral("Failed"), QStringLiteral("Cannot navigate"),
        QStringLiteral("Navigating"), QStringLiteral("\U0001F9ED"), QStringLiteral("\U0001F3F7\uFE0F"), QStringLiteral("\U0001F194"),
    };
    for (const QString& marker : markers) {
        if (text.contains(marker)) {
            qCInfo(lcNotify).noquote() << text;
            return;
        }
    }
    qCDebug(lcNotify).noquote() << text;
}

QCoro::Task<> NotificationService::markNotificationAsRead(QString notificationId)
{
    if (!AuthService::instance().currentUser())
        co_return;
    try {
        logNotification(QStringLiteral("[NOTIFICATION] \U0001F4E7 Attempting to mark notification as read: ") + notificationId);
        HttpResponse response = co_await ApiHttpClient::http().put(
            ApiHttpClient::url(QStringLiteral("/push-notification/") + url::pathSegment(notificationId) + QStringLiteral("/read")));
        if (response.isSuccess()) {
            logNotification(QStringLiteral("[NOTIFICATION] \u2705 Successfully marked notification as read: ") + notificationId
                            + QStringLiteral(", Status: ") + QString::number(response.status));
            logNotification(QStringLiteral("[NOTIFICATION] \U0001F4CB Response data: ") + notifResponseData(response));
        } else {
            logNotification(QStringLiteral("[NOTIFICATION] \u274c Mark notification as read failed: ") + notificationId
                            + QStringLiteral(", Error: ") + response.failureText());
        }
    } catch (...) {
        logNotification(QStringLiteral("[NOTIFICATION] \u274c Mark notification as read failed: ") + notificationId
                        + QStringLiteral(", Error: ") + exceptionText(std::current_exception()));
    }
}

QCoro::Task<> NotificationService::markAllAsRead(QueryItems query)
{
    if (!AuthService::instance().currentUser())
        co_return;
    try {
        logNotification(QStringLiteral("[NOTIFICATION] \U0001F4E7 Attempting to mark all notifications as read"));
        HttpRequestOptions options;
        options.query = std::move(query);
        HttpResponse response = co_await ApiHttpClient::http().put(
            ApiHttpClient::url(QStringLiteral("/push-notification/read-all")), HttpBody(), options);
        if (response.isSuccess()) {
            logNotification(QStringLiteral("[NOTIFICATION] \u2705 Successfully marked all notifications as read, Status: ")
                            + QString::number(response.status));
            logNotification(QStringLiteral("[NOTIFICATION] \U0001F4CB Response data: ") + notifResponseData(response));
        } else {
            logNotification(QStringLiteral("[NOTIFICATION] \u274c Mark all notifications as read failed: ") + response.failureText());
        }
    } catch (...) {
        logNotification(QStringLiteral("[NOTIFICATION] \u274c Mark all notifications as read failed: ")
                        + exceptionText(std::current_exception()));
    }
}

QCoro::Task<QList<QJsonObject>> NotificationService::getFailedNotifications()
{
    QList<QJsonObject> records;
    try {
        const QVariant stored = Preferences::instance().value(QString::fromLatin1(kFailedNotificationsKey));
        for (const QString& text : stored.toStringList()) {
            QJsonParseError error;
            const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
            if (error.error != QJsonParseError::NoError || !doc.isObject())
                throw std::runtime_error(("a record is not a JSON object: " + error.errorString()).toStdString());
            records.append(doc.object());
        }
    } catch (...) {
        logNotification(QStringLiteral("[NOTIFICATION] \u26a0\ufe0f Failed to retrieve notification failures: ")
                        + exceptionText(std::current_exception()));
        records.clear();
    }
    co_return records;
}

QCoro::Task<> NotificationService::clearFailedNotifications()
{
    try {
        Preferences::instance().remove(QString::fromLatin1(kFailedNotificationsKey));
        logNotification(QStringLiteral("[NOTIFICATION] \U0001F9F9 Cleared failed notifications history"));
    } catch (...) {
        logNotification(QStringLiteral("[NOTIFICATION] \u26a0\ufe0f Failed to clear notification failures: ")
                        + exceptionText(std::current_exception()));
    }
    co_return;
}

void NotificationService::resetForTest()
{
    router_ = nullptr;
    heldTap_.reset();
}
