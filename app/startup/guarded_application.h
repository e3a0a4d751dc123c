// The program's application object: an exception that escapes an event handler (paint, layout, input)
// goes to the toolkit error hook instead of ending the process.
#pragma once

#include <QApplication>

class GuardedApplication : public QApplication {
    Q_OBJECT
public:
    GuardedApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
