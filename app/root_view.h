// The root of the application's widget tree: owns the AppScope (the root models), the Router and the
// RouterView that shows it. restart() throws the whole tree away and builds it again from scratch.
#pragma once

#include <QWidget>

class AppScope;
class Router;
class RouterView;

class RootView : public QWidget {
    Q_OBJECT
public:
    explicit RootView(QWidget* parent = nullptr);

    AppScope* scope() const { return scope_; }
    Router* router() const { return router_; }
    RouterView* routerView() const { return routerView_; }

    // Rebuilds the whole tree with a fresh AppScope and router; the old ones are deleted once control
    // returns to the event loop.
    void restart();
    // How many times the tree was rebuilt.
    int restartCount() const { return restartCount_; }

signals:
    void restarted();

private:
    void build();

    AppScope* scope_ = nullptr;
    Router* router_ = nullptr;
    RouterView* routerView_ = nullptr;
    int restartCount_ = 0;
};
