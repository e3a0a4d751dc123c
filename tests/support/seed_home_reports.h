// The briefing's period reports on the stand-in service (general API host):
// - GET /memory/activity-report?window=...: a subject's report when `subjectId` is given (a 404 for
//   kQuietSubject), else a module report (three days for last week and last month, one for yesterday; a
//   500 for kBrokenModule), else the account-wide report.
// - GET /reports: the subject rows whose latest report the goal rows open; GET /reports/:id: that report.
#pragma once

#include <QJsonObject>
#include <QString>

class StandInService;

namespace seed_home_reports {

inline const QString kQuietSubject = QStringLiteral("subject-quiet");
inline const QString kBrokenModule = QStringLiteral("broken_module");
// Has a last-week report: its id holds a slash and a space, so the route must encode it.
inline const QString kWeeklySubject = QStringLiteral("subject-acme");
inline const QString kWeeklyReportId = QStringLiteral("rep acme/week");
// Has yesterday's and last month's reports; last month's is the newer.
inline const QString kMonthlySubject = QStringLiteral("subject-river");
inline const QString kMonthlyReportId = QStringLiteral("rep-river-month");

// The report the stand-in answers for a query, as the `data` of the envelope.
QJsonObject reportFor(const QString& window, const QString& module, const QString& subjectId);
// The GET /reports answer.
QJsonObject reportsList();
void serve(StandInService& service);

} // namespace seed_home_reports
