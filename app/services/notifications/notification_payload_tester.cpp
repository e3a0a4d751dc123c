#include "services/notifications/notification_payload_tester.h"

#include "models/wire_enums.h"
#include "toolkit/log_categories.h"

#include <QDateTime>
#include <QDebug>
#include <QJsonDocument>

const std::vector<NotificationType>& NotificationPayloadTester::allTypes()
{
    using T = NotificationType;
    static const std::vector<NotificationType> types {
        T::NEW_TWEET, T::NEW_NEWS, T::CONTENT_READY, T::RESPONSE_SUGGESTION, T::ONBOARDING, T::ACCOUNT,
        T::NEW_CONVERSATION, T::NEW_REEL, T::NEW_YOUTUBE_VIDEO, T::NEW_FACEBOOK_POST, T::NEW_INSTAGRAM_POST,
        T::NEW_REDDIT_POST, T::NEW_LINKEDIN_POST, T::PENDING_APPROVAL, T::CONTENT_PROPOSAL_READY,
        T::CONTACT_SPECIAL_DAY, T::BROADCAST_COMPLETE, T::ENGAGEMENT_ALERT, T::INCOMING_DM, T::GMAIL_ALERT,
        T::OUTLOOK_MAIL_ALERT, T::CONNECTED_SYSTEM_ALERT, T::MANDATE_HITL_PROMPT, T::GOAL_ALERT, T::BETTING_ODDS_ALERT,
    };
    return types;
}

QString NotificationPayloadTester::dataType(NotificationType type)
{
    using T = NotificationType;
    switch (type) {
    case T::NEW_TWEET:
    case T::NEW_NEWS:
    case T::NEW_REEL:
    case T::NEW_YOUTUBE_VIDEO:
    case T::NEW_FACEBOOK_POST:
    case T::NEW_INSTAGRAM_POST:
    case T::NEW_REDDIT_POST:
    case T::NEW_LINKEDIN_POST:
        return QStringLiteral("relevance_alert");
    case T::CONTENT_READY:
        return QStringLiteral("digest_ready");
    case T::RESPONSE_SUGGESTION:
        return QStringLiteral("suggestion");
    case T::ONBOARDING:
        return QStringLiteral("onboarding");
    case T::ACCOUNT:
        return QStringLiteral("account");
    case T::NEW_CONVERSATION:
        return QStringLiteral("conversation");
    case T::PENDING_APPROVAL:
        return QStringLiteral("PENDING_APPROVAL");
    case T::CONTENT_PROPOSAL_READY:
        return QStringLiteral("content_proposal");
    case T::CONTACT_SPECIAL_DAY:
        return QStringLiteral("contact_special_day");
    case T::BROADCAST_COMPLETE:
        return QStringLiteral("broadcast_completion");
    case T::ENGAGEMENT_ALERT:
        return QStringLiteral("engagement_alert");
    case T::INCOMING_DM:
        return QStringLiteral("incoming_dm");
    default:
        return toWire(type);
    }
}

QJsonObject NotificationPayloadTester::generatePayload(const QString& body, const QString& title, NotificationType type)
{
    using T = NotificationType;
    QJsonObject data {
        {QStringLiteral("notificationType"), toWire(type)},
        {QStringLiteral("type"), dataType(type)},
        {QStringLiteral("timestamp"), QDateTime::currentDateTime().toString(Qt::ISODateWithMs)},
    };
    const char* source = nullptr;
    switch (type) {
    case T::CONTENT_READY:
        data.insert(QStringLiteral("digestId"), QStringLiteral("test-digest-123"));
        data.insert(QStringLiteral("digestType"), QStringLiteral("EARLY_MORNING"));
        break;
    case T::NEW_TWEET: source = "TWEET"; break;
    case T::NEW_NEWS: source = "NEWS"; break;
    case T::NEW_CONVERSATION: source = "UNKNOWN"; break;
    case T::NEW_REEL: source = "INSTAGRAM_REEL"; break;
    case T::NEW_YOUTUBE_VIDEO: source = "YOUTUBE"; break;
    case T::NEW_FACEBOOK_POST: source = "FACEBOOK"; break;
    case T::NEW_INSTAGRAM_POST: source = "INSTAGRAM"; break;
    case T::NEW_REDDIT_POST: source = "REDDIT"; break;
    case T::NEW_LINKEDIN_POST: source = "LINKEDIN"; break;
    case T::CONTENT_PROPOSAL_READY:
        data.insert(QStringLiteral("conversationId"), QStringLiteral("test-conversation-123"));
        data.insert(QStringLiteral("platform"), QStringLiteral("LINKEDIN"));
        data.insert(QStringLiteral("proposalType"), QStringLiteral("FRESH"));
        break;
    default:
        break;
    }
    if (source) {
        data.insert(QStringLiteral("conversationId"), QStringLiteral("test-conversation-123"));
        data.insert(QStringLiteral("source"), QLatin1String(source));
    }
    const QJsonObject notification {{QStringLiteral("title"), title}, {QStringLiteral("body"), body}};
    return QJsonObject {
        {QStringLiteral("notification"), notification},
        {QStringLiteral("data"), data},
        {QStringLiteral("apns"), QJsonObject {
            {QStringLiteral("payload"), QJsonObject {
                {QStringLiteral("aps"), QJsonObject {
                    {QStringLiteral("alert"), notification},
                    {QStringLiteral("badge"), 1},
                    {QStringLiteral("sound"), QStringLiteral("default")},
                    {QStringLiteral("content-available"), 1},
                }},
                {QStringLiteral("data"), data},
            }},
        }},
        {QStringLiteral("android"), QJsonObject {
            {QStringLiteral("priority"), QStringLiteral("high")},
            {QStringLiteral("notification"), QJsonObject {
                {QStringLiteral("channel_id"), QStringLiteral("high_importance_channel")},
                {QStringLiteral("priority"), QStringLiteral("high")},
                {QStringLiteral("default_sound"), true},
                {QStringLiteral("default_vibrate_timings"), true},
            }},
        }},
    };
}

QCoro::Task<std::optional<QString>> NotificationPayloadTester::simulateNotification(QString body, QString title,
                                                                                      NotificationType type)
{
    const QJsonObject payload = generatePayload(body, title, type);
    qCDebug(lcNotify).noquote() << QStringLiteral("Simulating notification with payload: ")
                              + QString::fromUtf8(QJsonDocument(payload).toJson(QJsonDocument::Compact));
    // The local-notification facility is set up only where push delivery is; on the desktop it is not,
    // so it refuses to show anything.
    co_return QStringLiteral("Bad state: local notifications are not initialized on this platform");
}
