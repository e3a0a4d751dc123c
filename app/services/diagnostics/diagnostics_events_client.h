// Small client telemetry events, sent to the back end in batches.
//
//     DiagnosticsEventsClient::emitEvent("onboarding.step", std::nullopt, {}, "completed", "welcome",
//                                        {.flow = "onboarding", .op = "client"});
//     DiagnosticsEventsClient::reportCrash(error.kind, stackText);
//
// While a user is signed in, batches go to /diagnostics/events with the session; while nobody is, only
// crash events are kept and they go to /diagnostics/anon-events without credentials. Events are sent
// 2 s after the first one is queued, or at once when 20 are waiting. Nothing here throws; failures are
// printed to the debug output with the prefix "[DiagEvents] ".
#pragma once

#include <QJsonObject>
#include <QString>

#include <QCoroTask>

#include <optional>
#include <utility>

class Clock;

// The named, optional parts of an event.
struct DiagnosticsEventOptions {
    std::optional<QString> traceId;
    std::optional<QString> trigger;
    std::optional<QString> flow;
    std::optional<QString> op;
    std::optional<QString> outcome;
};

class DiagnosticsEventsClient {
public:
    DiagnosticsEventsClient() = delete;

    static constexpr int kMaxQueued = 50;
    static constexpr int kBatchSize = 20;
    static constexpr qint64 kFlushDelayMs = 2000;
    static constexpr qint64 kAnswerLimitMs = 15000;
    static constexpr qint64 kAnonymousTimeoutMs = 8000;
    static constexpr qint64 kCrashQuietMs = 30 * 60 * 1000;
    static constexpr int kMaxCrashKeys = 200;
    // The word that tells the back end which kind of client sent a batch.
    static constexpr const char* kServiceWord = "desktop";
    static constexpr const char* kEventsPath = "/diagnostics/events";
    static constexpr const char* kAnonymousEventsPath = "/diagnostics/anon-events";

    // The action of crash events: "crash." followed by the application-error word.
    static QString crashAction();

    // Queues one event (dropped while signed out unless its action begins with "crash.").
    static void emitEvent(const QString& action, const std::optional<QString>& errClass, const QJsonObject& metadata,
                          const QString& status, const std::optional<QString>& step = std::nullopt,
                          const DiagnosticsEventOptions& options = {});
    // Turns an uncaught error into a crash event, at most one per error type and stack per 30 minutes.
    static void reportCrash(const QString& errorType, const std::optional<QString>& stackTrace);
    // Sign-out: empties the queue and invalidates a flush that is under way.
    static void resetForSignOut();

    // 8 lower-case hex digits: FNV-1a of the first five stack lines without addresses and line numbers.
    static QString stackHash(const std::optional<QString>& stackTrace);

    // State, for tests and diagnostics.
    static int queuedCount();
    static bool flushTimerPending();
    static bool flushing();
    // Completes when the flush that is running (if any) has ended.
    static QCoro::Task<> waitForIdle();

    // Seams: the clock of the timers and timestamps; back to a fresh process (tests).
    static void setClock(Clock* clock);
    static void resetForTest();

    struct State;
    static State& state();

private:
    struct Queued;
    static QCoro::Task<> flush();
    static std::optional<QString> device();
    static void startFlush();
};
