#include "models/interrupts/batch_proposal_rows.h"

#include "models/interrupts/proposal_payload.h"

#include <cmath>

using proposal_payload::textOf;

namespace batch_proposal_rows {

namespace {

std::optional<QString> batchRowsNonEmpty(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

} // namespace

BatchProposalRow projectRow(const ProjectProposalItem& item)
{
    BatchProposalRow row;
    row.title = item.name();
    const QString brief = item.brief().value_or(QString());
    if (brief.size() > kBriefLimit)
        row.subtitle = brief.left(kBriefLimit - 3) + QStringLiteral("...");
    else
        row.subtitle = batchRowsNonEmpty(brief);
    return row;
}

QString routineTableTitle(const QList<RoutineProposalItem>& items)
{
    for (const RoutineProposalItem& item : items) {
        if (item.clockCron() != QLatin1String(kYearlyCron))
            return QString::fromUtf8(kCheckInsTitle);
    }
    return QString::fromUtf8(kDatesTitle);
}

BatchProposalRow routineRow(const RoutineProposalItem& item)
{
    BatchProposalRow row;
    if (item.adjustsExisting) {
        const QString existing = item.existingRoutineName.value_or(QString()).trimmed();
        row.title = QStringLiteral("Adjusting: ") + (existing.isEmpty() ? item.name() : existing);
        row.tag = QStringLiteral("Adjustment");
        const QString note = item.adjustmentNote.value_or(QString()).trimmed();
        row.subtitle = batchRowsNonEmpty(note.isEmpty() ? item.cadenceLabel() : note);
    } else {
        row.title = item.name();
        row.subtitle = batchRowsNonEmpty(item.cadenceLabel());
    }
    return row;
}

BatchProposalRow subjectRow(const SubjectEnvelope& envelope)
{
    BatchProposalRow row;
    row.title = textOf(envelope.blueprint, QStringLiteral("name")).value_or(QString());
    row.tag = subjectCategoryLabel(textOf(envelope.blueprint, QStringLiteral("category")));
    QStringList aliases;
    for (const QJsonValue& alias : envelope.blueprint.value(QStringLiteral("aliases")).toArray())
        aliases.append(proposal_payload::textFormOf(alias));
    row.subtitle = batchRowsNonEmpty(aliases.join(QStringLiteral(" · ")));
    const QString canonicalId = textOf(envelope.blueprint, QStringLiteral("canonicalId")).value_or(QString());
    if (!canonicalId.trimmed().isEmpty())
        row.detailLines.append(QStringLiteral("matched: ") + canonicalId);
    row.platformMarks = envelope.platforms;
    return row;
}

BatchProposalRow inputStreamRow(const InputStreamEnvelope& envelope)
{
    BatchProposalRow row;
    row.title = textOf(envelope.blueprint, QStringLiteral("name")).value_or(QString());
    QString subtitle = inputStreamProviderLabel(textOf(envelope.blueprint, QStringLiteral("provider")));
    const QString source = textOf(envelope.blueprint, QStringLiteral("source")).value_or(QString()).trimmed();
    if (!source.isEmpty())
        subtitle += QStringLiteral(" · ") + source;
    std::optional<qint64> cadence;
    const QJsonValue minutes = envelope.blueprint.value(QStringLiteral("cadenceMinutes"));
    if (minutes.isDouble() && std::isfinite(minutes.toDouble()))
        cadence = qint64(std::trunc(minutes.toDouble()));
    subtitle += QStringLiteral(" — ") + describeInputStreamCadence(textOf(envelope.blueprint, QStringLiteral("kind")), cadence);
    row.subtitle = subtitle;
    return row;
}

QString subjectCategoryLabel(const std::optional<QString>& category)
{
    static const QList<std::pair<const char*, const char*>> labels {
        { "PERSON", "Person" }, { "ORGANIZATION", "Organisation" }, { "PHENOMENON", "Ongoing situation" },
        { "EVENT", "Event" }, { "REGION", "Place / region" }, { "TOPIC", "Topic" }, { "MEDIA_OUTLET", "Publication" },
        { "SELF", "You / your org" }, { "WORKFLOW", "Workflow" }, { "COHORT", "Cohort" }, { "AREA", "Business area" },
    };
    const QString word = category.value_or(QString()).toUpper();
    for (const auto& [name, label] : labels) {
        if (word == QLatin1String(name))
            return QString::fromUtf8(label);
    }
    return QStringLiteral("Other");
}

QString inputStreamProviderLabel(const std::optional<QString>& provider)
{
    static const QList<std::pair<const char*, const char*>> labels {
        { "twitter", "X" }, { "youtube", "YouTube" }, { "linkedin", "LinkedIn" }, { "reddit", "Reddit" },
        { "instagram", "Instagram" }, { "facebook", "Facebook" }, { "meta_ads", "Meta Ads" }, { "news", "News" },
        { "rtsp_camera", "RTSP camera" }, { "email", "Email" }, { "connection", "Connected source" },
        { "manual_csv", "CSV upload" }, { "webhook_generic", "Webhook" },
    };
    for (const auto& [wire, label] : labels) {
        if (provider == QLatin1String(wire))
            return QString::fromUtf8(label);
    }
    return QStringLiteral("Webhook");
}

QString describeInputStreamCadence(const std::optional<QString>& kind, std::optional<qint64> cadenceMinutes)
{
    const QString word = kind.value_or(QString()).toUpper();
    if (word == QLatin1String("PUSH"))
        return QStringLiteral("Push when ready");
    if (word == QLatin1String("CLOCK"))
        return QStringLiteral("On schedule");
    if (word == QLatin1String("WEBHOOK"))
        return QStringLiteral("Stay connected");
    if (word == QLatin1String("MANUAL"))
        return QStringLiteral("When you upload");
    if (!cadenceMinutes)
        return QStringLiteral("Check on a cadence");
    return intervalWording(*cadenceMinutes);
}

QString intervalWording(qint64 minutes)
{
    constexpr qint64 hour = 60;
    constexpr qint64 day = 24 * hour;
    constexpr qint64 week = 7 * day;
    const auto every = [](qint64 count, const char* one, const char* many) {
        return count == 1 ? QString::fromUtf8(one) : QStringLiteral("Every %1 %2").arg(count).arg(QString::fromUtf8(many));
    };
    if (minutes < 1)
        return QStringLiteral("On a custom schedule");
    if (minutes % week == 0)
        return every(minutes / week, "Once a week", "weeks");
    if (minutes % day == 0)
        return every(minutes / day, "Once a day", "days");
    if (minutes % hour == 0)
        return every(minutes / hour, "Every hour", "hours");
    return every(minutes, "Every minute", "minutes");
}

} // namespace batch_proposal_rows
