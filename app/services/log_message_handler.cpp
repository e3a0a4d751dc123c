#include "services/log_message_handler.h"

#include "services/console_log_service.h"
#include "services/file_logger.h"

#include <QMutex>
#include <QMutexLocker>

#include <atomic>

namespace {

struct LogHandlerState {
    QtMessageHandler previous = nullptr;
    std::atomic<bool> installed {false};
    // Entries are appended one at a time: messages arrive from worker threads too.
    QMutex fileMutex;
};

LogHandlerState& logHandlerState()
{
    // Never freed: messages may still be printed while the process shuts down.
    static auto* state = new LogHandlerState();
    return *state;
}

const char* logHandlerLevel(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return "DBG";
    case QtInfoMsg:
        return "INF";
    case QtWarningMsg:
        return "WRN";
    case QtCriticalMsg:
    case QtFatalMsg:
        break;
    }
    return "ERR";
}

void logHandlerHandle(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    auto& state = logHandlerState();
    // A message printed while this one is written (the file log reporting a failed write) goes only to
    // the debug output, so a broken file log cannot loop.
    static thread_local bool writing = false;
    if (!writing) {
        writing = true;
        if (type != QtDebugMsg) {
            QMutexLocker lock(&state.fileMutex);
            FileLogger::log(LogMessageHandler::fileText(type, context.category, message));
        }
        ConsoleLogService::capture(type, context.category, message);
        writing = false;
    }
    if (state.previous)
        state.previous(type, context, message);
}

} // namespace

QString LogMessageHandler::fileText(QtMsgType type, const char* category, const QString& message)
{
    return QStringLiteral("[%1 %2] ").arg(QLatin1StringView(logHandlerLevel(type)),
                                           QLatin1StringView(category ? category : "default"))
        + message;
}

void LogMessageHandler::install()
{
    auto& state = logHandlerState();
    if (state.installed.exchange(true))
        return;
    ConsoleLogService::instance(); // made here, so that it lives on this (the main) thread
    state.previous = qInstallMessageHandler(&logHandlerHandle);
    if (state.previous == &logHandlerHandle)
        state.previous = nullptr;
}

void LogMessageHandler::uninstall()
{
    auto& state = logHandlerState();
    if (!state.installed.exchange(false))
        return;
    qInstallMessageHandler(state.previous);
    state.previous = nullptr;
}

bool LogMessageHandler::isInstalled() { return logHandlerState().installed; }
