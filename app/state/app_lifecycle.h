// The application's lifecycle as views see it: resumed (in the foreground), inactive (shown without the
// focus), hidden (minimized or hidden), paused (suspended by the system) and detached (going away).
// `AppLifecycle::instance()` follows Qt's application state and the windows it is asked to watch; the
// state is unknown until the first report. Tests make their own instance and call report().
#pragma once

#include <QObject>
#include <QPointer>

#include <optional>

class QWindow;

enum class AppLifecycleState { resumed, inactive, hidden, paused, detached };

class AppLifecycle : public QObject {
    Q_OBJECT
public:
    explicit AppLifecycle(QObject* parent = nullptr);

    // The process-wide one, connected to the application's state changes.
    static AppLifecycle& instance();

    std::optional<AppLifecycleState> state() const { return state_; }
    // Records `state` and announces it (also when it did not change: every report is a notification).
    void report(AppLifecycleState state);
    // Minimizing `window` reports hidden, bringing it back reports resumed. Each window is watched once.
    void watchWindow(QWindow* window);

signals:
    void stateChanged(AppLifecycleState state);

private:
    std::optional<AppLifecycleState> state_;
    QList<QPointer<QWindow>> watched_;
};
