// Forwards crash reports to the back end's crash-report endpoint (POST /diagnostics/crash-report, a
// multipart form with the record as the field `report` and, for native crashes, the minidump as `dump`).
//
//     if (!CrashReportService::instance().reportAppError(kind, message, stack))
//         DiagnosticsEventsClient::reportCrash(kind, stack);
//     co_await CrashReportService::instance().flushPending();   // once, after the first frame
//
// Application errors are posted while a user is signed in, at most once per error class per hour.
// Native crashes are the pairs "<stem>.dmp" + "<stem>.json" that the runner writes into
// %LOCALAPPDATA%/Quenby/crashes: they are uploaded after sign-in (newest first) and deleted when
// delivered or rejected for good; pairs older than 30 days and all but the 10 newest are removed.
// Nothing here throws; failures go to the file log with the prefix "[CRASH_FORWARDER] ".
#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QMetaObject>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <memory>
#include <optional>
#include <utility>

class Clock;
struct HttpResponse;

// A report record: keys in the order they are written.
using CrashRecord = QList<std::pair<QString, QJsonValue>>;

class CrashReportService {
public:
    // Marks application-level crash records and events, as opposed to "native".
    static constexpr const char* kAppErrorWord = "app";
    static constexpr const char* kCrashReportPath = "/diagnostics/crash-report";
    static constexpr qint64 kReportQuietMs = 60 * 60 * 1000;
    static constexpr qint64 kMaxPairAgeMs = 2592000LL * 1000;
    static constexpr int kMaxPairs = 10;
    static constexpr int kMaxRecordBytes = 30720;
    static constexpr qint64 kNativeUploadTimeoutMs = 30000;
    static constexpr int kMaxErrorDetailChars = 2000;
    static constexpr int kMaxStackTraceChars = 8000;

    static CrashReportService& instance();

    // True when a report was started; false when the caller should emit the crash event instead
    // (nobody signed in, or the same error class was reported within the hour).
    bool reportAppError(const QString& errorClass, const QString& errorDetail, const QString& stackTrace);
    // The native-pair work of this process; runs once, a later call completes at once.
    QCoro::Task<> flushPending();

    // The crash folder, or nothing when LOCALAPPDATA is unset or empty.
    static std::optional<QString> crashDir();
    // The stems of the folder's pairs, newest first (descending text order).
    static QStringList pairStems(const QString& dir);
    // Cuts the record (stack trace first, then error detail, each halved) until its JSON fits in 30,720
    // bytes, and returns that JSON.
    static QByteArray encodeReportWithByteSafety(CrashRecord record);

    bool flushInFlight() const { return flushInFlight_; }
    bool listenerAttached() const { return listenerAttached_; }
    // Completes when the upload pass that is running (if any) has ended.
    QCoro::Task<> waitForFlush();

    // Seams (tests).
    void setClock(Clock* clock);
    void resetForTest();

private:
    CrashReportService() = default;

    QCoro::Task<> postAppError(QString errorClass, QString errorDetail, QString stackTrace);
    void sweepAge(const QString& dir);
    void enforceCap(const QString& dir);
    void attachOneShotAuthListener();
    QCoro::Task<> flushNow();
    QCoro::Task<> flushImpl(QString dir);
    QCoro::Task<bool> uploadPair(QString dumpPath, QString reportPath, QString stem);
    static CrashRecord minimalReport();
    static void deletePairBestEffort(const QString& dir, const QString& stem);
    qint64 nowMs() const;

    Clock* clock_ = nullptr;
    QHash<QString, qint64> lastReport_;
    bool flushInFlight_ = false;
    bool listenerAttached_ = false;
    bool flushStarted_ = false;
    QMetaObject::Connection listener_;
    struct FlushWaiters;
    std::shared_ptr<FlushWaiters> flushWaiters_;
};
