#include "models/home/period_activity_report.h"

#include "models/json_text_form.h"
#include "utils/json_read.h"

#include <QJsonArray>

namespace {

QStringList nonEmptyLines(const std::optional<QString>& content)
{
    QStringList lines;
    if (!content)
        return lines;
    for (const QString& raw : content->split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (!line.isEmpty())
            lines.append(line);
    }
    return lines;
}

const QString kBullet = QStringLiteral("• ");

} // namespace

std::optional<PeriodReportDay> PeriodReportDay::tryParse(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject json = value.toObject();
    const QDateTime day = QDateTime::fromString(jsonTextForm(json.value(QLatin1StringView("day"))).value_or(QString()),
                                                Qt::ISODateWithMs);
    const QString headline = jsonTextForm(json.value(QLatin1StringView("headline"))).value_or(QString()).trimmed();
    if (!day.isValid() || headline.isEmpty())
        return std::nullopt;
    PeriodReportDay parsed { day, headline, {} };
    const QJsonValue bullets = json.value(QLatin1StringView("bullets"));
    if (bullets.isArray()) {
        for (const QJsonValue& entry : bullets.toArray()) {
            const QString text = jsonTextForm(entry).value_or(QString()).trimmed();
            if (!text.isEmpty())
                parsed.bullets.append(text);
        }
    }
    return parsed;
}

std::optional<PeriodActivityReport> PeriodActivityReport::fromJson(const QJsonObject& json, QString* error)
{
    StrictJsonReader r(json, QStringLiteral("report"));
    r.optString(u"window");
    r.optString(u"periodLabel");
    const std::optional<QString> status = r.optString(u"status");
    const std::optional<QString> scope = r.optString(u"scope");
    PeriodActivityReport report;
    report.content = r.optString(u"content");
    report.title = r.optString(u"title");
    report.subjectName = r.optString(u"subjectName");
    if (!r.ok()) {
        if (error)
            *error = r.error();
        return std::nullopt;
    }
    report.status = status == QLatin1StringView("ready") ? PeriodReportStatus::ready : PeriodReportStatus::empty;
    if (scope == QLatin1StringView("subject"))
        report.scope = PeriodReportScope::subject;
    else if (scope == QLatin1StringView("module"))
        report.scope = PeriodReportScope::module;
    const QJsonValue generated = json.value(QLatin1StringView("generatedAt"));
    if (generated.isString()) {
        const QDateTime at = QDateTime::fromString(generated.toString(), Qt::ISODateWithMs);
        if (at.isValid())
            report.generatedAt = at;
    }
    const QJsonValue days = json.value(QLatin1StringView("days"));
    if (days.isArray()) {
        for (const QJsonValue& entry : days.toArray()) {
            if (std::optional<PeriodReportDay> day = PeriodReportDay::tryParse(entry))
                report.days.append(std::move(*day));
        }
    }
    return report;
}

PeriodActivityReport PeriodActivityReport::emptyForWindow(BriefingTimeWindow window)
{
    Q_UNUSED(window);
    PeriodActivityReport report;
    report.scope = PeriodReportScope::subject;
    return report;
}

bool PeriodActivityReport::isBulletedContent() const
{
    const QStringList lines = nonEmptyLines(content);
    if (lines.isEmpty())
        return false;
    for (const QString& line : lines) {
        if (!line.startsWith(kBullet))
            return false;
    }
    return true;
}

QStringList PeriodActivityReport::bulletLines() const
{
    if (!isBulletedContent())
        return {};
    QStringList out;
    for (const QString& line : nonEmptyLines(content)) {
        QString rest = line.mid(kBullet.size());
        qsizetype start = 0;
        while (start < rest.size() && rest.at(start).isSpace())
            ++start;
        out.append(rest.mid(start));
    }
    return out;
}
