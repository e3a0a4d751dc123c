// The process's Qt message handler: every message of every logging category (see
// toolkit/log_categories.h) is kept once by the in-app console and passed on to the handler installed
// before (the debug output on stderr); info, warning, critical and fatal messages are also written once
// to the file log with their secrets masked. Debug messages stay out of the file: they are the
// step-by-step trace a developer reads live.
//
// File-log entries read "[<time>] [<LVL> <category>] <text>" (LVL: INF, WRN, ERR).
#pragma once

#include <QString>
#include <QtGlobal>

class LogMessageHandler {
public:
    LogMessageHandler() = delete;

    // Installs the handler once, early in start-up; later calls do nothing while it is installed.
    // Messages printed before it reach only the debug output.
    static void install();
    // Puts back the handler that was installed before (tests).
    static void uninstall();
    static bool isInstalled();

    // What the file log keeps for one message (before masking).
    static QString fileText(QtMsgType type, const char* category, const QString& message);
};
