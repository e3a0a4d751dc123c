// The two process-wide error hooks: errors the widget toolkit catches while it delivers an event (an
// exception out of an event handler, a paint or a layout), and errors nothing else caught (detached
// coroutines, terminate). Both log one critical message of the "quenby.toolkit" category with at most
// 12 stack lines and report; neither ends the process unless the runtime itself is terminating.
//
// `ErrorHooks`: `onToolkitError` ("[QT_ERROR] …", exceptions out of event delivery) and `onPlatformError`
// ("[ASYNC_ERROR] …"; wrap work you start and do not await in `ErrorHooks::guardDetached(task)`); both log at most
// 12 stack lines. Reporters plug in with `setCrashEventSink` / `setAppErrorReporter`.
#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>

class QEvent;
class QObject;

struct CaughtError {
    QString kind; // "StateError" for a bad-state error (std::logic_error), "Error" otherwise
    QString message;
    QStringList stack; // innermost first; empty when there is none

    static CaughtError from(std::exception_ptr error, QStringList stack = {});
};

class ErrorHooks {
public:
    ErrorHooks() = delete;

    static constexpr int kMaxStackLines = 12;
    // The toolkit-error tag.
    static constexpr const char* kToolkitTag = "[QT_ERROR]";

    // The first 12 lines joined with line breaks.
    static QString stackText(const QStringList& stack);

    // Toolkit hook. `library` names the part of the toolkit that caught it, `context` what it was doing.
    static void onToolkitError(const CaughtError& error, const QString& library, const QString& context);
    // Platform hook; always answers true (handled).
    static bool onPlatformError(const CaughtError& error);

    // Runs `deliver` (an event delivery) and hands an exception it throws to the toolkit hook; answers
    // false for an event whose delivery failed.
    static bool deliverGuarded(QObject* receiver, QEvent* event, const std::function<bool()>& deliver);
    // Awaits `task` and hands an error it ends with to the platform hook (work started and not awaited).
    static QCoro::Task<> guardDetached(QCoro::Task<> task);

    // The current call stack (empty where the platform cannot tell).
    static QStringList captureStack();
    // Installs the terminate handler (uncaught errors outside the event loop reach the platform hook).
    static void install();

    // Where errors are reported: a crash event (diagnostics events) and, for application errors, the
    // crash report (answers false when nobody is signed in or the same kind was reported within the
    // hour). Installed by those services; without them nothing is reported.
    static void setCrashEventSink(std::function<void(const CaughtError&)> sink);
    static void setAppErrorReporter(std::function<bool(const CaughtError&)> reporter);
};
