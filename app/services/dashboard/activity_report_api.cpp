#include "services/dashboard/activity_report_api.h"

#include "models/home/briefing_card_readers.h"
#include "models/home_widget.h"
#include "services/http/api_http_client.h"
#include "toolkit/log_categories.h"

#include <QJsonArray>

namespace {

bool activityReportHasText(const std::optional<QString>& value)
{
    return value && !value->isEmpty();
}

// The answer's `data` object, read as a report; the failures of a malformed answer say what was wrong.
std::optional<PeriodActivityReport> activityReportOf(const QJsonValue& data, QString& why)
{
    if (!data.isObject()) {
        why = QStringLiteral("Activity report missing data field");
        return std::nullopt;
    }
    return PeriodActivityReport::fromJson(data.toObject(), &why);
}

struct ActivityReportSlot {
    QString id;
    QDateTime generatedAt;
};

std::optional<ActivityReportSlot> activityReportSlotIn(const QJsonObject& row, QLatin1StringView key)
{
    const QJsonValue value = row.value(key);
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject slot = value.toObject();
    const QJsonValue id = slot.value(QLatin1StringView("id"));
    ActivityReportSlot out;
    out.id = id.isString() ? id.toString() : id.isDouble() ? QString::number(id.toInteger()) : QString();
    out.generatedAt = QDateTime::fromString(slot.value(QLatin1StringView("generatedAt")).toString(), Qt::ISODateWithMs);
    if (!out.generatedAt.isValid())
        out.generatedAt = QDateTime::currentDateTime();
    return out;
}

} // namespace

namespace activity_report_api {

QueryItems reportQuery(BriefingTimeWindow window, const std::optional<QString>& module,
                       const std::optional<QString>& shapeId, const std::optional<QString>& subjectId)
{
    QueryItems items { { QStringLiteral("window"), toWire(window) } };
    if (activityReportHasText(subjectId))
        items.append({ QStringLiteral("subjectId"), *subjectId });
    if (activityReportHasText(module)) {
        items.append({ QStringLiteral("module"), *module });
        if (activityReportHasText(shapeId))
            items.append({ QStringLiteral("shapeId"), *shapeId });
    }
    return items;
}

std::optional<QString> latestReportIdIn(const QJsonObject& reportsAnswer, const QString& subjectId)
{
    QJsonObject list;
    const QJsonValue data = reportsAnswer.value(QLatin1StringView("data"));
    if (data.isObject())
        list = data.toObject();
    else if (reportsAnswer.value(QLatin1StringView("subjects")).isArray())
        list = reportsAnswer;
    for (const QJsonValue& entry : list.value(QLatin1StringView("subjects")).toArray()) {
        if (!entry.isObject())
            continue;
        const QJsonObject row = entry.toObject();
        if (row.value(QLatin1StringView("subjectId")).toVariant().toString() != subjectId)
            continue;
        if (const std::optional<ActivityReportSlot> week = activityReportSlotIn(row, QLatin1StringView("lastWeek")))
            return week->id;
        std::optional<ActivityReportSlot> newest = activityReportSlotIn(row, QLatin1StringView("yesterday"));
        if (const std::optional<ActivityReportSlot> month = activityReportSlotIn(row, QLatin1StringView("lastMonth"));
            month && (!newest || month->generatedAt > newest->generatedAt))
            newest = month;
        if (newest)
            return newest->id;
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace activity_report_api

QCoro::Task<ApiResult<PeriodActivityReport>> getActivityReport(BriefingTimeWindow window, std::optional<QString> module,
                                                               std::optional<QString> shapeId,
                                                               std::optional<QString> subjectId)
{
    const QString path = url::appendQuery(QStringLiteral("/memory/activity-report"),
                                          activity_report_api::reportQuery(window, module, shapeId, subjectId));
    const HttpResponse answer = co_await ApiHttpClient::http().get(ApiHttpClient::url(path));
    if (!answer.isSuccess())
        co_return ApiError::fromFailedResponse(answer);
    const QJsonValue body = answer.data();
    if (!body.isObject())
        co_return ApiError::undecodable(answer.status, QStringLiteral("Unexpected activity-report response shape"));
    QString why;
    std::optional<PeriodActivityReport> report = activityReportOf(body.toObject().value(QLatin1StringView("data")), why);
    if (!report)
        co_return ApiError::undecodable(answer.status, why);
    co_return std::move(*report);
}

QCoro::Task<ApiResult<PeriodActivityReport>> fetchModuleActivityReport(HomeWidget card, BriefingTimeWindow window)
{
    if (window == BriefingTimeWindow::today)
        co_return ApiError::undecodable(0, QStringLiteral("window: fetchModuleActivityReport does not serve "
                                                          "BriefingTimeWindow.today"));
    const std::optional<QString> subject = readSubjectId(card);
    ApiResult<PeriodActivityReport> result = ApiError::undecodable(0, QString());
    if (subject) {
        result = co_await getActivityReport(window, std::nullopt, std::nullopt, subject);
        if (!result && result.error().kind == ApiErrorKind::HttpStatus && result.error().httpStatus == 404)
            co_return PeriodActivityReport::emptyForWindow(window);
        co_return result;
    }
    std::optional<QString> shapeId;
    if (card.metadata) {
        const QJsonValue value = card.metadata->value(widget_meta::shapeId);
        if (value.isString())
            shapeId = value.toString();
    }
    co_return co_await getActivityReport(window, readModuleId(card), shapeId, std::nullopt);
}

QCoro::Task<std::optional<QString>> latestReportIdForSubject(QString subjectId)
{
    const HttpResponse answer = co_await ApiHttpClient::http().get(ApiHttpClient::url(QStringLiteral("/reports")));
    if (!answer.isSuccess()) {
        qCInfo(lcDashboard).noquote() << QStringLiteral("[ReportsService] getLatestReportIdForSubject failed: ")
                                             + answer.failureText();
        co_return std::nullopt;
    }
    const QJsonValue body = answer.data();
    co_return body.isObject() ? activity_report_api::latestReportIdIn(body.toObject(), subjectId) : std::nullopt;
}
