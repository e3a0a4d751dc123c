// Where the updater's diagnostic lines go: console lines to the debug output (which the in-app console
// keeps), file-log lines to the file log. Tests watch both through an observer.
#pragma once

#include <QString>

#include <functional>

class UpdateLog {
public:
    UpdateLog() = delete;

    enum class Sink { Console, File };

    static void console(const QString& line);
    static void file(const QString& line);
    // Both sinks.
    static void both(const QString& line);

    // Sees every line as it is written (tests); null removes it.
    using Observer = std::function<void(Sink sink, const QString& line)>;
    static void setObserver(Observer observer);
    // Where file-log lines are written (by default the file log).
    using FileWriter = std::function<void(const QString& line)>;
    static void setFileWriter(FileWriter writer);
};
