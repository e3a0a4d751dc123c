// The navigation stack over a route table: `go` replaces the location, `push` stacks a page and waits
// for its result, `pop` returns one. Headless: RouterView shows what `pages()` holds.
//
// Navigating. `Router::of(this)` finds the router. `router->go(location, extra)` replaces the stack; `QVariant
// result = co_await router->push(location, extra)` stacks a page and finishes when it is popped (null when it
// leaves any other way: a `go`, a redirect on refresh, the router's end); `router->pop(result)`; `canPop()`;
// `router->location()` is a `ValueNotifier<QString>` of the current location. Extras are `std::any` (any copyable
// type). After a `co_await`, check a `QPointer` to your widget.
#pragma once

#include "toolkit/completer.h"
#include "toolkit/route_matcher.h"
#include "toolkit/value_notifier.h"

#include <QObject>
#include <QVariant>

class QWidget;

// One page of the stack, bottom first. A page of a shell route's child carries the shell and a shell
// key; consecutive pages with the same shell key show inside one shell frame.
struct RouterPage {
    QString key; // stays the same while the page stays in the stack
    QString location; // the page's own location (a parent page of a nested route has its sub-location)
    const Route* route = nullptr; // nullptr for the error page
    RouteState state;
    const Route* shell = nullptr;
    QString shellKey;
};

class Router : public QObject {
    Q_OBJECT
public:
    // Starts at `config.initialLocation` (resolved with its redirects).
    explicit Router(RouterConfig config, QObject* parent = nullptr);
    ~Router() override;

    const RouterConfig& config() const { return config_; }

    // Replaces the whole stack with `location`; pages pushed before complete with a null result.
    void go(const QString& location, std::any extra = {});
    // Stacks the page of `location`; the task finishes with the result it is popped with (null when it
    // leaves the stack any other way).
    QCoro::Task<QVariant> push(const QString& location, std::any extra = {});
    bool canPop() const { return pages_.size() > 1; }
    // Removes the top page and hands `result` to its pusher; from a nested route's page, goes to the
    // parent's location. Returns false when there is nothing to pop.
    bool pop(const QVariant& result = {});
    // Runs the redirects again for the current location (what the refresh listenable triggers).
    void refresh();

    // The current location (the top page's), observable.
    ValueNotifier<QString>& location() { return location_; }
    const RouteState& currentState() const;
    const std::vector<RouterPage>& pages() const { return pages_; }

    // The router of the RouterView that shows `widget` (or of its window, for overlays).
    static Router* of(const QWidget* widget);

signals:
    void pagesChanged();

private:
    struct Entry {
        RouteResolution resolution;
        quint64 serial = 0;
        bool pushed = false;
        std::optional<Completer<QVariant>> completer;
    };

    void replaceWith(RouteResolution resolution);
    void rebuildPages();
    static void completeEntries(std::vector<Entry>& entries);

    RouterConfig config_;
    std::vector<Entry> entries_;
    std::vector<RouterPage> pages_;
    ValueNotifier<QString> location_;
    quint64 serial_ = 0;
};
