#include "toolkit/widgets/router_view.h"

#include "toolkit/log_categories.h"
#include "toolkit/router.h"
#include "toolkit/widgets/navigator_view.h"
#include "toolkit/widgets/route_page.h"

#include <QDebug>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QWidget* routerDefaultErrorPage(const RouteState& state)
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("RouterErrorPage"));
    auto* layout = new QVBoxLayout(page);
    auto* title = new QLabel(label(state.error), page);
    auto* detail = new QLabel(state.location, page);
    detail->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addStretch();
    layout->addWidget(title, 0, Qt::AlignHCenter);
    layout->addWidget(detail, 0, Qt::AlignHCenter);
    layout->addStretch();
    return page;
}

} // namespace

RouterView::RouterView(Router* router, QWidget* parent)
    : QWidget(parent)
    , router_(router)
    , root_(new NavigatorView(this))
    , duration_(NavigatorView::kMotionDuration)
{
    setObjectName(QStringLiteral("RouterView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(root_);
    if (router_)
        connect(router_, &Router::pagesChanged, this, &RouterView::sync);
    sync();
}

void RouterView::setTransitionDuration(int milliseconds)
{
    duration_ = milliseconds;
    root_->setTransitionDuration(milliseconds);
    for (const auto& navigator : std::as_const(shellNavigators_)) {
        if (navigator)
            navigator->setTransitionDuration(milliseconds);
    }
}

QWidget* RouterView::currentPage() const
{
    if (!router_ || router_->pages().empty())
        return nullptr;
    const RouterPage& top = router_->pages().back();
    if (!top.shellKey.isEmpty()) {
        if (auto navigator = shellNavigators_.value(top.shellKey))
            return navigator->currentPage();
        return nullptr;
    }
    return root_->currentPage();
}

QWidget* RouterView::buildPage(const RouterPage& page) const
{
    QWidget* widget = nullptr;
    if (page.route && page.route->builder)
        widget = page.route->builder(page.state);
    else if (router_ && router_->config().errorBuilder)
        widget = router_->config().errorBuilder(page.state);
    else
        widget = routerDefaultErrorPage(page.state);
    // Pages read their route (matched location, path, whether they are on top) from this mark.
    RoutePage::mark(widget, page);
    return widget;
}

QWidget* RouterView::buildShell(const RouterPage& first, const QString& shellKey)
{
    auto* navigator = new NavigatorView;
    navigator->setTransitionDuration(duration_);
    shellNavigators_.insert(shellKey, navigator);
    QWidget* frame = nullptr;
    try {
        frame = first.shell->shellBuilder(first.state, navigator);
    } catch (...) {
        qCWarning(lcRouter) << "[Router] shell frame failed to build for" << first.location;
    }
    if (!frame || (navigator->parentWidget() == nullptr && frame != navigator)) {
        // A frame that did not take the navigator in still shows the pages.
        delete frame;
        return navigator;
    }
    return frame;
}

void RouterView::sync()
{
    if (!router_)
        return;
    const std::vector<RouterPage> pages = router_->pages();

    // Group consecutive pages of one shell into one root item.
    std::vector<NavigatorItem> rootItems;
    QHash<QString, std::vector<NavigatorItem>> shellItems;
    for (const RouterPage& page : pages) {
        NavigatorItem item;
        item.key = page.key;
        item.transition = page.route ? page.route->transition : PageTransition::Fade;
        item.build = [this, page] { return buildPage(page); };
        if (page.shellKey.isEmpty()) {
            rootItems.push_back(std::move(item));
            continue;
        }
        auto& group = shellItems[page.shellKey];
        if (group.empty()) {
            NavigatorItem shellItem;
            shellItem.key = page.shellKey;
            shellItem.transition = item.transition;
            const QString shellKey = page.shellKey;
            shellItem.build = [this, page, shellKey] { return buildShell(page, shellKey); };
            rootItems.push_back(std::move(shellItem));
        }
        group.push_back(std::move(item));
    }
    root_->setItems(rootItems);

    for (auto it = shellNavigators_.begin(); it != shellNavigators_.end();) {
        if (!it.value() || !shellItems.contains(it.key()))
            it = shellNavigators_.erase(it);
        else
            ++it;
    }
    for (auto it = shellItems.cbegin(); it != shellItems.cend(); ++it) {
        if (auto navigator = shellNavigators_.value(it.key()))
            navigator->setItems(it.value());
    }
}

Router* RouterView::router() const { return router_; }
