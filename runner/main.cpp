// The quenby program: opens the main window, hands the command line to the application library and runs
// the event loop until the window closes or the process is asked to stop.
#include "app_entry.h"
#include "config/brand_config.h"
#include "startup/guarded_application.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QWidget>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int stopSignalPipe[2] = {-1, -1};

void onStopSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(stopSignalPipe[0], &byte, 1);
}

// SIGTERM and SIGINT end the event loop the same way closing the window does.
void quitOnStopSignals(QApplication& app)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, stopSignalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(stopSignalPipe[1], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [notifier] {
        notifier->setEnabled(false);
        char byte = 0;
        [[maybe_unused]] const auto got = ::read(stopSignalPipe[1], &byte, 1);
        QApplication::quit();
    });
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

} // namespace
#endif

int main(int argc, char** argv)
{
    BrandConfig::initialize();
    GuardedApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("quenby"));
    QApplication::setApplicationName(QStringLiteral("quenby"));
#ifdef Q_OS_UNIX
    quitOnStopSignals(app);
#endif

    QWidget window;
    window.setWindowTitle(QStringLiteral("quenby"));
    window.setGeometry(10, 10, 1200, 800);
    // The start-up shows the window once its content is ready.
    startApplication(&window, QApplication::arguments());
    return QApplication::exec();
}
