// The lookups that find the scope of a widget: they walk the widget tree, so they live with the widgets.
#include "state/active_screen_context.h"
#include "toolkit/app_scope.h"
#include "toolkit/router.h"
#include "toolkit/widgets/find_ancestor.h"
#include "toolkit/widgets/router_view.h"

#include <QWidget>

AppScope* AppScope::of(const QWidget* widget)
{
    for (const QWidget* current = widget; current; current = holderWidget(current)) {
        if (auto* scope = current->findChild<AppScope*>(QString(), Qt::FindDirectChildrenOnly))
            return scope;
    }
    if (widget)
        return hostWindowOf(widget)->findChild<AppScope*>();
    return nullptr;
}

Router* Router::of(const QWidget* widget)
{
    if (!widget)
        return nullptr;
    if (auto* view = qobject_cast<const RouterView*>(widget))
        return view->router();
    if (auto* view = findAncestor<RouterView>(widget))
        return view->router();
    if (auto* view = hostWindowOf(widget)->findChild<RouterView*>())
        return view->router();
    return nullptr;
}

ActiveScreenContext* ActiveScreenContext::of(const QWidget* widget)
{
    AppScope* scope = AppScope::of(widget);
    return scope ? scope->model<ActiveScreenContext>() : nullptr;
}
