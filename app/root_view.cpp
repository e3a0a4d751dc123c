#include "root_view.h"

#include "root_frame_layers.h"
#include "root_models.h"
#include "routes/app_router.h"
#include "services/auth/auth_state.h"
#include "startup/startup_sequence.h"
#include "startup/startup_services.h"
#include "state/active_screen_context.h"
#include "state/app_restart.h"
#include "state/theme_provider.h"
#include "theme/active_theme.h"
#include "theme/ui/responsive/responsive_utils.h"
#include "toolkit/app_scope.h"
#include "toolkit/error_hooks.h"
#include "toolkit/frame_scheduler.h"
#include "toolkit/log_categories.h"
#include "toolkit/router.h"
#include "toolkit/widgets/router_view.h"
#include "utils/url_helpers.h"
#include "view_models/shell/scope_context_view_model.h"
#include "view_models/shell/team_context_view_model.h"

#include <QGuiApplication>
#include <QVBoxLayout>

namespace {

QPointer<RootView>& rootViewMounted()
{
    static QPointer<RootView> mounted;
    return mounted;
}

QString rootViewLifecycleName(Qt::ApplicationState state)
{
    switch (state) {
    case Qt::ApplicationActive:
        return QStringLiteral("resumed");
    case Qt::ApplicationInactive:
        return QStringLiteral("inactive");
    case Qt::ApplicationHidden:
        return QStringLiteral("hidden");
    case Qt::ApplicationSuspended:
        return QStringLiteral("paused");
    }
    return QStringLiteral("inactive");
}

bool rootViewIsExpanded(const QWidget* view)
{
    return view && ResponsiveUtils::isWindowExpanded(view);
}

} // namespace

RootView::RootView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName("RootView");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    lastRestartValue_ = AppRestart::notifier().value();
    connect(&AppRestart::notifier(), &ChangeNotifier::changed, this, [this] {
        if (AppRestart::notifier().value() != lastRestartValue_)
            restart();
    });
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &RootView::handleLifecycleState);
    build();
    rootViewMounted() = this;
    AppRestart::setReady(true);
}

RootView::~RootView()
{
    if (rootViewMounted() == this) {
        AppRestart::setReady(false);
        rootViewMounted() = nullptr;
    }
}

RouterView* RootView::routerView() const
{
    return qobject_cast<RouterView*>(routerView_.data());
}

void RootView::build()
{
    scope_ = new AppScope(this);
    installRootModels(*scope_);
    // The team context is made with the tree: the router's permission guard reads the live one. Every
    // change of the active team empties the scope context and restores the new workspace's pick.
    auto* team = scope_->model<TeamContextViewModel>();
    QPointer<ScopeContextViewModel> scopeContext = scope_->model<ScopeContextViewModel>();
    team->onActiveTeamChanged = [scopeContext] {
        if (scopeContext)
            ErrorHooks::guardDetached(scopeContext->onActiveTeamChanged());
    };
    followThemeMode();

    RouteEnvironment env = RouteEnvironment::standard();
    QPointer<RootView> self(this);
    env.isExpanded = [self] { return rootViewIsExpanded(self); };
    env.homeRoute = [self] { return RouteEnvironment::signedInHome(rootViewIsExpanded(self)); };
    env.guardPermissions(this);
    env.currentPageLocations = [self] {
        QStringList locations;
        if (self && self->router_) {
            for (const auto& page : self->router_->pages())
                locations.append(page.location);
        }
        return locations;
    };
    router_ = AppRouter::createRouter(*scope_, this, env);
    auto* routerView = new RouterView(router_, this);
    routerView_ = routerView;
    frame_ = RootFrameLayers::current().wrap(routerView, router_);
    frame_->setParent(this);
    layout()->addWidget(frame_);
    frame_->show();
    afterBuild();
}

// The token layer shows the theme the user's mode resolves to: at once on a build, animated on a change.
void RootView::followThemeMode()
{
    auto* mode = scope_->model<ThemeProvider>();
    if (!mode)
        return;
    ActiveTheme::instance().setDark(mode->resolvesDark(), false);
    connect(mode, &ChangeNotifier::changed, this, [mode] { ActiveTheme::instance().setDark(mode->resolvesDark()); });
}

void RootView::afterBuild()
{
    const StartupServices& services = StartupServices::current();
    if (services.setNotificationRouter)
        services.setNotificationRouter(router_);
    if (services.setRestoreSavedDelegation) {
        QPointer<RootView> self(this);
        services.setRestoreSavedDelegation([self](const QString& leaderName, std::any membership) {
            if (self)
                self->openTeamSwitching(leaderName, std::move(membership));
        });
    }
    StartupSequence::scheduleDeferred(this, services);
    // Once this turn is over the view is the mounted one.
    if (auto built = services.rootViewBuilt)
        FrameScheduler::afterFrame(this, built);
}

void RootView::restart()
{
    lastRestartValue_ = AppRestart::notifier().value();
    // The old tree leaves at once (so nothing finds its scope any more) and is deleted later, view first.
    if (frame_) {
        layout()->removeWidget(frame_);
        frame_->hide();
        frame_->setParent(nullptr);
        frame_->deleteLater();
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

void RootView::openTeamSwitching(const QString& leaderName, std::any membership)
{
    if (router_)
        router_->go(QStringLiteral("/switching?target=") + url::queryComponent(leaderName, QueryEncoding::Plain),
            std::move(membership));
}

void RootView::handleLifecycleState(Qt::ApplicationState state)
{
    qCInfo(lcStartup).noquote() << QStringLiteral("[LIFECYCLE] state=") + rootViewLifecycleName(state);
    if (state != Qt::ApplicationActive)
        return;
    ErrorHooks::guardDetached(StartupSequence::probeKeychainOnResume());
    const StartupServices& services = StartupServices::current();
    if (services.registerDevice)
        services.registerDevice();
    if (services.checkForUpdate)
        services.checkForUpdate();
}

RootView* RootView::current()
{
    return rootViewMounted();
}

Router* RootView::currentRouter()
{
    RootView* view = rootViewMounted();
    return view ? view->router_ : nullptr;
}

ScreenPageInfoPtr RootView::currentPageInfo()
{
    RootView* view = rootViewMounted();
    if (!view || !view->router_ || view->router_->pages().empty())
        return nullptr;
    auto* context = view->scope_->model<ActiveScreenContext>();
    return context ? context->pageInfoForRoute(view->router_->currentState().path) : nullptr;
}
