// The yardstick of the start-up benchmark: a bare Qt Widgets window of the same size with one label,
// built with the same compiler settings as the program.
#include "../../runner/startup_probe.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.setGeometry(10, 10, 1200, 800);
    (new QVBoxLayout(&window))->addWidget(new QLabel(QStringLiteral("Sign in")));
    StartupProbe::watch(&window);
    window.show();
    return QApplication::exec();
}
