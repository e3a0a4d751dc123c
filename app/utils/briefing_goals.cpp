#include "utils/briefing_goals.h"

#include <QJsonValue>

QString briefingGoalStatus(const std::optional<QJsonObject>& meta)
{
    const QJsonValue status = meta ? meta->value(QLatin1StringView("status")) : QJsonValue();
    return status.isString() ? status.toString() : QStringLiteral("active");
}

std::optional<QString> briefingGoalStatusWord(const QString& status)
{
    if (status == QLatin1StringView("pending"))
        return QStringLiteral("Pending");
    if (status == QLatin1StringView("active"))
        return QStringLiteral("Active");
    if (status == QLatin1StringView("on_pace"))
        return QStringLiteral("On track");
    if (status == QLatin1StringView("off_pace"))
        return QStringLiteral("Behind pace");
    if (status == QLatin1StringView("achieved"))
        return QStringLiteral("Achieved");
    if (status == QLatin1StringView("abandoned"))
        return QStringLiteral("Abandoned");
    return std::nullopt;
}

BriefingGoalTone briefingGoalTone(const QString& status)
{
    if (status == QLatin1StringView("on_pace") || status == QLatin1StringView("achieved")
        || status == QLatin1StringView("active"))
        return BriefingGoalTone::primary;
    if (status == QLatin1StringView("off_pace"))
        return BriefingGoalTone::warning;
    return BriefingGoalTone::tertiary;
}

std::optional<QString> briefingDaysToHorizonLabel(const std::optional<QJsonObject>& meta, const QDateTime& now)
{
    const QJsonValue value = meta ? meta->value(QLatin1StringView("horizonEnd")) : QJsonValue();
    if (!value.isString() || value.toString().isEmpty())
        return std::nullopt;
    const QString text = value.toString();
    QDateTime horizon = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!horizon.isValid()) {
        const QDate day = QDate::fromString(text, Qt::ISODate);
        if (!day.isValid())
            return std::nullopt;
        horizon = day.startOfDay();
    }
    const qint64 days = now.msecsTo(horizon) / (24LL * 60 * 60 * 1000);
    if (days > 0)
        return QString::number(days) + QStringLiteral("d to go");
    if (days < 0)
        return QStringLiteral("overdue ") + QString::number(-days) + QStringLiteral("d");
    return QStringLiteral("today");
}
