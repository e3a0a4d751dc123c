#include "root_view.h"

#include "config/route_table.h"
#include "toolkit/app_scope.h"
#include "toolkit/router.h"
#include "toolkit/router_view.h"

#include <QVBoxLayout>

RootView::RootView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName("RootView");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    build();
}

void RootView::build()
{
    scope_ = new AppScope(this);
    router_ = new Router(buildRouteTable(*scope_), this);
    routerView_ = new RouterView(router_, this);
    layout()->addWidget(routerView_);
    routerView_->show();
}

void RootView::restart()
{
    // The old tree leaves at once (so nothing finds its scope any more) and is deleted later, view first.
    if (routerView_) {
        layout()->removeWidget(routerView_);
        routerView_->hide();
        routerView_->setParent(nullptr);
        routerView_->deleteLater();
    }
    for (QObject* old : { static_cast<QObject*>(router_), static_cast<QObject*>(scope_) }) {
        if (old) {
            old->setParent(nullptr);
            old->deleteLater();
        }
    }
    build();
    ++restartCount_;
    emit restarted();
}
