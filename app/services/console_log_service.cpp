#include "services/console_log_service.h"

#include <QCoreApplication>
#include <QThread>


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

LogLevel ConsoleLogService::levelOf(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return LogLevel::Debug;
    case QtWarningMsg:
        return LogLevel::Warning;
    case QtCriticalMsg:
    case QtFatalMsg:
        return LogLevel::Error;
    case QtInfoMsg:
        break;
    }
    return LogLevel::Info;
}

void ConsoleLogService::capture(QtMsgType type, const char* category, const QString& message)
{
    auto& service = instance();
    const LogLevel level = levelOf(type);
    const QString area = QString::fromLatin1(category ? category : "default");
    // Worker threads print too: their lines join the list on the service's own thread.
    if (QThread::currentThread() == service.thread())
        service.addLog(message, level, area);
    else
        QMetaObject::invokeMethod(&service, [message, level, area] { instance().addLog(message, level, area); },
                                  Qt::QueuedConnection);
}

void ConsoleLogService::log(const QString& text, LogLevel level)
{
    addLog(QStringLiteral("[Messaging] ") + text, level);
}

void ConsoleLogService::addLog(const QString& message, LogLevel level, const QString& category)
{
    ConsoleLogEntry entry {message, level, QDateTime::currentDateTime(), category};
    if (entry.message.size() > kMaxEntryChars)
        entry.message = message.left(kMaxEntryChars) + QStringLiteral("... [cut, %1 characters]").arg(message.size());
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
        if (!filterText.isEmpty() && !entry.message.contains(filterText, Qt::CaseInsensitive)
            && !entry.category.contains(filterText, Qt::CaseInsensitive))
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
    for (const auto& entry : entries) {
        const QString area = entry.category.isEmpty() ? QString() : entry.category + QStringLiteral(": ");
        lines << formatConsoleTime(entry.time) + QStringLiteral(" [") + label(entry.level) + QStringLiteral("] ") + area
                + entry.message;
    }
    return lines.join(QLatin1Char('\n'));
}
