// Keeps the application's log messages in memory (the newest 2,000 entries) for the in-app console.
// The message handler (services/log_message_handler.h) hands every message here once; lines printed
// before it is installed are not kept. Nothing here is written to disk: the persistent log is the file log.
#pragma once

#include "models/wire_enum.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

enum class LogLevel { Debug, Info, Warning, Error };

QString toWire(LogLevel level);
template <>
std::optional<LogLevel> fromWire<LogLevel>(const QString& wire);
// "DBG", "INF", "WRN", "ERR".
QString label(LogLevel level);

struct ConsoleLogEntry {
    QString message;
    LogLevel level = LogLevel::Info;
    QDateTime time;
    QString category; // the logging category ("quenby.http"); empty for the console's own lines
};

class ConsoleLogService : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxEntries = 2000;
    // Characters kept of one entry; a longer message is cut and says how long it was.
    static constexpr qsizetype kMaxEntryChars = 4000;

    static ConsoleLogService& instance();

    // Keeps one message of the process's log: debug messages become debug entries, info messages info
    // entries, warnings warning entries, critical and fatal messages error entries. Callable from any
    // thread (the entry joins the list on the service's own thread).
    static void capture(QtMsgType type, const char* category, const QString& message);
    static LogLevel levelOf(QtMsgType type);

    // Adds "[Messaging] <text>" at `level`.
    void log(const QString& text, LogLevel level);
    void info(const QString& text) { log(text, LogLevel::Info); }
    void warn(const QString& text) { log(text, LogLevel::Warning); }
    void error(const QString& text) { log(text, LogLevel::Error); }

    // The kept entries, oldest first.
    QList<ConsoleLogEntry> logs() const { return entries_; }
    // Forgets every kept entry; nothing is published.
    void clear() { entries_.clear(); }

    // Adds an entry now (the capture and log() come here).
    void addLog(const QString& message, LogLevel level, const QString& category = {});

signals:
    // Every entry as it is added.
    void entryAdded(const ConsoleLogEntry& entry);

private:
    ConsoleLogService() = default;
    QList<ConsoleLogEntry> entries_;
};

// The entries the console shows: those at or above `minimum` (all when none) whose message or category
// contains `filterText` in any case (so "quenby.http" shows one area).
QList<ConsoleLogEntry> filterConsoleEntries(const QList<ConsoleLogEntry>& entries, std::optional<LogLevel> minimum,
                                            const QString& filterText);
// "09:05:03.007".
QString formatConsoleTime(const QDateTime& time);
// One line per entry: "<time> [<label>] <message>", or "<time> [<label>] <category>: <message>".
QString consoleEntriesText(const QList<ConsoleLogEntry>& entries);
