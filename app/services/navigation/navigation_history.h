// The app's own "back": the router mostly replaces its location (`go`), so it keeps no back stack of
// its own. NavigationHistory records every location the attached router shows (at most 50, oldest
// first) and goes back to the previous one; passing through a takeover page (sign-in, team switching,
// onboarding, e-mail collection) forgets everything. ShellDepthObserver counts the pages stacked in the
// shell's navigator so that the history can tell whether a page was pushed over the current shell page.
//
//     NavigationHistory::instance().attach(router);      // once for every router the app creates
//     if (NavigationHistory::instance().entries().size() > 1) NavigationHistory::instance().goBack();
//
// `services/navigation/navigation_history.h`: `NavigationHistory::instance()` is attached to every router
// `AppRouter::createRouter` makes; it records each location (path and query, at most 50), `goBack()`,
// `previousLocation()`, `entries()` / `locations()`, and forgets everything on a takeover location
// (`isTakeoverPath`: "/login", "/switching", "/onboarding", "/collect-email" or beneath, taken whole).
// `NavigationHistory::shellDepthObserver()` counts the shell's pages (followed from `Router::pagesChanged`);
// `hasOverlayOnTop()` tells whether the depth grew since the last entry was stamped (after its frame).
#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>

class Router;

// The depth of the shell's navigator: pages of the shell route and anything pushed on them.
class ShellDepthObserver {
public:
    int depth() const { return depth_; }

    // A route was pushed.
    void didPush();
    // A route was popped; never goes below 0.
    void didPop();
    // A route was removed without a pop; never goes below 0.
    void didRemove();
    // A route replaced another: the old one (when given) leaves, the new one comes.
    void didReplace(bool hadOldRoute);

    // Follows the shell pages of `router` (or of no router): the pages that left count as removed (a
    // single top page that left as a pop), the pages that came as pushed, one that took the place of
    // the only one that left as a replacement.
    void follow(const QStringList& shellPageKeys);
    void resetForTesting();

private:
    int depth_ = 0;
    QStringList keys_;
};

class NavigationHistory : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxEntries = 50;

    struct Entry {
        QString location; // path and query, as the router reports its current location
        std::optional<int> shellDepth; // the shell depth once stamped
        quint64 serial = 0; // tells entries with the same location apart
    };

    static NavigationHistory& instance();
    static ShellDepthObserver& shellDepthObserver();

    // Detaches from any previous router (forgetting the entries and the going-back flag), remembers
    // `router`, records its current location and records every later change.
    void attach(Router* router);
    Router* router() const { return router_; }

    // True when `location` is "/login", "/switching", "/onboarding" or "/collect-email", or starts with
    // one of them followed by "/". The text is taken whole: a query makes it no takeover location.
    static bool isTakeoverPath(const QString& location);

    const QList<Entry>& entries() const { return entries_; }
    QStringList locations() const;
    // The location of the second-to-last entry, none with fewer than two entries.
    std::optional<QString> previousLocation() const;
    // With a router attached and a previous location, goes there; the location that comes back then
    // removes the last entry instead of adding one.
    void goBack();
    bool isGoingBack() const { return goingBack_; }
    // Whether a page was pushed in the shell's navigator over the page of the last entry (the depth
    // grew since it was stamped). A depth that shrank lowers the stamp.
    bool hasOverlayOnTop();

    // Back to a fresh process (tests): no router, no entries.
    void resetForTesting();

private:
    NavigationHistory() = default;

    void detach();
    void record(const QString& location);
    void stampCurrent();
    void routerChanged();

    QList<Entry> entries_;
    bool goingBack_ = false;
    QPointer<Router> router_;
    QMetaObject::Connection connection_;
    quint64 stampSerial_ = 0;
};
