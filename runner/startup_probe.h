// The mark a program prints when its window's first paint has been done, for the start-up benchmark:
// with QUENBY_STARTUP_PROBE set, one line "first-paint" on standard output after the first paint of
// `window` (on the next turn of the event loop, so the paint has been flushed). With the variable set to
// "exit" the program then ends at once, so a profiler sees the start-up alone.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QObject>

#include <cstdio>
#include <cstdlib>

class StartupProbe : public QObject {
public:
    static void watch(QObject* window)
    {
        if (qEnvironmentVariableIsSet("QUENBY_STARTUP_PROBE"))
            window->installEventFilter(new StartupProbe(window));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            QMetaObject::invokeMethod(this, [] {
                std::fputs("first-paint\n", stdout);
                std::fflush(stdout);
                if (qgetenv("QUENBY_STARTUP_PROBE") == "exit")
                    std::_Exit(0);
            }, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    explicit StartupProbe(QObject* parent) : QObject(parent) { }
    bool seen_ = false;
};
