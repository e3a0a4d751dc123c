#include "state/app_lifecycle.h"

#include <QGuiApplication>
#include <QWindow>

AppLifecycle::AppLifecycle(QObject* parent)
    : QObject(parent)
{
}

AppLifecycle& AppLifecycle::instance()
{
    static AppLifecycle* lifecycle = [] {
        auto* made = new AppLifecycle(qGuiApp);
        QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, made, [made](Qt::ApplicationState state) {
            switch (state) {
            case Qt::ApplicationActive: made->report(AppLifecycleState::resumed); break;
            case Qt::ApplicationInactive: made->report(AppLifecycleState::inactive); break;
            case Qt::ApplicationHidden: made->report(AppLifecycleState::hidden); break;
            case Qt::ApplicationSuspended: made->report(AppLifecycleState::paused); break;
            }
        });
        QObject::connect(qGuiApp, &QCoreApplication::aboutToQuit, made, [made] { made->report(AppLifecycleState::detached); });
        return made;
    }();
    return *lifecycle;
}

void AppLifecycle::report(AppLifecycleState state)
{
    state_ = state;
    emit stateChanged(state);
}

void AppLifecycle::watchWindow(QWindow* window)
{
    if (!window)
        return;
    for (const QPointer<QWindow>& known : watched_)
        if (known == window)
            return;
    watched_.append(window);
    auto minimized = std::make_shared<bool>(window->windowStates().testFlag(Qt::WindowMinimized));
    connect(window, &QWindow::windowStateChanged, this, [this, minimized](Qt::WindowState state) {
        const bool now = state == Qt::WindowMinimized;
        if (now == *minimized)
            return;
        *minimized = now;
        report(now ? AppLifecycleState::hidden : AppLifecycleState::resumed);
    });
}
