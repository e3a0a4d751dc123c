#include "services/console_log_service.h"

#include <QCoreApplication>
#include <QThread>

namespace {
QtMessageHandler& consolePreviousHandler()
{
    static QtMessageHandler previous = nullptr;
    return previous;
}

LogLevel consoleLevelOf(QtMsgType type)
{
    switch (type) {
    case QtWarningMsg:
        return LogLevel::Warning;
    case QtCriticalMsg:
    case QtFatalMsg:
        return LogLevel::Error;
    case QtDebugMsg:
    case QtInfoMsg:
        break;
    }
    return LogLevel::Info;
}

void consoleCaptureMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    auto& service = ConsoleLogService::instance();
    const LogLevel level = consoleLevelOf(type);
    // Worker threads print too: their lines join the list on the service's own thread.
    if (QThread::currentThread() == service.thread())
        service.addLog(message, level);
    else
        QMetaObject::invokeMethod(&service, [message, level] { ConsoleLogService::instance().addLog(message, level); },
                                  Qt::QueuedConnection);
    if (auto previous = consolePreviousHandler())
        previous(type, context, message);
}
} // namespace

QString toWire(LogLevel level)
{
    switch (level) {
    case LogLevel::Debug:
        return QStringLiteral("debug");
    case LogLevel::Warning:
        return QStringLiteral("warning");
    case LogLevel::Error:
        return QStringLiteral("error");
    case LogLevel::Info:
        break;
    }
    return QStringLiteral("info");
}

template <>
std::optional<LogLevel> fromWire<LogLevel>(const QString& wire)
{
    for (auto level : {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error}) {
        if (toWire(level) == wire)
            return level;
    }
    return std::nullopt;
}

QString label(LogLevel level)
{
    switch (level) {
    case LogLevel::Debug:
        return QStringLiteral("DBG");
    case LogLevel::Warning:
        return QStringLiteral("WRN");
    case LogLevel::Error:
        return QStringLiteral("ERR");
    case LogLevel::Info:
        break;
    }
    return QStringLiteral("INF");
}

ConsoleLogService& ConsoleLogService::instance()
{
    // Never freed: messages may still be printed while the process shuts down.
    static auto* service = new ConsoleLogService();
    return *service;
}

void ConsoleLogService::initialize()
{
    if (capturing_)
        return;
    capturing_ = true;
    consolePreviousHandler() = qInstallMessageHandler(consoleCaptureMessage);
}

void ConsoleLogService::log(const QString& text, LogLevel level)
{
    addLog(QStringLiteral("[Messaging] ") + text, level);
}

void ConsoleLogService::addLog(const QString& message, LogLevel level)
{
    ConsoleLogEntry entry {message, level, QDateTime::currentDateTime()};
    entries_.append(entry);
    if (entries_.size() > kMaxEntries)
        entries_.remove(0, entries_.size() - kMaxEntries);
    emit entryAdded(entry);
}

QList<ConsoleLogEntry> filterConsoleEntries(const QList<ConsoleLogEntry>& entries, std::optional<LogLevel> minimum,
                                            const QString& filterText)
{
    QList<ConsoleLogEntry> visible;
    for (const auto& entry : entries) {
        if (minimum && static_cast<int>(entry.level) < static_cast<int>(*minimum))
            continue;
        if (!filterText.isEmpty() && !entry.message.contains(filterText, Qt::CaseInsensitive))
            continue;
        visible.append(entry);
    }
    return visible;
}

QString formatConsoleTime(const QDateTime& time)
{
    return time.toString(QStringLiteral("HH:mm:ss.zzz"));
}

QString consoleEntriesText(const QList<ConsoleLogEntry>& entries)
{
    QStringList lines;
    for (const auto& entry : entries)
        lines << formatConsoleTime(entry.time) + QStringLiteral(" [") + label(entry.level) + QStringLiteral("] ") + entry.message;
    return lines.join(QLatin1Char('\n'));
}
