#include "view_models/pending_action/approval_time_words.h"

#include "toolkit/clock.h"

namespace {

std::optional<QDateTime> approvalTimeWordsParse(const QJsonObject& row, QStringView key)
{
    const QJsonValue value = row.value(key);
    if (!value.isString())
        return std::nullopt;
    QDateTime at = QDateTime::fromString(value.toString().trimmed(), Qt::ISODateWithMs);
    if (!at.isValid())
        at = QDateTime::fromString(value.toString().trimmed(), Qt::ISODate);
    if (!at.isValid())
        return std::nullopt;
    return at;
}

} // namespace

std::optional<ApprovalTimeWords> approvalTimeWords(const std::optional<QJsonObject>& row, const QDateTime& now)
{
    if (!row)
        return std::nullopt;
    if (const std::optional<QDateTime> expires = approvalTimeWordsParse(*row, u"expiresAt"); expires && *expires > now) {
        const qint64 hours = now.secsTo(*expires) / 3600;
        if (hours < 24) {
            if (hours == 0)
                return ApprovalTimeWords { QStringLiteral("Open for less than an hour"), true };
            return ApprovalTimeWords { QStringLiteral("Open for %1 more hour%2").arg(hours).arg(hours == 1 ? "" : "s"), true };
        }
    }
    const std::optional<QDateTime> created = approvalTimeWordsParse(*row, u"createdAt");
    if (!created)
        return std::nullopt;
    const qint64 seconds = created->secsTo(now);
    if (seconds < 60)
        return ApprovalTimeWords { QStringLiteral("Written just now"), false };
    const qint64 minutes = seconds / 60;
    if (minutes < 60)
        return ApprovalTimeWords { QStringLiteral("Written %1 min ago").arg(minutes), false };
    const qint64 hours = minutes / 60;
    if (hours < 24)
        return ApprovalTimeWords { QStringLiteral("Written %1h ago").arg(hours), false };
    return ApprovalTimeWords { QStringLiteral("Written %1d ago").arg(hours / 24), false };
}

std::optional<ApprovalTimeWords> approvalTimeWords(const std::optional<QJsonObject>& row)
{
    return approvalTimeWords(row, Clock::system().now());
}

QString approvalClock(const QDateTime& moment)
{
    const QTime time = moment.toLocalTime().time();
    const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return QStringLiteral("%1:%2 %3")
        .arg(hour12)
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.hour() >= 12 ? QStringLiteral("pm") : QStringLiteral("am"));
}
