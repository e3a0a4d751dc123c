#include "shell/desktop_shell.h"

#include "config/floating_composer_route_policy.h"
#include "services/auth/auth_state.h"
#include "shell/account_menu.h"
#include "shell/app_sidebar.h"
#include "shell/artifact_panel_route_scope.h"
#include "shell/left_rail.h"
#include "shell/menu_columns.h"
#include "shell/menu_sections.h"
#include "shell/page_top_bar.h"
#include "shell/shell_mode.h"
#include "shell/widget_failure_toast_observer.h"
#include "state/shell_chrome_state.h"
#include "state/theme_provider.h"
#include "state/zoom_provider.h"
#include "theme/app_theme.h"
#include "theme/ui/responsive/responsive_utils.h"
#include "theme/ui/responsive/zoom_scope.h"
#include "toolkit/app_scope.h"
#include "toolkit/error_hooks.h"
#include "toolkit/frame_scheduler.h"
#include "toolkit/log_categories.h"
#include "toolkit/router.h"
#include "view_models/shell/scope_context_view_model.h"
#include "view_models/shell/team_context_view_model.h"
#include "widgets/console/debug_console.h"
#include "widgets/shell/scope_menus.h"
#include "widgets/update/update_progress_card.h"
#include "widgets/update/update_toast_observer.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QShortcut>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

namespace {

constexpr int kShellLayoutPillTop = 8;
constexpr int kShellLayoutPillRight = 12;

QCoro::Task<> shellLayoutRestoreContexts(QPointer<TeamContextViewModel> team, QPointer<ScopeContextViewModel> scope)
{
    if (team)
        co_await team->restoreFromStorage();
    if (scope)
        co_await scope->restoreFromStorage();
}

QCoro::Task<> shellLayoutRestoreScope(QPointer<ScopeContextViewModel> scope)
{
    if (scope)
        co_await scope->restoreFromStorage();
}

QString shellLayoutPathOf(const QString& location)
{
    const qsizetype cut = location.indexOf(QLatin1Char('?'));
    return cut < 0 ? location : location.left(cut);
}

} // namespace

ArtifactPanelHooks& ArtifactPanelHooks::instance()
{
    static ArtifactPanelHooks hooks;
    return hooks;
}

FloatingComposerHooks& FloatingComposerHooks::instance()
{
    static FloatingComposerHooks hooks;
    return hooks;
}

DesktopContextShellHooks& DesktopContextShellHooks::instance()
{
    static DesktopContextShellHooks hooks;
    return hooks;
}

bool& DesktopContextShellHooks::compactHotkeyRegistered()
{
    static bool registered = false;
    return registered;
}

// ---- ArtifactPanelWidths

double ArtifactPanelWidths::available(double windowWidth)
{
    return std::max(windowWidth - kReserved, 0.0);
}

double ArtifactPanelWidths::widest(double windowWidth)
{
    return std::max(0.75 * available(windowWidth), kMinWidth);
}

double ArtifactPanelWidths::defaultWidth(double windowWidth)
{
    return std::clamp(0.45 * available(windowWidth), kMinWidth, widest(windowWidth));
}

double ArtifactPanelWidths::displayWidth(double windowWidth, std::optional<double> stored)
{
    return std::clamp(stored.value_or(defaultWidth(windowWidth)), kMinWidth, widest(windowWidth));
}

// ---- ArtifactPanelSessionGuard

ArtifactPanelSessionGuard::ArtifactPanelSessionGuard(QWidget* shell)
    : QObject(shell)
    , shell_(shell)
    , lastSignedIn_(AuthState::instance().isAuthenticated())
{
    connect(&AuthState::instance(), &ChangeNotifier::changed, this, &ArtifactPanelSessionGuard::onAuthChanged);
    QPointer<ArtifactPanelSessionGuard> self(this);
    FrameScheduler::afterFrame(this, [self] {
        if (!self || !self->shell_)
            return;
        // Registering the compact window's hot key only marks it for now.
        DesktopContextShellHooks::compactHotkeyRegistered() = true;
        if (AuthState::instance().isAuthenticated() && DesktopContextShellHooks::instance().onSignedIn)
            DesktopContextShellHooks::instance().onSignedIn();
    });
}

ArtifactPanelSessionGuard::~ArtifactPanelSessionGuard()
{
    disconnect(routerLink_);
    disconnect(teamLink_);
}

void ArtifactPanelSessionGuard::refreshDependencies()
{
    if (!shell_)
        return;
    Router* router = Router::of(shell_);
    if (router != router_) {
        disconnect(routerLink_);
        router_ = router;
        if (router)
            routerLink_ = connect(&router->location(), &ChangeNotifier::changed, this, &ArtifactPanelSessionGuard::onRouteChanged);
    }
    AppScope* scope = AppScope::of(shell_);
    TeamContextViewModel* team = scope ? scope->model<TeamContextViewModel>() : nullptr;
    if (team != team_) {
        disconnect(teamLink_);
        team_ = team;
        if (!team)
            return;
        lastLeaderId_ = team->currentLeaderId();
        teamLink_ = connect(team, &ChangeNotifier::changed, this, &ArtifactPanelSessionGuard::onTeamChanged);
        // After the frame the team context brings back the confirmed team, then the scope context the
        // pick saved for that workspace.
        QPointer<ArtifactPanelSessionGuard> self(this);
        FrameScheduler::afterFrame(this, [self] {
            if (!self || !self->shell_)
                return;
            AppScope* scope = AppScope::of(self->shell_);
            if (!scope)
                return;
            ErrorHooks::guardDetached(shellLayoutRestoreContexts(scope->model<TeamContextViewModel>(),
                                                                 scope->model<ScopeContextViewModel>()));
        });
    }
}

void ArtifactPanelSessionGuard::onAuthChanged()
{
    const bool signedIn = AuthState::instance().isAuthenticated();
    if (signedIn == lastSignedIn_)
        return;
    lastSignedIn_ = signedIn;
    if (signedIn) {
        if (DesktopContextShellHooks::instance().onSignedIn)
            DesktopContextShellHooks::instance().onSignedIn();
    } else {
        closePanel();
    }
}

void ArtifactPanelSessionGuard::onTeamChanged()
{
    if (!team_ || team_->currentLeaderId() == lastLeaderId_)
        return;
    lastLeaderId_ = team_->currentLeaderId();
    closePanel();
    if (!shell_)
        return;
    if (AppScope* scope = AppScope::of(shell_))
        ErrorHooks::guardDetached(shellLayoutRestoreScope(scope->model<ScopeContextViewModel>()));
}

void ArtifactPanelSessionGuard::onRouteChanged()
{
    if (!shell_ || !router_)
        return;
    const QString location = topRouteUri(*router_);
    if (artifactPanelSurvivesRoute(location))
        return;
    qCInfo(lcShell).noquote() << QStringLiteral("[SHELL] route change closes panel: path=") + location;
    if (ArtifactPanelHooks::instance().clearActiveConversation)
        ArtifactPanelHooks::instance().clearActiveConversation();
}

void ArtifactPanelSessionGuard::closePanel()
{
    const ArtifactPanelHooks& hooks = ArtifactPanelHooks::instance();
    // A panel that is only loading, or only shows a load failure, stays.
    if (!hooks.hasOpenArtifact || !hooks.hasOpenArtifact())
        return;
    QPointer<ArtifactPanelSessionGuard> self(this);
    FrameScheduler::afterFrame(this, [self] {
        if (!self || !self->shell_)
            return;
        ++self->closes_;
        if (ArtifactPanelHooks::instance().close)
            ArtifactPanelHooks::instance().close();
    });
}

// ---- DesktopShellV2

std::optional<ShellMode> DesktopShellV2::modeForPath(const QString& path)
{
    return ShellModes::modeForPath(path);
}

QWidget* DesktopShellV2::middleColumnForMode(std::optional<ShellMode> mode)
{
    if (!mode)
        return nullptr;
    switch (*mode) {
    case ShellMode::Dashboard:
        return nullptr;
    case ShellMode::Conversation:
        return new AppSidebar;
    case ShellMode::Notifications:
        return new MenuListColumn(notificationsMenuSections());
    case ShellMode::Setup:
        return new SetupMenuColumn;
    case ShellMode::CommandCenter:
        return new MenuListColumn(commandCenterMenuSections());
    case ShellMode::Settings:
        return new MenuListColumn(settingsMenuSections());
    case ShellMode::Scope:
        return new ScopeMenuColumn;
    }
    return nullptr;
}

int DesktopShellV2::composerPagePadding(int composerHeight)
{
    return composerHeight > 0 ? std::max(composerHeight - 28, 0) + 8 : 88;
}

DesktopShellV2::DesktopShellV2(QWidget* navigator, QWidget* parent)
    : QWidget(parent)
    , navigator_(navigator)
{
    setObjectName(QStringLiteral("DesktopShellFrame"));
    static const bool accountSlotInstalled = [] {
        LeftRail::setAccountSlotFactory([](QWidget* parent) -> QWidget* { return new UserAvatarSlot(parent); });
        return true;
    }();
    Q_UNUSED(accountSlotInstalled);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    topBar_ = new DesktopMainPaneTopBar;
    column->addWidget(topBar_);

    row_ = new QWidget;
    auto* row = new QHBoxLayout(row_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    rail_ = new LeftRail;
    row->addWidget(rail_);

    auto* work = new QWidget;
    auto* workColumn = new QVBoxLayout(work);
    workColumn->setContentsMargins(0, 0, 0, 0);
    workColumn->setSpacing(0);
    auto* content = new QWidget;
    auto* contentRow = new QHBoxLayout(content);
    contentRow->setContentsMargins(0, 0, 0, 0);
    contentRow->setSpacing(0);
    middleBox_ = new QWidget;
    middleBox_->setObjectName(QStringLiteral("shellMiddleColumnBox"));
    middleBox_->setFixedWidth(0);
    middleBox_->installEventFilter(this);
    contentRow->addWidget(middleBox_);
    mainPane_ = new QWidget;
    mainPane_->setObjectName(QStringLiteral("shellMainPane"));
    mainPane_->installEventFilter(this);
    // The page and the composer sit in the zoom scope, which fills the main pane.
    paneContent_ = new QWidget;
    paneContent_->setObjectName(QStringLiteral("shellMainPaneContent"));
    paneContent_->installEventFilter(this);
    navigator_->setParent(paneContent_);
    QWidget* paneRoot = paneContent_;
    if (FloatingComposerHooks::instance().dropRegionFactory) {
        if (QWidget* region = FloatingComposerHooks::instance().dropRegionFactory(paneContent_, nullptr))
            paneRoot = region;
    }
    zoom_ = new ZoomScope(paneRoot, mainPane_);
    contentRow->addWidget(mainPane_, 1);
    panelSlot_ = new QWidget;
    panelSlot_->setObjectName(QStringLiteral("shellArtifactPanelSlot"));
    panelSlot_->setFixedWidth(0);
    contentRow->addWidget(panelSlot_);
    workColumn->addWidget(content, 1);
    consoleSlot_ = new QWidget;
    consoleSlot_->setObjectName(QStringLiteral("shellConsoleSlot"));
    new QVBoxLayout(consoleSlot_);
    consoleSlot_->layout()->setContentsMargins(0, 0, 0, 0);
    consoleSlot_->hide();
    workColumn->addWidget(consoleSlot_);
    row->addWidget(work, 1);
    column->addWidget(row_, 1);

    if (FloatingComposerHooks::instance().hostFactory)
        composer_ = FloatingComposerHooks::instance().hostFactory(paneContent_);

    // The top layers: the update toasts and progress card, the widget-failure toasts.
    new UpdateToastObserver(this);
    new UpdateProgressCard(this);
    new WidgetFailureToastObserver(this);

    collapse_ = new QVariantAnimation(this);
    collapse_->setDuration(kCollapseMs);
    collapse_->setEasingCurve(QEasingCurve::OutCubic);
    connect(collapse_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) { setMiddleBoxWidth(value.toInt()); });
    connect(&ShellChromeState::middleColumnCollapsed(), &ChangeNotifier::changed, this, [this] { applyCollapse(true); });
    connect(&ShellChromeState::consoleVisible(), &ChangeNotifier::changed, this, &DesktopShellV2::applyConsole);
    connect(&ShellChromeState::consoleHeight(), &ChangeNotifier::changed, this, &DesktopShellV2::applyConsole);

    // The shortcuts of the wide form.
    auto bind = [this](const QKeySequence& keys, std::function<void()> action) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, action] {
            if (form_ == Form::Wide)
                action();
        });
        shortcuts_.append(shortcut);
    };
    bind(QKeySequence(Qt::CTRL | Qt::Key_QuoteLeft), [] { ShellChromeState::toggleConsole(); });
    bind(QKeySequence(Qt::CTRL | Qt::Key_Comma), [this] {
        if (Router* r = router())
            r->go(QStringLiteral("/settings/accounts"));
    });
    bind(QKeySequence(Qt::CTRL | Qt::Key_Period), [] {
        if (ArtifactPanelHooks::instance().toggleVisibility)
            ArtifactPanelHooks::instance().toggleVisibility();
    });
    bind(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D), [this] {
        AppScope* scope = AppScope::of(this);
        if (ThemeProvider* theme = scope ? scope->model<ThemeProvider>() : nullptr)
            theme->cycle();
    });
    bind(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R), [] {});

    setFocusPolicy(Qt::StrongFocus);
    applyConsole();
}

DesktopShellV2::~DesktopShellV2()
{
    disconnect(locationLink_);
}

Router* DesktopShellV2::router() const
{
    return Router::of(this);
}

void DesktopShellV2::follow()
{
    Router* r = router();
    if (r == followed_)
        return;
    disconnect(locationLink_);
    followed_ = r;
    if (r)
        locationLink_ = connect(&r->location(), &ChangeNotifier::changed, this, &DesktopShellV2::rebuild);
}

void DesktopShellV2::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    follow();
    rebuild();
    if (form_ == Form::Wide)
        setFocus(Qt::OtherFocusReason);
}

void DesktopShellV2::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (isVisible())
        rebuild();
}

void DesktopShellV2::rebuild()
{
    follow();
    const QString location = followed_ ? followed_->location().value() : QString();
    const QString path = shellLayoutPathOf(location);
    Form form = Form::Wide;
    if (!ResponsiveUtils::isExpanded(this))
        form = Form::Narrow;
    else if (path == QLatin1String("/switching") || path.startsWith(QLatin1String("/onboarding")))
        form = Form::PageOnly;
    const std::optional<ShellMode> mode = form == Form::Wide ? modeForPath(path) : std::nullopt;

    const bool formChanged = !built_ || form != form_;
    const bool modeChanged = !built_ || mode != mode_;
    built_ = true;
    form_ = form;
    mode_ = mode;

    if (formChanged) {
        const bool wide = form == Form::Wide;
        topBar_->setVisible(wide);
        rail_->setVisible(wide);
        // The session guard lives as long as the wide form.
        if (wide && !guard_)
            guard_ = new ArtifactPanelSessionGuard(this);
        else if (!wide && guard_)
            delete guard_.data();
        if (form == Form::Narrow && !pill_ && DesktopContextShellHooks::instance().statusPillFactory)
            pill_ = DesktopContextShellHooks::instance().statusPillFactory(this);
        if (pill_)
            pill_->setVisible(form == Form::Narrow);
        applyConsole();
    }
    // The composer shows wherever the route's policy allows it, never over a page shown alone.
    if (composer_) {
        const bool composerShown = form != Form::PageOnly && policyForRoute(path) != FloatingComposerPolicy::Never;
        if (composer_->isHidden() == composerShown)
            composer_->setVisible(composerShown);
    }
    if (guard_)
        guard_->refreshDependencies();
    // The page zoom applies to the wide form's main pane only.
    ZoomProvider* zoom = nullptr;
    if (form == Form::Wide) {
        if (AppScope* scope = AppScope::of(this))
            zoom = scope->model<ZoomProvider>();
    }
    if (zoom != zoomProvider_) {
        zoomProvider_ = zoom;
        zoom_->follow(zoom);
        if (!zoom)
            zoom_->setFactor(1.0);
    }

    if (modeChanged) {
        collapse_->stop();
        if (middle_)
            middle_->deleteLater();
        middle_ = middleColumnForMode(mode);
        if (middle_) {
            middle_->setParent(middleBox_);
            middle_->setGeometry(0, 0, kMiddleColumnWidth, middleBox_->height());
            middle_->show();
        }
        applyCollapse(false);
    }
    layoutMainPane();
    layoutPanelSlot();
    if (pill_) {
        pill_->adjustSize();
        pill_->move(width() - kShellLayoutPillRight - pill_->width(), kShellLayoutPillTop);
        pill_->raise();
    }
}

void DesktopShellV2::setMiddleBoxWidth(int width)
{
    middleBox_->setFixedWidth(width);
}

void DesktopShellV2::applyCollapse(bool animate)
{
    const int target = middle_ ? (ShellChromeState::middleColumnCollapsed().value() ? 0 : kMiddleColumnWidth) : 0;
    if (!middle_ || !animate || !isVisible()) {
        collapse_->stop();
        setMiddleBoxWidth(target);
        return;
    }
    collapse_->stop();
    collapse_->setStartValue(middleBox_->width());
    collapse_->setEndValue(target);
    collapse_->start();
}

void DesktopShellV2::applyConsole()
{
    const bool shown = form_ == Form::Wide && ShellChromeState::consoleVisible().value();
    if (!shown) {
        if (console_) {
            console_->deleteLater();
            console_ = nullptr;
        }
        consoleSlot_->hide();
        return;
    }
    DebugConsoleParams params;
    params.onClose = [] { ShellChromeState::toggleConsole(); };
    params.height = ShellChromeState::consoleHeight().value();
    params.onHeightChanged = [](double height) { ShellChromeState::consoleHeight().setValue(height); };
    if (!console_) {
        console_ = new DebugConsole(params, consoleSlot_);
        consoleSlot_->layout()->addWidget(console_);
    } else {
        console_->setParams(params);
    }
    consoleSlot_->setFixedHeight(int(params.height));
    consoleSlot_->show();
}

void DesktopShellV2::layoutMainPane()
{
    const QRect pane = paneContent_->rect();
    QRect page = pane;
    if (composer_ && !composer_->isHidden()) {
        const int h = std::max(composer_->sizeHint().height(), composer_->minimumHeight());
        composer_->setGeometry(0, pane.height() - h, pane.width(), h);
        composer_->raise();
        const bool modal = FloatingComposerHooks::instance().modalOpen && FloatingComposerHooks::instance().modalOpen();
        if (form_ == Form::Wide && !modal)
            page.setHeight(std::max(pane.height() - composerPagePadding(h), 0));
    }
    navigator_->setGeometry(page);
    if (middle_)
        middle_->setGeometry(0, 0, kMiddleColumnWidth, middleBox_->height());
}

void DesktopShellV2::layoutPanelSlot()
{
    const ArtifactPanelHooks& hooks = ArtifactPanelHooks::instance();
    const bool shown = form_ == Form::Wide && hooks.isShown && hooks.isShown();
    if (!shown) {
        if (panel_)
            panel_->deleteLater();
        panelSlot_->setFixedWidth(0);
        return;
    }
    const double width = ArtifactPanelWidths::displayWidth(ResponsiveUtils::windowWidth(this),
                                                          hooks.storedWidth ? hooks.storedWidth() : std::nullopt);
    if (!panel_ && hooks.panelFactory)
        panel_ = hooks.panelFactory(width, panelSlot_);
    panelSlot_->setFixedWidth(int(width));
    if (panel_)
        panel_->setGeometry(panelSlot_->rect());
}

bool DesktopShellV2::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mainPane_ && event->type() == QEvent::Resize)
        zoom_->setGeometry(mainPane_->rect());
    else if ((watched == paneContent_ || watched == middleBox_) && event->type() == QEvent::Resize)
        layoutMainPane();
    else if (watched == paneContent_ && event->type() == QEvent::LayoutRequest && composer_)
        layoutMainPane(); // the composer's height changed
    return QWidget::eventFilter(watched, event);
}
