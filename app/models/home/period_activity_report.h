// What happened in a past window (yesterday, last week, last month), for the whole account, one subject or
// one dashboard module, as the server wrote it: a status, the report's text (one paragraph or bullet per
// line) and its days.
#pragma once

#include "models/briefing_time_window.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

enum class PeriodReportStatus { ready, empty };
enum class PeriodReportScope { subject, module, global };
struct PeriodReportDay {
    QDateTime day;
    QString headline;    // trimmed, never empty
    QStringList bullets; // trimmed, none empty

    // None unless an object with a parsable `day` and a non-blank `headline`.
    static std::optional<PeriodReportDay> tryParse(const QJsonValue& value);
};

struct PeriodActivityReport {
    PeriodReportStatus status = PeriodReportStatus::empty;
    PeriodReportScope scope = PeriodReportScope::global;
    std::optional<QDateTime> generatedAt;
    std::optional<QString> content;
    std::optional<QString> title;
    std::optional<QString> subjectName;
    QList<PeriodReportDay> days;

    // Reads the answer's `data` object. A text field holding another type fails the read (none, with the
    // reason in `error`); `generatedAt` of another type, or unparsable, is simply absent.
    static std::optional<PeriodActivityReport> fromJson(const QJsonObject& json, QString* error = nullptr);
    // The report of a subject the server has nothing on.
    static PeriodActivityReport emptyForWindow(BriefingTimeWindow window);

    // True when every non-blank line of the content starts with "• " (and there is one).
    bool isBulletedContent() const;
    // The content lines without their bullets; empty unless bulleted.
    QStringList bulletLines() const;
};

// Where a report's load stands; `report` is set when loaded.
enum class ReportLoadStatus { loading, loaded, error };
struct ReportLoad {
    ReportLoadStatus status = ReportLoadStatus::loading;
    std::optional<PeriodActivityReport> report;
};
