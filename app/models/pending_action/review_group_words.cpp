#include "models/pending_action/review_group_words.h"

#include "models/json_text_form.h"
#include "models/pending_action/bulk_actions.h"
#include "utils/outside_address.h"
#include "utils/pending_action_platform.h"

#include <QHash>
#include <QRegularExpression>
#include <QUrl>

namespace review_groups {

QString platformName(const QString& word)
{
    static const QHash<QString, QString> known {
        { QStringLiteral("twitter"), QStringLiteral("X") },
        { QStringLiteral("youtube"), QStringLiteral("YouTube") },
        { QStringLiteral("linkedin"), QStringLiteral("LinkedIn") },
        { QStringLiteral("reddit"), QStringLiteral("Reddit") },
        { QStringLiteral("instagram"), QStringLiteral("Instagram") },
        { QStringLiteral("facebook"), QStringLiteral("Facebook") },
        { QStringLiteral("meta_ads"), QStringLiteral("Meta Ads") },
        { QStringLiteral("news"), QStringLiteral("News") },
        { QStringLiteral("rtsp_camera"), QStringLiteral("RTSP camera") },
        { QStringLiteral("email"), QStringLiteral("Email") },
        { QStringLiteral("connection"), QStringLiteral("Connected source") },
        { QStringLiteral("manual_csv"), QStringLiteral("CSV upload") },
        { QStringLiteral("webhook_generic"), QStringLiteral("Webhook") },
    };
    const QString key = word.trimmed().toLower();
    if (key.isEmpty())
        return {};
    if (const auto found = known.constFind(key); found != known.cend())
        return *found;
    static const QRegularExpression separators(QStringLiteral("[_-]+"));
    QStringList parts;
    for (const QString& part : word.split(separators, Qt::SkipEmptyParts)) {
        const QString trimmed = part.trimmed();
        if (!trimmed.isEmpty())
            parts << trimmed.left(1).toUpper() + trimmed.mid(1).toLower();
    }
    return parts.join(QLatin1Char(' '));
}

QString oneRun(const QString& text)
{
    return text.simplified();
}

QString formatDate(const QDateTime& at, const QDateTime& now)
{
    if (!at.isValid())
        return {};
    const qint64 seconds = at.secsTo(now);
    if (seconds < 60)
        return QStringLiteral("Just now");
    const qint64 minutes = seconds / 60;
    if (minutes < 60)
        return QString::number(minutes) + QStringLiteral("m ago");
    const qint64 hours = minutes / 60;
    if (hours < 24)
        return QString::number(hours) + QStringLiteral("h ago");
    const qint64 days = hours / 24;
    if (days < 7)
        return QString::number(days) + QStringLiteral("d ago");
    const QDate day = (at.timeSpec() == Qt::LocalTime ? at : at.toUTC()).date();
    return QStringLiteral("%1/%2/%3").arg(day.day()).arg(day.month()).arg(day.year());
}

QString formatDate(const QString& iso, const QDateTime& now)
{
    if (iso.isEmpty())
        return {};
    QDateTime at = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (!at.isValid())
        at = QDateTime::fromString(iso, Qt::ISODate);
    if (!at.isValid())
        return iso;
    return formatDate(at, now);
}

QString postLine(const QString& platform, const QString& postText, const QString& pageName)
{
    const QString name = platformName(platform);
    const QString noun = platform.trimmed().toLower() == QLatin1String("youtube") ? QStringLiteral("video") : QStringLiteral("post");
    QString line;
    if (!pageName.isEmpty() && !name.isEmpty())
        line = QStringLiteral("On ") + pageName + QStringLiteral("'s ") + name + QLatin1Char(' ') + noun;
    else if (!pageName.isEmpty())
        line = QStringLiteral("On ") + pageName + QStringLiteral("'s ") + noun;
    else if (!name.isEmpty())
        line = QStringLiteral("On the ") + name + QLatin1Char(' ') + noun;
    else
        line = QStringLiteral("On the ") + noun;
    const QString text = oneRun(postText);
    if (!text.isEmpty())
        line += QStringLiteral(": ") + text;
    return line;
}

PostAddress classifyPostAddress(const QString& address)
{
    const QString text = address.trimmed();
    if (text.isEmpty())
        return PostAddress::none;
    if (text.startsWith(QLatin1Char('/')) && !text.startsWith(QLatin1String("//")))
        return PostAddress::inApp;
    // The web over TLS, and the social apps' own schemes; nothing else (no plain http, files, scripts).
    return isSafeOutsideAddress(QUrl(text, QUrl::StrictMode), isAllowedPlatformAppScheme) ? PostAddress::external : PostAddress::none;
}

KindIcon kindIcon(const QJsonObject& row)
{
    const QString type = jsonTextForm(row.value(QLatin1StringView("actionType"))).value_or(QString()).toUpper();
    static const QHash<QString, KindIcon> table {
        { QStringLiteral("COMMENT_REPLY"), KindIcon::copy },
        { QStringLiteral("DM_REPLY"), KindIcon::send },
        { QStringLiteral("BROADCAST_POST"), KindIcon::send },
        { QStringLiteral("REVIEW_REPLY"), KindIcon::star },
        { QStringLiteral("EMAIL_REPLY"), KindIcon::mail },
        { QStringLiteral("SENDER_CHECK"), KindIcon::mail },
        { QStringLiteral("DEEP_DIVE_REQUEST"), KindIcon::search },
        { QStringLiteral("MEMORY_CONFLICT"), KindIcon::note },
        { QStringLiteral("AD_SPEND_CHANGE"), KindIcon::target },
        { QStringLiteral("BUDGET_SHIFT"), KindIcon::target },
        { QStringLiteral("CONNECTOR_RULES_REVIEW"), KindIcon::target },
        { QStringLiteral("GOAL_DECISIONS_REVIEW"), KindIcon::target },
        { QStringLiteral("DECISION_SETUP"), KindIcon::eye },
        { QStringLiteral("MANDATE_SETUP"), KindIcon::eye },
        { QStringLiteral("DECISION_DRAFT"), KindIcon::draft },
        { QStringLiteral("VENDOR_RECONNECT"), KindIcon::connection },
        { QStringLiteral("SUBJECT_SETUP"), KindIcon::user },
        { QStringLiteral("PLAYBOOK_ATTACH"), KindIcon::document },
        { QStringLiteral("MEMORY_CAPTURE"), KindIcon::document },
        { QStringLiteral("CALENDAR_CREATE"), KindIcon::calendar },
        { QStringLiteral("CALENDAR_UPDATE"), KindIcon::calendar },
        { QStringLiteral("CALENDAR_DELETE"), KindIcon::calendar },
    };
    if (type == QLatin1String("AGENT_INTERRUPT"))
        return bulk::isQuestionRow(row) ? KindIcon::question : KindIcon::pause;
    return table.value(type, KindIcon::done);
}

QString nodeGroupMeta(qint64 count, bool allTerminal, bool moreWithoutTotal, const std::optional<QDateTime>& newest, const QDateTime& now)
{
    QString meta = moreWithoutTotal ? QString::number(count) + QStringLiteral(" on this page · more further down")
                                    : QString::number(count) + (allTerminal ? QStringLiteral(" handled") : QStringLiteral(" waiting"));
    if (newest)
        meta += QStringLiteral(" · newest ") + formatDate(*newest, now);
    return meta;
}

QString commentCountLine(int count, const std::optional<QDateTime>& newest, const QDateTime& now)
{
    QString line = QString::number(count) + (count == 1 ? QStringLiteral(" comment") : QStringLiteral(" comments"));
    if (newest)
        line += QStringLiteral(" · ") + formatDate(*newest, now);
    return line;
}

QString engagementTitle(const QString& platform)
{
    const QString name = platformName(platform);
    return name.isEmpty() ? QStringLiteral("Comment replies") : QStringLiteral("Comment replies · ") + name;
}

QString nodeApproveLabel(bool more, const std::optional<qint64>& total, int approvable)
{
    if (more && total)
        return QStringLiteral("Approve all (") + QString::number(*total) + QLatin1Char(')');
    if (more)
        return QStringLiteral("Approve all");
    return QStringLiteral("Approve all (") + QString::number(approvable) + QLatin1Char(')');
}

QString showAllLabel(int count, bool showingAll)
{
    if (showingAll)
        return QStringLiteral("Show fewer");
    return QStringLiteral("Show all %1 (%2 more)").arg(count).arg(count - 3);
}

QString moreToScrollNote(const std::optional<qint64>& total, int count)
{
    if (!total)
        return QStringLiteral("More load as you scroll.");
    return QString::number(*total - count) + QStringLiteral(" more load as you scroll.");
}

} // namespace review_groups
