// The root of the application's widget tree: the root models (AppScope), the router and the
// RouterView that shows it, wrapped in the root frame layers (caption bar, force-update gate, app-lock
// gate). A whole-tree restart (restart(), or a new AppRestart value) builds all of it afresh while the
// process-wide services live on. Mounted, it is the application's lifecycle observer and schedules the
// deferred start-up work after each build and resize.
//
// Root view and scope. `RootView` owns an `AppScope` (root models), a `Router` and the `RouterView` that shows it,
// wrapped in `RootFrameLayers` (`root_frame_layers.h`: slots `captionBar`, `forceUpdateGate`, `appLockGate`; an
// empty slot passes through). The twelve root models are listed in `root_models.cpp` (one line each;
// `scope.setFactory<T>` makes a model on its first read; unbuilt models have an empty slot).
// `AppRestart::restart()` (or `RootView::restart()`) builds all three afresh (the old ones leave the tree at once
// and are deleted from the event loop); `restartCount()` counts restarts, `restarted()` signals them. Root models:
// `scope->setModel(new AuthState(...))` (the scope owns it; one model per type) and
// `AppScope::of(this)->model<AuthState>()` from any widget (ancestors first, then the window, so overlay content
// finds it too). `findAncestor<T>(widget)` (`toolkit/widgets/find_ancestor.h`) finds the nearest enclosing holder
// widget of a type.
#pragma once

#include "models/screen_page_info.h"

#include <QPointer>
#include <QWidget>

#include <any>

class AppScope;
class Router;
class RouterView;

class RootView : public QWidget {
    Q_OBJECT
public:
    explicit RootView(QWidget* parent = nullptr);
    ~RootView() override;

    AppScope* scope() const { return scope_; }
    Router* router() const { return router_; }
    // Null once the force-update gate discarded the screens.
    RouterView* routerView() const;

    // Rebuilds the whole tree with a fresh AppScope and router; the old ones are deleted once control
    // returns to the event loop.
    void restart();
    // How many times the tree was rebuilt.
    int restartCount() const { return restartCount_; }

    // Opens the team switching page for a saved team (the authentication service asks for it).
    void openTeamSwitching(const QString& leaderName, std::any membership);
    // Logs the lifecycle state and, on resume, probes the secure store, registers the device and checks
    // for updates.
    void handleLifecycleState(Qt::ApplicationState state);

    // The mounted root view (the context above every screen), its current router, and the page
    // information of the router's top page; null when none.
    static RootView* current();
    static Router* currentRouter();
    static ScreenPageInfoPtr currentPageInfo();

signals:
    void restarted();

protected:

private:
    void build();
    void followThemeMode();
    void afterBuild();

    AppScope* scope_ = nullptr;
    Router* router_ = nullptr;
    QPointer<QWidget> routerView_;
    QWidget* frame_ = nullptr;
    int restartCount_ = 0;
    int lastRestartValue_ = 0;
};
