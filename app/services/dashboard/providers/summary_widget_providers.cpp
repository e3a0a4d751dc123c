#include "services/dashboard/providers/summary_widget_providers.h"

#include "services/dashboard/providers/provider_payload.h"
#include "services/dashboard/providers/summary_wording.h"

QString AnalyticsWidgetProvider::logTag() const
{
    return QStringLiteral("[AnalyticsProvider]");
}

ModuleCardFixed AnalyticsWidgetProvider::fixed() const
{
    return { QStringLiteral("analytics_engagement"), WidgetType::info, WidgetPriority::medium,
        QStringLiteral("Your Social Media"), 0xE191, QStringLiteral("assets/icons/trending_up.svg"), 0xFF201C16, true };
}

ModuleCardFace AnalyticsWidgetProvider::face(const QJsonObject& payload) const
{
    const QJsonObject summary = payloadRead::object(payload, u"summary").value_or(QJsonObject());
    const qint64 engagement = payloadRead::number(summary, u"totalEngagement").value_or(0);
    const qint64 followers = payloadRead::number(payload, u"totalFollowers").value_or(0);
    const double growth = payloadRead::real(summary, u"growthRate").value_or(0.0);
    const QJsonArray platforms = payloadRead::list(payload, u"platforms");
    const QJsonObject analysis = payloadRead::object(payload, u"analysis").value_or(QJsonObject());
    const std::optional<QString> headline = payloadRead::string(analysis, u"headline");

    ModuleCardFace face;
    // A headline is shown as the server wrote it; a blank one gives way to the reach figures.
    face.subtitle = headline && !headline->trimmed().isEmpty()
            ? *headline
            : summaryWording::socialSubtitle(engagement, followers, growth);
    face.description = summaryWording::platformMetrics(platforms);
    return face;
}

QString ConversationsWidgetProvider::logTag() const
{
    return QStringLiteral("[ConversationsProvider]");
}

ModuleCardFixed ConversationsWidgetProvider::fixed() const
{
    return { QStringLiteral("conversations_new"), WidgetType::info, WidgetPriority::medium,
        QStringLiteral("News & Social Media"), 0xE116, QStringLiteral("assets/icons/conversation.svg"), 0xFF0078D4,
        true };
}

ModuleCardFace ConversationsWidgetProvider::face(const QJsonObject& payload) const
{
    const qint64 posts = payloadRead::number(payload, u"tweetCount").value_or(0);
    const qint64 news = payloadRead::number(payload, u"newsCount").value_or(0);
    const qint64 videos = payloadRead::number(payload, u"youtubeCount").value_or(0);
    const QJsonArray recent = payloadRead::list(payload, u"recent");
    const qint64 total = payloadRead::number(payload, u"developmentsCount").value_or(posts + news + videos);

    ModuleCardFace face;
    face.subtitle = total < 1 ? QStringLiteral("Quiet right now \u00B7 nothing new in the last 24h")
                              : summaryWording::developmentsSubtitle(total, news, posts, videos);
    face.description = summaryWording::recentDevelopments(recent);
    return face;
}

QString MentionsDossierWidgetProvider::logTag() const
{
    return QStringLiteral("[MentionsDossierProvider]");
}

ModuleCardFixed MentionsDossierWidgetProvider::fixed() const
{
    return { QStringLiteral("mentions_dossier_latest"), WidgetType::info, WidgetPriority::medium,
        QStringLiteral("Digital Mentions"), 0xE04E, QStringLiteral("assets/icons/mentions.svg"), 0xFF0078D4, true };
}

ModuleCardFace MentionsDossierWidgetProvider::face(const QJsonObject& payload) const
{
    const bool hasReport = payloadRead::boolean(payload, u"hasReport").value_or(false);
    const std::optional<QJsonObject> pending = payloadRead::object(payload, u"pendingReport");
    const std::optional<QJsonObject> latest = payloadRead::object(payload, u"latestReport");

    ModuleCardFace face;
    face.subtitle = !pending || hasReport ? summaryWording::mentionsSubtitle(latest)
                                          : QStringLiteral("Dossier in progress");
    face.title = latest || !pending ? QStringLiteral("Digital Mentions")
                                    : QStringLiteral("Digital Mentions \u2014 In Progress");
    return face;
}

QString TaskWidgetProvider::logTag() const
{
    return QStringLiteral("[TaskProvider]");
}

ModuleCardFixed TaskWidgetProvider::fixed() const
{
    return { QStringLiteral("tasks_overdue"), WidgetType::alert, WidgetPriority::low, QStringLiteral("Tasks"), 0xE1D0,
        QStringLiteral("assets/icons/tasks.svg"), 0xFF0078D4, true };
}

ModuleCardFace TaskWidgetProvider::face(const QJsonObject& payload) const
{
    const qint64 overdue = payloadRead::integer(payload, u"overdueCount").value_or(0);
    const qint64 upcoming = payloadRead::integer(payload, u"upcomingCount").value_or(0);
    const qint64 blocked = payloadRead::integer(payload, u"blockedCount").value_or(0);
    const qint64 stale = payloadRead::integer(payload, u"staleCount").value_or(0);
    const QJsonArray overdueTasks = payloadRead::list(payload, u"overdueTasks");
    const QJsonArray blockedTasks = payloadRead::list(payload, u"blockedTasks");
    const QJsonArray staleTasks = payloadRead::list(payload, u"staleTasks");

    constexpr QRgb red = 0xFFE53E3E;
    constexpr QRgb blue = 0xFF0078D4;
    ModuleCardFace face;
    if (overdue >= 1) {
        face.title = QStringLiteral("Overdue Tasks");
        face.subtitle = QString::number(overdue) + QStringLiteral(" task")
                + (overdue == 1 ? QString() : QStringLiteral("s")) + QStringLiteral(" need attention");
        face.description = summaryWording::taskList(overdueTasks);
        face.priority = WidgetPriority::high;
        face.color = red;
    } else if (blocked >= 1) {
        face.title = QStringLiteral("Blocked Tasks");
        face.subtitle = QString::number(blocked) + QStringLiteral(" waiting on something");
        face.description = summaryWording::taskList(blockedTasks);
        face.priority = WidgetPriority::high;
        face.color = red;
    } else if (stale >= 1) {
        face.title = QStringLiteral("Tasks Drifting");
        face.subtitle = QString::number(stale) + QStringLiteral(" in progress with no update in days");
        face.description = summaryWording::taskList(staleTasks);
        face.priority = WidgetPriority::medium;
        face.color = blue;
    } else if (upcoming >= 1) {
        face.title = QStringLiteral("Tasks");
        face.subtitle = QString::number(upcoming) + QStringLiteral(" upcoming");
        face.description = QString();
        face.priority = WidgetPriority::medium;
        face.color = blue;
    } else {
        face.title = QStringLiteral("Tasks");
        face.subtitle = QStringLiteral("Nothing on your plate right now");
        face.description = QString();
        face.priority = WidgetPriority::low;
        face.color = blue;
    }
    return face;
}
