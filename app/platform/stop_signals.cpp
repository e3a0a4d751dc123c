#include "platform/stop_signals.h"

#include <QCoreApplication>

#ifdef Q_OS_UNIX
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int stopSignalsPipe[2] = {-1, -1};

void stopSignalsOnSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(stopSignalsPipe[0], &byte, 1);
}

} // namespace

void quitOnStopSignals(QCoreApplication& app)
{
    if (stopSignalsPipe[0] != -1 || ::socketpair(AF_UNIX, SOCK_STREAM, 0, stopSignalsPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(stopSignalsPipe[1], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [notifier] {
        notifier->setEnabled(false);
        char byte = 0;
        [[maybe_unused]] const auto got = ::read(stopSignalsPipe[1], &byte, 1);
        QCoreApplication::quit();
    });
    struct sigaction action {};
    action.sa_handler = stopSignalsOnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}
#else
void quitOnStopSignals(QCoreApplication&)
{
}
#endif
