// A ready period report: its title, what it covers ("For Acme", or, for the account-wide report, "This is
// your overall activity, not just <card>."), when it was compiled (told in the operator's zone, filled in
// once the zone is known), and its body: one entry per day for a module report with several days, else its
// content as bullet rows or as plain text.
#pragma once

#include "models/home/period_activity_report.h"

#include <QString>
#include <QWidget>

#include <optional>

class ThemedLabel;

// The wording of a ready report, without widgets.
namespace period_report_text {
// "Your overall activity" for the account-wide report; else its title; else "<Window> report".
QString title(BriefingTimeWindow window, const PeriodActivityReport& report);
// The context line: "This is your overall activity, not just <moduleTitle>." for the account-wide report,
// "For <subject or module>" otherwise, none when there is nothing to name.
std::optional<QString> contextLine(const PeriodActivityReport& report, const QString& moduleTitle,
                                   const QString& subjectName);
// "5 Mar": the day of the month and the English month abbreviation of the date as given.
QString dayLabel(const QDateTime& day);
// Whether the body is one entry per day (a module report with more than one day).
bool showsDays(const PeriodActivityReport& report);
} // namespace period_report_text

// One day of a module report: its date, headline and bullets.
class PeriodReportDayEntry : public QWidget {
    Q_OBJECT
public:
    explicit PeriodReportDayEntry(const PeriodReportDay& day, QWidget* parent = nullptr);
};

class PeriodReportReady : public QWidget {
    Q_OBJECT
public:
    PeriodReportReady(BriefingTimeWindow window, const PeriodActivityReport& report, const QString& moduleTitle,
                      const QString& subjectName, QWidget* parent = nullptr);

    // The compiled-at line (null without `generatedAt`); hidden until the operator zone is known.
    ThemedLabel* compiledLine() const { return compiled_; }

private:
    void refreshCompiled();

    std::optional<QDateTime> generatedAt_;
    ThemedLabel* compiled_ = nullptr;
};
