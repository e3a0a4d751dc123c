// Shared pieces of the start-up tests: captured debug output and a file log in a temporary folder.
#pragma once

#include "services/file_logger.h"
#include "services/log_message_handler.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// Keeps every debug line printed while it exists (and still passes it on).
class StartupOutputCapture {
public:
    StartupOutputCapture();
    ~StartupOutputCapture();
    const QStringList& lines() const;
    // Index of the first line equal to `line`, or -1.
    int indexOf(const QString& line) const { return lines().indexOf(line); }
};

// Points the file log at a fresh folder and installs the message handler for the test's lifetime.
class StartupFileLog {
public:
    StartupFileLog()
    {
        FileLogger::setDocumentsFolder(dir_.path());
        LogMessageHandler::install();
    }
    ~StartupFileLog()
    {
        LogMessageHandler::uninstall();
        FileLogger::setDocumentsFolder(QString());
    }
    // The texts of the entries (without their time stamps, levels and categories), in order; multi-line
    // entries joined.
    QStringList entries() const;
    QString text() const;

private:
    QTemporaryDir dir_;
};
