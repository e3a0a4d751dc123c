// Shows a Router's pages: the top page of the stack, with shell routes' frames around their pages, and
// transitions between pages (the installed ToolkitStyle page motion).
//
// Routes of pages: `RouterView` marks every page it builds (`toolkit/widgets/route_page.h`: `RoutePage::of(widget)`
// gives the page's `key`, `matchedLocation` (path without query) and state `path`; `isActive` / `isCurrent` against
// a router). `shell/page_route.h`: `topPageRoute(router)`, `ownPageRoute(widget, router)`,
// `currentRoutePath(widget)`.
//
// Transitions. `RouterView` (and each shell) uses a `NavigatorView`: keyed pages, the top one shown. The page
// coming on top plays its transition's motion forward over the page underneath (which stays in place, fully
// opaque); a pop plays the leaving page's motion backwards. The motion comes from `ToolkitStyle`
// (`toolkit/toolkit_style.h`): `PageMotionCurves` gives `forwardMs`, `reverseMs`, `opacityAt(t)` and `offsetAt(t)`
// (curves included; a linear `QVariantAnimation` named "pageTransition" drives t). The toolkit's neutral motion
// slides (250 ms, ease-out); `ActiveTheme::install()` installs the theme's: `PageTransitions::motion(kind, platform
// of the active theme)`, so on the desktop `PlatformAware` cross-fades in 300 ms and `Fade` plays 250 ms in and 300
// ms out. `setTransitionDuration(0)` shows changes at once (tests); a positive value overrides both durations;
// `NavigatorView::kMotionDuration` (the default) follows the motion.
#pragma once

#include <QHash>
#include <QPointer>
#include <QWidget>

class NavigatorView;
class Router;
struct RouterPage;

class RouterView : public QWidget {
    Q_OBJECT
public:
    // Shows `router` (not owned; it must outlive the view or be deleted after it).
    explicit RouterView(Router* router, QWidget* parent = nullptr);

    Router* router() const;

    // Transition length for the root and every shell navigator: NavigatorView::kMotionDuration (the
    // default) follows each motion's durations, zero shows changes at once, any other value overrides.
    void setTransitionDuration(int milliseconds);
    NavigatorView* rootNavigator() const { return root_; }
    // The page the user sees: the top page, inside its shell frame when it has one.
    QWidget* currentPage() const;

private:
    void sync();
    QWidget* buildPage(const RouterPage& page) const;
    QWidget* buildShell(const RouterPage& first, const QString& shellKey);

    QPointer<Router> router_;
    NavigatorView* root_;
    QHash<QString, QPointer<NavigatorView>> shellNavigators_;
    int duration_;
};
