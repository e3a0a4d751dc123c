// Tells the back end when the home dashboard could not load its widgets, so that the support team is
// notified. A report that is not confirmed waits in the preferences ("diagnostics.pending_reports") and
// is sent again after the first frame of the next start or when the connection comes back.
//
//     const ReportOutcome outcome = co_await DiagnosticsReporter::report(error);
//     if (outcome == ReportOutcome::queued) ...                    // "we'll report it once you're online"
//     const auto later = co_await DiagnosticsReporter::outcomeFor(); // delivered since?
//
// Nothing here throws; messages go to the debug output with the prefix "[Diagnostics] ".
#pragma once

#include "models/wire_enum.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <QCoroTask>

#include <optional>

class Clock;
class ConnectivityService;

enum class ReportOutcome {
    delivered, // the back end confirmed that it notified the team
    queued,    // not confirmed; kept for a later attempt
};

QString toWire(ReportOutcome outcome);
template <>
std::optional<ReportOutcome> fromWire<ReportOutcome>(const QString& wire);
QString label(ReportOutcome outcome);

class DiagnosticsReporter {
public:
    DiagnosticsReporter() = delete;

    static constexpr const char* kQueueKey = "diagnostics.pending_reports";
    static constexpr const char* kClientFailurePath = "/diagnostics/client-failure";
    static constexpr const char* kSurface = "dashboard";
    static constexpr const char* kErrorClass = "widget_fetch_failed";
    static constexpr qint64 kCooldownMs = 30 * 60 * 1000;
    static constexpr int kMaxQueued = 20;
    static constexpr qint64 kLogTailBytes = 65536;
    static constexpr int kLogTailLines = 100;

    // Reports a failed widget fetch, at most once per user per 30 minutes (a repeat within that time
    // gives the earlier outcome and sends nothing).
    static QCoro::Task<ReportOutcome> report(QString errorDetail);
    // The outcome last recorded for the current user, or nothing.
    static QCoro::Task<std::optional<ReportOutcome>> outcomeFor();
    // Tries every queued report once; one run at a time.
    static QCoro::Task<> flushQueued();
    // Runs flushQueued whenever `service` sees the machine come back online.
    static void attachTo(ConnectivityService& service);

    // The redacted last lines of the file log, or empty.
    static QString logTail();
    // The queued records, oldest first.
    static QJsonArray readQueue();

    // Seams (tests): the clock of the cool-down and timestamps; back to a fresh process.
    static void setClock(Clock* clock);
    static void resetForTest();

private:
    static QCoro::Task<std::optional<QString>> currentUserId();
    static QString cooldownKey(const std::optional<QString>& userId);
    static QJsonObject buildPayload(const QString& errorDetail, const std::optional<QString>& userId);
    static QString deviceModel();
    static QCoro::Task<bool> send(QJsonObject record);
    static void enqueue(const QJsonObject& record);
    static bool writeQueue(const QJsonArray& queue);
    static QCoro::Task<> flushQueuedImpl();
};
