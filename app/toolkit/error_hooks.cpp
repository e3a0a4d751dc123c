#include "toolkit/error_hooks.h"

#include "toolkit/log_categories.h"

#include <QEvent>
#include <QObject>

#include <stdexcept>

#if defined(__GLIBC__)
#include <cstdlib>
#include <execinfo.h>
#endif

namespace {

struct ErrorHooksSinks {
    std::function<void(const CaughtError&)> crashEvent;
    std::function<bool(const CaughtError&)> appError;
};

ErrorHooksSinks& errorHooksSinks()
{
    static ErrorHooksSinks sinks;
    return sinks;
}

void errorHooksReportCrashEvent(const CaughtError& error)
{
    if (errorHooksSinks().crashEvent)
        errorHooksSinks().crashEvent(error);
}

[[noreturn]] void errorHooksOnTerminate()
{
    if (std::exception_ptr error = std::current_exception())
        ErrorHooks::onPlatformError(CaughtError::from(error, ErrorHooks::captureStack()));
    std::abort();
}

} // namespace

CaughtError CaughtError::from(std::exception_ptr error, QStringList stack)
{
    CaughtError caught;
    caught.kind = QStringLiteral("Error");
    caught.stack = std::move(stack);
    try {
        std::rethrow_exception(error);
    } catch (const std::logic_error& e) {
        caught.kind = QStringLiteral("StateError");
        caught.message = QString::fromUtf8(e.what());
    } catch (const std::exception& e) {
        caught.message = QString::fromUtf8(e.what());
    } catch (...) {
        caught.message = QStringLiteral("unknown error");
    }
    return caught;
}

QString ErrorHooks::stackText(const QStringList& stack)
{
    return stack.mid(0, kMaxStackLines).join(QLatin1Char('\n'));
}

void ErrorHooks::onToolkitError(const CaughtError& error, const QString& library, const QString& context)
{
    const QString stack = error.stack.isEmpty() ? QStringLiteral("<no stack>") : stackText(error.stack);
    qCCritical(lcToolkit).noquote() << QLatin1String(kToolkitTag) + QLatin1Char(' ') + error.message
            + QStringLiteral(" | library=") + library + QStringLiteral(" | context=") + context + QLatin1Char('\n') + stack;
    errorHooksReportCrashEvent(error);
}

bool ErrorHooks::onPlatformError(const CaughtError& error)
{
    qCCritical(lcToolkit).noquote() << QStringLiteral("[ASYNC_ERROR] ") + error.message + QLatin1Char('\n')
            + stackText(error.stack);
    const bool reported = errorHooksSinks().appError && errorHooksSinks().appError(error);
    if (!reported)
        errorHooksReportCrashEvent(error);
    return true;
}

bool ErrorHooks::deliverGuarded(QObject* receiver, QEvent* event, const std::function<bool()>& deliver)
{
    try {
        return deliver();
    } catch (...) {
        const CaughtError error = CaughtError::from(std::current_exception(), captureStack());
        QString context = QStringLiteral("while delivering event %1").arg(event ? int(event->type()) : -1);
        if (receiver)
            context += QStringLiteral(" to ") + QString::fromLatin1(receiver->metaObject()->className());
        onToolkitError(error, QStringLiteral("widgets library"), context);
        return false;
    }
}

QCoro::Task<> ErrorHooks::guardDetached(QCoro::Task<> task)
{
    try {
        co_await task;
    } catch (...) {
        onPlatformError(CaughtError::from(std::current_exception(), captureStack()));
    }
}

QStringList ErrorHooks::captureStack()
{
    QStringList lines;
#if defined(__GLIBC__)
    void* frames[64];
    const int count = ::backtrace(frames, 64);
    char** symbols = ::backtrace_symbols(frames, count);
    if (symbols) {
        // Skip this function's own frame.
        for (int i = 1; i < count; ++i)
            lines.append(QString::fromLocal8Bit(symbols[i]));
        std::free(symbols);
    }
#endif
    return lines;
}

void ErrorHooks::install()
{
    std::set_terminate(&errorHooksOnTerminate);
}

void ErrorHooks::setCrashEventSink(std::function<void(const CaughtError&)> sink)
{
    errorHooksSinks().crashEvent = std::move(sink);
}

void ErrorHooks::setAppErrorReporter(std::function<bool(const CaughtError&)> reporter)
{
    errorHooksSinks().appError = std::move(reporter);
}
