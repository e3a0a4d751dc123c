#include "services/dashboard/providers/summary_wording.h"

#include "services/dashboard/providers/provider_payload.h"
#include "utils/figure_wording.h"

#include <QStringList>

#include <algorithm>
#include <utility>

namespace {

const QString kSummaryDot = QStringLiteral(" \u00B7 ");
const QString kSummaryBullet = QStringLiteral(" \u2022 ");

QString summaryPlural(qint64 n)
{
    return n == 1 ? QString() : QStringLiteral("s");
}

QString summaryCompact(qint64 n)
{
    return formatCountCompact(static_cast<double>(n));
}

QString summaryPlatformPrefix(const QString& name)
{
    const QString lower = name.toLower();
    if (lower == QLatin1String("twitter"))
        return QStringLiteral("\U0001F426");
    if (lower == QLatin1String("facebook"))
        return QStringLiteral("\U0001F4D8");
    return QStringLiteral("\U0001F4F1");
}

QString summarySourcePrefix(const QString& source)
{
    if (source == QLatin1String("tweet") || source == QLatin1String("twitter-trend"))
        return QStringLiteral("\U0001F426");
    if (source == QLatin1String("news"))
        return QStringLiteral("\U0001F4F0");
    if (source == QLatin1String("youtube"))
        return QStringLiteral("\U0001F3AC");
    return QStringLiteral("\U0001F4AC");
}

} // namespace

namespace summaryWording {

QString capitalize(const QString& text)
{
    if (text.isEmpty())
        return text;
    // A first character outside the basic plane is two code units; upper-case it whole.
    const qsizetype head = text.at(0).isHighSurrogate() && text.size() > 1 ? 2 : 1;
    return text.left(head).toUpper() + text.mid(head);
}

QString socialSubtitle(qint64 engagement, qint64 followers, double growth)
{
    if (followers == 0 && engagement == 0)
        return QStringLiteral("No reach data yet");
    QStringList parts;
    if (followers > 0)
        parts << summaryCompact(followers) + QStringLiteral(" followers");
    if (engagement > 0)
        parts << summaryCompact(engagement) + QStringLiteral(" engagement");
    if (growth > 0)
        parts << QStringLiteral("+") + QString::number(growth, 'f', 1) + QStringLiteral("%");
    return parts.join(kSummaryDot);
}

QString platformMetrics(const QJsonArray& platforms)
{
    if (platforms.isEmpty())
        return QStringLiteral("Your social media performance summary");
    QStringList lines;
    for (qsizetype i = 0; i < std::min<qsizetype>(3, platforms.size()); ++i) {
        const QJsonObject entry = payloadRead::element(platforms.at(i), u"platforms");
        const QString name = payloadRead::string(entry, u"platform").value_or(QStringLiteral("Platform"));
        const QJsonObject metrics = payloadRead::object(entry, u"metrics").value_or(QJsonObject());
        const qint64 count = payloadRead::integer(metrics, u"engagement").value_or(0);
        lines << summaryPlatformPrefix(name) + QLatin1Char(' ') + capitalize(name) + QStringLiteral(": ")
                        + summaryCompact(count);
    }
    return lines.join(QLatin1Char('\n'));
}

QString developmentsSubtitle(qint64 total, qint64 news, qint64 posts, qint64 videos)
{
    QStringList parts;
    if (posts > 0)
        parts << QString::number(posts) + QStringLiteral(" post") + summaryPlural(posts);
    if (news > 0)
        parts << QString::number(news) + QStringLiteral(" news ")
                        + (news == 1 ? QStringLiteral("story") : QStringLiteral("stories"));
    if (videos > 0)
        parts << QString::number(videos) + QStringLiteral(" video") + summaryPlural(videos);
    if (!parts.isEmpty() && total == news + posts + videos)
        return parts.join(kSummaryDot);
    return QString::number(total) + QStringLiteral(" development") + summaryPlural(total);
}

QString recentDevelopments(const QJsonArray& recent)
{
    if (recent.isEmpty())
        return QStringLiteral("Nothing new in the last 24 hours");
    QStringList lines;
    for (qsizetype i = 0; i < std::min<qsizetype>(3, recent.size()); ++i) {
        const QJsonObject entry = payloadRead::element(recent.at(i), u"recent");
        const std::optional<QString> title = payloadRead::string(entry, u"title");
        const QString source = payloadRead::string(entry, u"source").value_or(QString()).toLower();
        lines << summarySourcePrefix(source) + QLatin1Char(' ')
                        + title.value_or(QStringLiteral("Untitled development"));
    }
    return lines.join(QLatin1Char('\n'));
}

QString mentionsSubtitle(const std::optional<QJsonObject>& latest)
{
    if (!latest)
        return QStringLiteral("No dossier yet");
    const qint64 total = payloadRead::integer(*latest, u"totalMentions").value_or(0);
    if (total == 0)
        return QStringLiteral("None today");

    if (const std::optional<QJsonObject> counters = payloadRead::object(*latest, u"counters")) {
        const QJsonObject sentiment = payloadRead::object(*counters, u"bySentiment").value_or(QJsonObject());
        const qint64 positive = payloadRead::number(sentiment, u"positive").value_or(0);
        const qint64 negative = payloadRead::number(sentiment, u"negative").value_or(0);
        const qint64 urgent = payloadRead::number(*counters, u"urgent").value_or(0);
        QStringList parts { QString::number(total) + QStringLiteral(" today") };
        if (urgent >= 1)
            parts << QString::number(urgent) + QStringLiteral(" urgent");
        if (negative > 0)
            parts << QString::number(negative) + QStringLiteral(" negative");
        if (positive > 0)
            parts << QString::number(positive) + QStringLiteral(" positive");
        if (parts.size() > 1)
            return parts.join(kSummaryDot);
    }

    const QString plain = QString::number(total) + QStringLiteral(" mention") + summaryPlural(total);
    const std::optional<QJsonObject> byPlatform = payloadRead::object(*latest, u"byPlatform");
    if (!byPlatform || byPlatform->isEmpty())
        return plain;
    QList<std::pair<QString, QJsonValue>> counted;
    for (auto it = byPlatform->begin(); it != byPlatform->end(); ++it) {
        const QJsonValue value = it.value();
        if (value.isNull())
            continue;
        if (!value.isDouble())
            payloadRead::number(*byPlatform, it.key()); // throws the type error
        if (value.toDouble() > 0)
            counted.append({ it.key(), value });
    }
    if (counted.isEmpty())
        return plain;
    std::stable_sort(counted.begin(), counted.end(),
            [](const auto& a, const auto& b) { return a.second.toDouble() > b.second.toDouble(); });
    QStringList shown;
    for (qsizetype i = 0; i < std::min<qsizetype>(3, counted.size()); ++i)
        shown << counted.at(i).first + QLatin1Char(' ') + payloadRead::textForm(counted.at(i).second);
    return plain + kSummaryBullet + shown.join(kSummaryDot);
}

QString taskList(const QJsonArray& tasks)
{
    QStringList lines;
    for (qsizetype i = 0; i < std::min<qsizetype>(3, tasks.size()); ++i) {
        const QJsonObject entry = payloadRead::element(tasks.at(i), u"tasks");
        const std::optional<QString> title = payloadRead::string(entry, u"title");
        const QString priority = payloadRead::string(entry, u"priority").value_or(QString());
        QString prefix;
        if (priority == QLatin1String("HIGH"))
            prefix = QStringLiteral("\U0001F534 ");
        else if (priority == QLatin1String("MEDIUM"))
            prefix = QStringLiteral("\U0001F7E1 ");
        lines << prefix + title.value_or(QStringLiteral("Untitled task"));
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace summaryWording
