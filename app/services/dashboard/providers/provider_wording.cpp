#include "services/dashboard/providers/provider_wording.h"

#include "models/home/widget_visual.h"
#include "services/dashboard/providers/provider_payload.h"
#include "utils/decisions_lane.h"

#include <QJsonArray>

namespace {

const QString kWordingDot = QStringLiteral(" \u00B7 ");
const QChar kWordingMiddleDot = QChar(0x00B7);
const QString kWordingEmDash = QStringLiteral("\u2014");

QString wordingCount(qint64 n)
{
    return QString::number(n);
}

// The stats of a statistics grid ("kind" "statGrid" with a "stats" list), or nothing.
std::optional<QJsonArray> wordingGridStats(const QJsonObject& payload)
{
    const std::optional<QJsonObject> visual = payloadRead::objectWhen(payload, u"previewVisual");
    if (!visual || visual->value(u"kind").toString() != QLatin1String("statGrid"))
        return std::nullopt;
    return payloadRead::listWhen(*visual, u"stats");
}

} // namespace

namespace providerWording {

const ReplyQueueNouns kCommentNouns { "comment", "comments", " \u00B7 proposed replies ready" };
const ReplyQueueNouns kMessageNouns { "message", "messages", " \u00B7 proposed replies ready" };
const ReplyQueueNouns kReviewNouns { "review", "reviews", " \u00B7 drafted replies ready" };

QString replyQueue(const QJsonObject& payload, const ReplyQueueNouns& nouns)
{
    QJsonArray queueItems;
    if (const std::optional<QJsonObject> queue = payloadRead::objectWhen(payload, u"actionQueue"))
        queueItems = payloadRead::list(*queue, u"items");
    const qint64 n = !queueItems.isEmpty() ? queueItems.size() : payloadRead::list(payload, u"previewItems").size();
    if (n < 1)
        return QStringLiteral("All caught up");
    return wordingCount(n) + QLatin1Char(' ') + QString::fromUtf8(n == 1 ? nouns.singular : nouns.plural)
            + QString::fromUtf8(nouns.tail);
}

QString inbox(const QJsonObject& payload)
{
    const QJsonObject analysis = payloadRead::objectWhen(payload, u"analysis").value_or(QJsonObject());
    const QString headline = payloadRead::string(analysis, u"headline").value_or(QString()).trimmed();

    qint64 waiting = 0;
    if (const std::optional<qint64> total = payloadRead::numberWhen(payload, u"decisionsTotal"))
        waiting = *total;
    else if (const std::optional<QJsonArray> decisions = payloadRead::listWhen(payload, u"decisions"))
        waiting = decisions->size();
    const qint64 remainder = payloadRead::numberWhen(payload, u"previewRemainder").value_or(0);
    const qint64 shown = payloadRead::list(payload, u"previewItems").size();

    if (!headline.isEmpty())
        return headline;
    if (waiting >= 1) {
        return wordingCount(waiting) + QStringLiteral(" email") + (waiting == 1 ? QString() : QStringLiteral("s"))
                + QStringLiteral(" ready for your approval");
    }
    const qint64 total = remainder + shown;
    if (total >= 1) {
        return wordingCount(total) + QStringLiteral(" email")
                + (total == 1 ? QStringLiteral(" needs") : QStringLiteral("s need")) + QStringLiteral(" your reply");
    }
    const std::optional<QJsonObject> queue = payloadRead::objectWhen(payload, u"actionQueue");
    if (!queue)
        return QStringLiteral("Inbox is clear");
    const QString synthesis = payloadRead::string(*queue, u"synthesisOnEmpty").value_or(QString()).trimmed();
    if (!synthesis.isEmpty())
        return synthesis;
    return QStringLiteral("I couldn't read your inbox just now");
}

std::optional<QString> overdueLabel(const QJsonObject& payload)
{
    const std::optional<QJsonArray> stats = wordingGridStats(payload);
    if (!stats)
        return std::nullopt;
    for (const QJsonValue& entry : *stats) {
        if (!entry.isObject())
            continue;
        const QJsonObject stat = entry.toObject();
        const QJsonValue label = stat.value(u"label");
        if (!label.isString())
            continue;
        const QString text = label.toString();
        if (!text.toLower().startsWith(QLatin1String("overdue")) || !text.contains(kWordingMiddleDot))
            continue;
        const QJsonValue value = stat.value(u"value");
        if (value.isString() && !value.toString().isEmpty())
            return value.toString() + QStringLiteral(" overdue");
        return text;
    }
    return std::nullopt;
}

QString invoices(const QJsonObject& payload)
{
    const QJsonObject queue = payloadRead::objectWhen(payload, u"actionQueue").value_or(QJsonObject());
    const QJsonArray queueItems = payloadRead::list(queue, u"items");
    if (const std::optional<QString> overdue = overdueLabel(payload); overdue && !overdue->isEmpty())
        return *overdue;
    if (!queueItems.isEmpty()) {
        return wordingCount(queueItems.size())
                + (queueItems.size() == 1 ? QStringLiteral(" invoice") : QStringLiteral(" invoices"))
                + QStringLiteral(" waiting for your approval");
    }
    const QJsonArray previewItems = payloadRead::list(payload, u"previewItems");
    if (previewItems.isEmpty()) {
        const QString synthesis = payloadRead::string(queue, u"synthesisOnEmpty").value_or(QString()).trimmed();
        if (!synthesis.isEmpty())
            return synthesis;
        return QStringLiteral("Nothing waiting for your approval here right now.");
    }
    return wordingCount(previewItems.size()) + QStringLiteral(" due in the next 7 days");
}

std::optional<QString> cashPosition(const QJsonObject& payload)
{
    const QJsonArray items = payloadRead::list(payload, u"previewItems");
    if (!items.isEmpty()) {
        const QJsonObject first = payloadRead::element(items.first(), u"previewItems");
        if (std::optional<QString> subtitle = payloadRead::string(first, u"subtitle"))
            return subtitle;
        return payloadRead::string(first, u"title");
    }
    const std::optional<QJsonObject> visual = payloadRead::object(payload, u"previewVisual");
    const QJsonArray stats = visual ? payloadRead::list(*visual, u"stats") : QJsonArray();
    for (const QJsonValue& entry : stats) {
        const QJsonObject stat = payloadRead::element(entry, u"stats");
        const QJsonValue value = stat.value(u"value");
        if (stat.value(u"label").toString() == QLatin1String("Net position") && value.isString()
                && value.toString() != kWordingEmDash)
            return QStringLiteral("Net position ") + value.toString();
    }
    return std::nullopt;
}

std::optional<QString> spending(const QJsonObject& payload)
{
    QList<QJsonObject> owed;
    if (const std::optional<QJsonObject> visual = payloadRead::object(payload, u"previewVisual")) {
        for (const QJsonValue& entry : payloadRead::list(*visual, u"stats")) {
            if (!entry.isObject())
                continue;
            const QJsonObject stat = entry.toObject();
            const std::optional<QString> label = payloadRead::string(stat, u"label");
            if (label && label->startsWith(QLatin1String("You owe")))
                owed.append(stat);
        }
    }
    const QJsonValue emptyState = payload.value(u"emptyState");
    if (!(emptyState.isUndefined() || emptyState.isNull()) || owed.size() != 1)
        return std::nullopt;
    const QJsonObject& stat = owed.first();
    const QJsonValue label = stat.value(u"label");
    const QJsonValue value = stat.value(u"value");
    if (!label.isString() || !value.isString() || value.toString() == kWordingEmDash)
        return std::nullopt;
    QString text = label.toString() + QStringLiteral(": ") + value.toString();
    const QJsonValue delta = stat.value(u"delta");
    if (delta.isString() && !delta.toString().isEmpty())
        text += QStringLiteral(", ") + delta.toString();
    return text;
}

QString goals(const QJsonObject& payload)
{
    std::optional<qint64> n = payloadRead::number(payload, u"activeCount");
    if (!n)
        n = payloadRead::number(payload, u"count");
    const qint64 count = n.value_or(0);
    if (count == 0)
        return QStringLiteral("No goals declared yet");
    if (count == 1)
        return QStringLiteral("1 active goal");
    return wordingCount(count) + QStringLiteral(" active goals");
}

QString competitors(const QJsonObject& payload)
{
    const qint64 n = payloadRead::number(payload, u"competitorsCount").value_or(0);
    if (n == 0)
        return QStringLiteral("No competitors tracked yet");
    if (n == 1)
        return QStringLiteral("What 1 competitor is talking about");
    return QStringLiteral("What ") + wordingCount(n) + QStringLiteral(" competitors are talking about");
}

QString constituencyHeatMap(const QJsonObject& payload)
{
    const qint64 shown = payloadRead::list(payload, u"previewItems").size();
    const qint64 remainder = payloadRead::number(payload, u"previewRemainder").value_or(0);
    if (shown == 0)
        return QStringLiteral("No constituencies tracked yet");
    if (remainder > 0) {
        return QStringLiteral("Showing ") + wordingCount(shown) + QStringLiteral(" of ")
                + wordingCount(shown + remainder) + QStringLiteral(" constituencies");
    }
    return wordingCount(shown) + QStringLiteral(" constituencies");
}

QString todayBriefing(const QJsonObject& payload)
{
    const QJsonObject analysis = payloadRead::objectWhen(payload, u"analysis").value_or(QJsonObject());
    const QString headline = payloadRead::string(analysis, u"headline").value_or(QString()).trimmed();
    std::optional<QString> teaser;
    if (const std::optional<QJsonObject> visual = payloadRead::objectWhen(payload, u"previewVisual")) {
        if (const std::optional<QJsonArray> stats = payloadRead::listWhen(*visual, u"stats")) {
            QList<HomeWidgetStat> read;
            for (const QJsonValue& entry : *stats) {
                if (entry.isObject())
                    read.append(HomeWidgetStat::fromJson(entry.toObject()));
            }
            teaser = statsTeaser(read);
        }
    }
    if (!headline.isEmpty())
        return headline;
    if (teaser)
        return *teaser;
    const qint64 rows = payloadRead::list(payload, u"previewItems").size();
    if (rows == 0)
        return QStringLiteral("Nothing scheduled");
    return wordingCount(rows) + QStringLiteral(" block") + (rows == 1 ? QString() : QStringLiteral("s"))
            + QStringLiteral(" today");
}

QString todayBriefingTitle(const QJsonObject& payload)
{
    const QString title = payloadRead::string(payload, u"title").value_or(QString()).trimmed();
    return title.isEmpty() ? QStringLiteral("Meetings & Events") : title;
}

VendorHealth vendorHealth(const QJsonObject& payload)
{
    qint64 healthy = 0;
    qint64 attention = 0;
    qint64 broken = 0;
    for (const QJsonValue& entry : wordingGridStats(payload).value_or(QJsonArray())) {
        if (!entry.isObject())
            continue;
        const QJsonObject stat = entry.toObject();
        const QString label = payloadRead::string(stat, u"label").value_or(QString()).toLower();
        bool parsed = false;
        const qint64 parsedCount = payloadRead::textForm(stat.value(u"value")).toLongLong(&parsed, 10);
        const qint64 count = parsed ? parsedCount : 0;
        if (label == QLatin1String("healthy"))
            healthy = count;
        else if (label == QLatin1String("attention"))
            attention = count;
        else if (label == QLatin1String("broken"))
            broken = count;
    }
    const qint64 quiet = payloadRead::number(payload, u"trackingHealthCount").value_or(0);

    QString subtitle;
    if (broken == 0 && attention == 0 && quiet == 0) {
        if (healthy == 0)
            subtitle = QStringLiteral("No connected accounts yet");
        else if (healthy == 1)
            subtitle = QStringLiteral("1 account healthy");
        else
            subtitle = wordingCount(healthy) + QStringLiteral(" accounts healthy");
    } else {
        QStringList parts;
        if (broken > 0)
            parts << wordingCount(broken) + QStringLiteral(" broken");
        if (attention > 0) {
            parts << (attention == 1 ? QStringLiteral("1 needs attention")
                                     : wordingCount(attention) + QStringLiteral(" need attention"));
        }
        if (quiet > 0)
            parts << wordingCount(quiet) + QStringLiteral(" gone quiet");
        subtitle = parts.join(kWordingDot);
    }

    unsigned int color = 0xFF201C16;
    if (broken >= 1)
        color = 0xFFE53E3E;
    else if (attention > 0 || quiet > 0)
        color = 0xFF8A5F00;
    return { subtitle, color };
}

std::optional<QString> genericList(const QJsonObject& payload, const QString& itemNoun)
{
    const qint64 shown = payloadRead::list(payload, u"previewItems").size();
    qint64 gridStats = 0;
    if (const std::optional<QJsonObject> visual = payloadRead::objectWhen(payload, u"previewVisual");
            visual && visual->value(u"kind").toString() == QLatin1String("statGrid"))
        gridStats = payloadRead::list(*visual, u"stats").size();
    std::optional<QString> headline;
    if (const std::optional<QJsonObject> analysis = payloadRead::objectWhen(payload, u"analysis")) {
        const QJsonValue value = analysis->value(u"headline");
        if (value.isString())
            headline = value.toString().trimmed();
    }
    const qint64 remainder = payloadRead::number(payload, u"previewRemainder").value_or(0);

    if (shown >= 1 && remainder > 0) {
        return QStringLiteral("Showing ") + wordingCount(shown) + QStringLiteral(" of ")
                + wordingCount(shown + remainder) + QLatin1Char(' ') + itemNoun;
    }
    if (shown >= 1)
        return wordingCount(shown) + QLatin1Char(' ') + itemNoun;
    if (gridStats > 0)
        return wordingCount(gridStats) + QStringLiteral(" signals");
    if (headline && !headline->isEmpty())
        return headline;
    return std::nullopt;
}

} // namespace providerWording
