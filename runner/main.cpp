// The quenby program: opens the main window, hands the command line to the application library and runs
// the event loop until the window closes or the process is asked to stop.
#include "app_entry.h"
#include "config/brand_config.h"
#include "platform/stop_signals.h"
#include "startup/guarded_application.h"
#include "startup_probe.h"

#include <QApplication>
#include <QWidget>


int main(int argc, char** argv)
{
    BrandConfig::initialize();
    GuardedApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("quenby"));
    QApplication::setApplicationName(QStringLiteral("quenby"));
    quitOnStopSignals(app);

    QWidget window;
    window.setWindowTitle(QStringLiteral("quenby"));
    window.setGeometry(10, 10, 1200, 800);
    StartupProbe::watch(&window);
    // The start-up shows the window once its content is ready.
    startApplication(&window, QApplication::arguments());
    return QApplication::exec();
}
