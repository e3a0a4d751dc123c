// Past-window activity reports of a home card, and the latest report of a subject.
//
// `getActivityReport`: GET /memory/activity-report?window=<wire>[&subjectId][&module[&shapeId]] read from
// the envelope's `data` object. `fetchModuleActivityReport(card, window)`: a subject-bound card asks by
// subject only; any other card by its module and shape id. A 404 of a subject request is the subject's
// empty report; every other failure comes back. `today` is never requested: it fails at once.
//
// `latestReportIdForSubject(subjectId)`: GET /reports, the first subject row with that id: its last-week
// report, else the newer of its yesterday and last-month reports; none on any failure (logged).
#pragma once

#include "models/briefing_time_window.h"
#include "models/home/period_activity_report.h"
#include "services/http/api_result.h"
#include "utils/url_helpers.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QString>

#include <optional>

struct HomeWidget;

namespace activity_report_api {

// The query of a report request, in the order it is written: window, subjectId, module, shapeId (the shape
// id only together with a module); blank values are left out.
QueryItems reportQuery(BriefingTimeWindow window, const std::optional<QString>& module,
                       const std::optional<QString>& shapeId, const std::optional<QString>& subjectId);

// The id of a subject's latest report in a /reports answer (enveloped or bare); none when there is none.
std::optional<QString> latestReportIdIn(const QJsonObject& reportsAnswer, const QString& subjectId);

} // namespace activity_report_api

QCoro::Task<ApiResult<PeriodActivityReport>> getActivityReport(BriefingTimeWindow window, std::optional<QString> module,
                                                               std::optional<QString> shapeId,
                                                               std::optional<QString> subjectId);
QCoro::Task<ApiResult<PeriodActivityReport>> fetchModuleActivityReport(HomeWidget card, BriefingTimeWindow window);
QCoro::Task<std::optional<QString>> latestReportIdForSubject(QString subjectId);
