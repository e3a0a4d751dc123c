// Shows a Router's pages: the top page of the stack, with shell routes' frames around their pages, and
// transitions between pages (the installed ToolkitStyle page motion).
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
