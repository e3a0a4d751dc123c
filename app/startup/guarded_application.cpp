#include "startup/guarded_application.h"

#include "toolkit/error_hooks.h"

GuardedApplication::GuardedApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    return ErrorHooks::deliverGuarded(receiver, event, [&] { return QApplication::notify(receiver, event); });
}
