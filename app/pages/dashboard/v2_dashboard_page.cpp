#include "pages/dashboard/v2_dashboard_page.h"

#include "config/service_locator.h"
#include "models/home/widget_preview.h"
#include "models/session/session_context.h"
#include "pages/dashboard/home_page_chrome.h"
#include "services/auth/auth_service.h"
#include "services/dashboard/widget_orchestrator.h"
#include "services/dashboard/widget_permission_filter.h"
#include "services/diagnostics/diagnostics_reporter.h"
#include "shell/page_scaffold.h"
#include "shell/role_based_navigation.h"
#include "state/dashboard_area_registry.h"
#include "state/screen_context_registry.h"
#include "toolkit/app_scope.h"
#include "toolkit/error_hooks.h"
#include "toolkit/frame_scheduler.h"
#include "toolkit/home_audio_player.h"
#include "toolkit/log_categories.h"
#include "toolkit/widgets/embedded_home_audio_player.h"
#include "utils/exception_text.h"
#include "utils/home_widget_ordering.h"
#include "utils/operator_zone.h"
#include "view_models/home/dashboard_config_view_model.h"
#include "view_models/shell/scope_context_view_model.h"
#include "view_models/shell/team_context_view_model.h"
#include "widgets/add_widget_entry_point.h"
#include "widgets/dashboard/briefing_view.h"
#include "widgets/dashboard/widget_catalog_drawer.h"
#include "widgets/home/home_context_bridge.h"
#include "widgets/home/screen_context_scope.h"
#include "widgets/home_v2/widget_tile.h"

#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kV2Tag = QStringLiteral("[V2Dashboard] ");

// The configuration as the shared ordering rules read it; without a model nothing is loaded.
class V2ConfigView : public DashboardConfigView {
public:
    explicit V2ConfigView(DashboardConfigViewModel* model)
        : model_(model)
    {
    }
    bool isLoaded() const override { return model_ && model_->isLoaded(); }
    QList<VisibleShape> visibleCustomizations() const override
    {
        QList<VisibleShape> out;
        if (!model_)
            return out;
        for (const WidgetCustomization& c : model_->visibleCustomizations())
            out.append({ c.shapeId, c.order });
        return out;
    }
    QStringList sectionOrder() const override { return model_ ? model_->sectionOrder() : QStringList(); }
    bool isSticky(const QString& shapeId) const override { return model_ && model_->isSticky(shapeId); }
    QCoro::Task<bool> reorderVisible(QStringList shapeIds) override
    {
        if (!model_)
            co_return false;
        const bool saved = co_await model_->reorderVisible(std::move(shapeIds));
        co_return saved;
    }

private:
    DashboardConfigViewModel* model_;
};

WidgetTileSize v2TileSizeOf(WidgetSizeOption option)
{
    switch (option) {
    case WidgetSizeOption::Small:
        return WidgetTileSize::small;
    case WidgetSizeOption::Medium:
        return WidgetTileSize::medium;
    case WidgetSizeOption::Large:
        return WidgetTileSize::large;
    }
    return WidgetTileSize::medium;
}

} // namespace

V2DashboardHooks& V2DashboardHooks::hooks()
{
    static V2DashboardHooks hooks;
    return hooks;
}

// ---- page

V2DashboardPage::V2DashboardPage(QWidget* parent)
    : QWidget(parent)
    , layout_(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("V2DashboardPage"));
    layout_->setContentsMargins(0, 0, 0, 0);
    rebuild();
    // Started after construction so that the page sits in its tree (and finds its contexts) first.
    QTimer::singleShot(0, this, [this] { ErrorHooks::guardDetached(loadSessionContext()); });
}

V2DashboardPage::~V2DashboardPage() = default;

HomeContextBridge* V2DashboardPage::bridge() const
{
    return bridge_;
}

DashboardBody* V2DashboardPage::body() const
{
    return body_;
}

HomeContextData V2DashboardPage::contextFor(const SessionContext& session, const QWidget* context)
{
    HomeContextData data;
    data.hasOwnWorkspace = session.hasOwnWorkspace;
    data.hasTeamMemberships = session.teamMemberships && !session.teamMemberships->isEmpty();
    if (session.teamMemberships) {
        QList<TeamMembershipView> memberships;
        for (const SessionTeamMembership& m : *session.teamMemberships)
            memberships.append({ m.leaderId, m.leaderName, m.permissions.asFlagSet() });
        data.teamMemberships = memberships;
    }
    AppScope* scope = context ? AppScope::of(context) : nullptr;
    if (TeamContextViewModel* team = scope ? scope->model<TeamContextViewModel>() : nullptr) {
        data.currentTeam = team->permissionView();
        if (data.currentTeam)
            data.permissions = data.currentTeam->permissions;
    }
    if (ScopeContextViewModel* picks = scope ? scope->model<ScopeContextViewModel>() : nullptr)
        data.currentSubject = picks->currentSubject();
    return data;
}

QCoro::Task<> V2DashboardPage::loadSessionContext()
{
    QPointer<V2DashboardPage> self(this);
    try {
        std::optional<SessionContext> session = AuthService::instance().cachedSessionContext();
        if (!session)
            session = co_await AuthService::instance().fetchSessionContext();
        if (!self)
            co_return;
        session_ = session ? std::make_unique<SessionContext>(*session) : nullptr;
        loading_ = false;
    } catch (...) {
        if (!self)
            co_return;
        error_ = exceptionText(std::current_exception());
        loading_ = false;
    }
    rebuild();
}

void V2DashboardPage::rebuild()
{
    if (content_) {
        layout_->removeWidget(content_);
        content_->deleteLater();
    }
    bridge_ = nullptr;
    body_ = nullptr;
    if (loading_) {
        content_ = new DashboardCompiling(this);
    } else if (error_) {
        content_ = new DashboardError(*error_, this);
    } else if (!session_) {
        content_ = new DashboardError(QStringLiteral("Unable to load session"), this);
    } else {
        bridge_ = new HomeContextBridge(contextFor(*session_, this), this);
        body_ = new DashboardBody;
        bridge_->setChild(body_);
        content_ = bridge_;
        AppScope* scope = AppScope::of(this);
        // The scope pick (the current subject) and the team reach the cards through the bridge.
        if (auto* picks = scope ? scope->model<ScopeContextViewModel>() : nullptr)
            connect(picks, &ChangeNotifier::changed, bridge_, [this] { updateContext(); });
        if (auto* team = scope ? scope->model<TeamContextViewModel>() : nullptr)
            connect(team, &ChangeNotifier::changed, bridge_, [this] { updateContext(); });
    }
    layout_->addWidget(content_);
}

void V2DashboardPage::updateContext()
{
    if (bridge_ && session_)
        bridge_->setData(contextFor(*session_, this));
}

// ---- body

DashboardBody::DashboardBody(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("DashboardBody"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget;
    column_ = new QVBoxLayout(content);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    scopeChip_ = new ScopeSwitcherChip(nullptr, content);
    column_->addWidget(scopeChip_);

    // The header actions are the page's; the top bar shows them while the page is on top.
    QPointer<DashboardBody> self(this);
    auto refresh = [self] {
        if (self)
            ErrorHooks::guardDetached(self->refreshWidgets());
    };
    auto* add = new AddWidgetEntryPoint(refresh, this);
    editButton_ = makeEditWidgetsButton([self, refresh] {
        if (self)
            ErrorHooks::guardDetached(showWidgetCatalogDrawer(self, refresh));
    }, this);
    refreshButton_ = new DashboardRefreshButton(refresh, true, this);
    auto* more = new DashboardOverflowMenu([self] {
        if (self)
            ErrorHooks::guardDetached(self->resetDashboard());
    }, nullptr, this);
    for (QWidget* action : { static_cast<QWidget*>(add), editButton_.data(), static_cast<QWidget*>(refreshButton_.data()),
                             static_cast<QWidget*>(more) }) {
        action->hide();
        actions_.append(action);
    }
    PageChrome chrome;
    chrome.hidePaneToggles = true;
    chrome.actions = actions_;
    scaffold_ = new PageScaffold(content, chrome, this);
    outer->addWidget(scaffold_);

    HomeAudioPlayer* player = V2DashboardHooks::hooks().audioPlayer ? V2DashboardHooks::hooks().audioPlayer(this) : nullptr;
    player_ = player ? player : new EmbeddedHomeAudioPlayer(this);
    connectPlayer();

    rebuild();

    // The rest waits until the body sits under its bridge.
    QTimer::singleShot(0, this, [this] {
        OperatorZoneRebuild::attach(this, [this] { rebuild(); });
        if (HomeContextBridge* bridge = HomeContextBridge::maybeOf(this))
            connect(bridge, &HomeContextBridge::dependentsChanged, this, [this] { refreshFromCache(); });
        ErrorHooks::guardDetached(loadWidgets(false));
        QPointer<DashboardBody> alive(this);
        ErrorHooks::guardDetached([](QPointer<DashboardBody> body) -> QCoro::Task<> {
            try {
                WidgetOrchestratorPort* port = co_await ServiceLocator::instance().widgetOrchestratorAsync();
                auto* orchestrator = qobject_cast<WidgetOrchestrator*>(port);
                if (body && orchestrator && !body->tearingDown_) {
                    orchestrator->startFreshnessWatch();
                    body->setProperty("watching", true);
                }
            } catch (...) {
                qCDebug(lcDashboard).noquote()
                    << kV2Tag + QStringLiteral("freshness watch not started: ") + exceptionText(std::current_exception());
            }
        }(alive));
        FrameScheduler::afterFrame(this, [this] {
            if (DashboardConfigViewModel* model = config()) {
                connect(model, &ChangeNotifier::changed, this, [this] { onDashboardConfigChanged(); });
                ErrorHooks::guardDetached(model->load());
            }
        });
        ErrorHooks::guardDetached(DashboardAreaRegistry::ensureLoaded());
    });
}

DashboardBody::~DashboardBody()
{
    tearingDown_ = true;
    if (player_) {
        player_->stop();
        player_->disconnect(this);
    }
    if (WidgetOrchestrator* orchestrator = this->orchestrator()) {
        orchestrator->removeUpdateListener(this);
        if (property("watching").toBool())
            orchestrator->stopFreshnessWatch();
    }
    if (config_)
        config_->disconnect(this);
    // The tiles go first, so that nothing they unregister lands after the registry is cleared.
    delete scaffold_;
    scaffold_ = nullptr;
    for (const QPointer<QWidget>& action : std::as_const(actions_))
        if (action)
            action->deleteLater();
    ScreenContextRegistry::dashboard().clearAll();
}

DashboardBriefingView* DashboardBody::briefing() const
{
    return briefing_;
}

DashboardRefreshButton* DashboardBody::refreshButton() const
{
    return refreshButton_;
}

DashboardConfigViewModel* DashboardBody::config() const
{
    if (config_)
        return config_;
    AppScope* scope = AppScope::of(this);
    DashboardConfigViewModel* model = scope ? scope->model<DashboardConfigViewModel>() : nullptr;
    if (!model)
        model = DashboardConfigViewModel::live();
    const_cast<DashboardBody*>(this)->config_ = model;
    return model;
}

WidgetOrchestrator* DashboardBody::orchestrator() const
{
    return qobject_cast<WidgetOrchestrator*>(ServiceLocator::instance().widgetOrchestrator());
}

QList<HomeWidget> DashboardBody::permitted(const QList<HomeWidget>& widgets) const
{
    const HomeContextBridge* bridge = HomeContextBridge::maybeOf(this);
    if (!bridge) {
        // Nobody's permissions are known yet: show nothing rather than everything.
        qCDebug(lcDashboard).noquote() << kV2Tag + QStringLiteral("no home context yet; no card shown");
        return {};
    }
    const HomeContextData data = bridge->data();
    WidgetPermissionContext context;
    context.isWorkspaceOwner = data.hasOwnWorkspace && !data.currentTeam;
    context.hasPermission = [data](const QString& key) { return data.hasPermission(key); };
    return WidgetPermissionFilter::filter(widgets, context);
}

QList<HomeWidget> DashboardBody::orderForRender(const QList<HomeWidget>& widgets) const
{
    const V2ConfigView view(config());
    return orderHomeWidgetsForRender<HomeWidget>(widgets, [](const HomeWidget& w) { return w; }, view);
}

QList<HomeWidget> DashboardBody::visibleWidgets() const
{
    const V2ConfigView view(config());
    QList<HomeWidget> out;
    for (const HomeWidget& widget : widgets_) {
        if (shouldRenderHomeWidget(widget, view))
            out.append(widget);
    }
    return out;
}

std::optional<QString> DashboardBody::shapeIdFor(const HomeWidget& widget) const
{
    if (widget.metadata) {
        const QJsonValue shape = widget.metadata->value(QStringLiteral("shapeId"));
        if (shape.isString() && !shape.toString().isEmpty())
            return shape.toString();
    }
    if (WidgetOrchestrator* orchestrator = this->orchestrator())
        return orchestrator->getShapeIdForModule(widget.id);
    return std::nullopt;
}

WidgetTileSize DashboardBody::sizeFor(const HomeWidget& widget, const std::optional<QString>& key) const
{
    const QList<WidgetTileSize> supported = HomeWidgetPreview::supportedSizes(widget);
    if (key) {
        if (DashboardConfigViewModel* model = config()) {
            if (const auto custom = model->findByShapeId(*key)) {
                const WidgetTileSize asked = v2TileSizeOf(custom->size);
                if (supported.contains(asked))
                    return asked;
            }
        }
    }
    return supported.contains(WidgetTileSize::medium) ? WidgetTileSize::medium : WidgetTileSize::small;
}

bool DashboardBody::applyRead(int generation, QList<HomeWidget> widgets, bool fetching)
{
    if (generation < appliedGeneration_) {
        qCDebug(lcDashboard).noquote() << kV2Tag + QStringLiteral("dropped an older read (") + QString::number(generation)
                + QStringLiteral(" < ") + QString::number(appliedGeneration_) + QLatin1Char(')');
        return false;
    }
    appliedGeneration_ = generation;
    widgets_ = orderForRender(widgets);
    loading_ = fetching;
    syncRegistry();
    return true;
}

QCoro::Task<> DashboardBody::loadWidgets(bool manual)
{
    const int generation = ++readGeneration_;
    QPointer<DashboardBody> self(this);
    std::optional<QString> failure;
    try {
        WidgetOrchestratorPort* port = co_await ServiceLocator::instance().widgetOrchestratorAsync();
        if (!self || tearingDown_)
            co_return;
        QPointer<WidgetOrchestrator> orchestrator = qobject_cast<WidgetOrchestrator*>(port);
        if (!orchestrator)
            throw WidgetOrchestratorUnavailable("the dashboard's orchestrator is not registered");
        orchestrator->addUpdateListener(this, [self] {
            if (self && !self->tearingDown_)
                self->refreshFromCache();
        });
        WidgetReadOptions options;
        options.fullRefresh = manual;
        const QList<HomeWidget> all = co_await orchestrator->getAllWidgets(options);
        if (!self || tearingDown_)
            co_return;
        const bool fetching = orchestrator && orchestrator->isStreaming();
        if (applyRead(generation, permitted(all), fetching)) {
            loaded_ = true;
            rebuild();
        }
        co_return;
    } catch (const WidgetOrchestratorUnavailable&) {
        failure = kUnavailableText;
    } catch (...) {
        failure = kFailedText;
    }
    if (manual)
        qCDebug(lcDashboard).noquote() << kV2Tag + QStringLiteral("manual refresh failed: ") + *failure;
    if (!self || tearingDown_ || generation < appliedGeneration_)
        co_return;
    setError(failure);
    loaded_ = true;
    loading_ = false;
    rebuild();
}

QCoro::Task<> DashboardBody::refreshWidgets()
{
    loading_ = true;
    setError(std::nullopt);
    rebuild();
    co_await loadWidgets(true);
}

void DashboardBody::refreshFromCache()
{
    if (tearingDown_)
        return;
    ErrorHooks::guardDetached(reread());
}

QCoro::Task<> DashboardBody::reread()
{
    const int generation = ++readGeneration_;
    QPointer<DashboardBody> self(this);
    QPointer<WidgetOrchestrator> orchestrator = this->orchestrator();
    if (!orchestrator) {
        qCDebug(lcDashboard).noquote() << kV2Tag + QStringLiteral("refresh skipped, orchestrator unavailable: not registered");
        co_return;
    }
    QList<HomeWidget> all;
    try {
        WidgetReadOptions options;
        options.skipBackgroundFetch = true;
        all = co_await orchestrator->getAllWidgets(options);
    } catch (...) {
        qCDebug(lcDashboard).noquote() << kV2Tag + QStringLiteral("getAllWidgets in refresh failed: ")
                + exceptionText(std::current_exception());
        co_return;
    }
    if (!self || tearingDown_ || !orchestrator)
        co_return;
    try {
        const QList<HomeWidget> filtered = permitted(all);
        const bool fetching = orchestrator->isStreaming();
        qCDebug(lcDashboard).noquote() << kV2Tag + QStringLiteral("refresh: ") + QString::number(all.size())
                + QStringLiteral(" from orchestrator, ") + QString::number(filtered.size())
                + QStringLiteral(" after filter, streaming=") + (fetching ? QStringLiteral("true") : QStringLiteral("false"));
        if (!applyRead(generation, filtered, fetching))
            co_return;
        const std::exception_ptr error = orchestrator->lastFetchError();
        if (error && !fetching) {
            rebuild();
            ErrorHooks::guardDetached(handleFetchFailure(error));
            co_return;
        }
        if (!error && error_ && !reporting_)
            setError(std::nullopt);
        else if (error_ == kQueuedText)
            ErrorHooks::guardDetached(promoteQueuedCopy());
        rebuild();
    } catch (...) {
        qCDebug(lcDashboard).noquote() << kV2Tag + QStringLiteral("refresh failed: ") + exceptionText(std::current_exception());
    }
}

QString DashboardBody::errorText(std::exception_ptr error)
{
    return error ? exceptionText(error) : QStringLiteral("unknown error");
}

QCoro::Task<> DashboardBody::handleFetchFailure(std::exception_ptr error)
{
    if (reporting_ || error_)
        co_return;
    QPointer<DashboardBody> self(this);
    reporting_ = true;
    setError(kReportingText);
    loaded_ = true;
    loading_ = false;
    rebuild();
    ReportOutcome outcome = ReportOutcome::queued;
    try {
        const QString detail = errorText(error);
        outcome = co_await DiagnosticsReporter::report(detail);
    } catch (...) {
        qCDebug(lcDashboard).noquote() << kV2Tag + QStringLiteral("report failed: ") + exceptionText(std::current_exception());
    }
    if (!self || tearingDown_)
        co_return;
    reporting_ = false;
    if (orchestratorRecovered())
        setError(std::nullopt);
    else
        setError(outcome == ReportOutcome::delivered ? kDeliveredText : kQueuedText);
    rebuild();
}

QCoro::Task<> DashboardBody::promoteQueuedCopy()
{
    QPointer<DashboardBody> self(this);
    const std::optional<ReportOutcome> outcome = co_await DiagnosticsReporter::outcomeFor();
    if (!self || tearingDown_)
        co_return;
    if (outcome == ReportOutcome::delivered && error_ == kQueuedText) {
        setError(kDeliveredText);
        rebuild();
    }
}

bool DashboardBody::orchestratorRecovered() const
{
    WidgetOrchestrator* orchestrator = this->orchestrator();
    return orchestrator && !orchestrator->lastFetchError();
}

void DashboardBody::onDashboardConfigChanged()
{
    if (tearingDown_)
        return;
    rebuild();
    DashboardConfigViewModel* model = config();
    if (model && model->isLoaded() && !model->isLoading())
        refreshFromCache();
}

void DashboardBody::setError(std::optional<QString> error)
{
    error_ = std::move(error);
}

void DashboardBody::syncRegistry()
{
    ScreenContextRegistry& registry = ScreenContextRegistry::dashboard();
    registry.clearAll();
    for (const HomeWidget& widget : visibleWidgets()) {
        const QString key = shapeIdFor(widget).value_or(widget.id);
        if (key.isEmpty())
            continue;
        registry.registerModule(key, ScreenContextScope::moduleFor(widget, key));
    }
}

QWidget* DashboardBody::buildTile(const HomeWidget& widget)
{
    const std::optional<QString> key = shapeIdFor(widget);
    const QString id = widget.id;
    QPointer<DashboardBody> self(this);
    WidgetTileParams params;
    params.widget = widget;
    params.size = sizeFor(widget, key);
    params.refreshing = refreshing_.contains(id);
    DashboardConfigViewModel* model = config();
    params.isSticky = key && model && model->isSticky(*key);
    params.onTap = [self, widget] {
        if (self)
            self->onTileTap(widget);
    };
    params.onDismiss = [self, widget](bool persistent) {
        if (self)
            ErrorHooks::guardDetached(self->onTileDismiss(widget, persistent));
    };
    if (key) {
        const QString shape = *key;
        params.onSetSize = [self, shape](WidgetTileSize size) {
            if (self)
                ErrorHooks::guardDetached(self->onSetSize(shape, size));
        };
        params.onToggleSticky = [self, shape] {
            if (self)
                ErrorHooks::guardDetached(self->onToggleSticky(shape));
        };
    }
    params.onRefresh = [self, key, id] {
        if (self)
            ErrorHooks::guardDetached(self->refreshWidget(key, id));
    };
    params.onItemTap = [self](const HomeWidgetPreviewItem& item) {
        if (self)
            self->onItemTap(item);
    };
    params.onOpenRoute = [self](const QString& route) {
        if (self)
            self->openRoute(route);
    };
    params.audio = audioState();
    params.hideDigests = true;
    auto* tile = new WidgetTile(std::move(params));
    tiles_.insert(id, tile);
    auto* scope = new ScreenContextScope(widget, key.value_or(id), tile);
    // A tile's scope drops its key when it goes; the page's registry keeps every visible card.
    connect(scope, &QObject::destroyed, this, [self] {
        if (self && !self->tearingDown_)
            self->syncRegistry();
    });
    return scope;
}

void DashboardBody::updateTiles()
{
    for (auto it = tiles_.begin(); it != tiles_.end();) {
        WidgetTile* tile = qobject_cast<WidgetTile*>(it.value().data());
        if (!tile) {
            it = tiles_.erase(it);
            continue;
        }
        WidgetTileParams params = tile->params();
        params.audio = audioState();
        params.refreshing = refreshing_.contains(it.key());
        tile->setParams(std::move(params));
        ++it;
    }
}

void DashboardBody::openRoute(const QString& route)
{
    openDashboardRoute(this, route);
}

QCoro::Task<> DashboardBody::resetDashboard()
{
    QPointer<DashboardBody> self(this);
    std::function<void()> refresh = [self] {
        if (self)
            ErrorHooks::guardDetached(self->refreshWidgets());
    };
    QCoro::Task<> reset = ::resetDashboard(this, config(), std::move(refresh));
    co_await std::move(reset);
}

void DashboardBody::rebuild()
{
    if (tearingDown_)
        return;
    const QList<HomeWidget> visible = visibleWidgets();
    const bool compiling = !visible.isEmpty() ? false : (loaded_ ? loading_ : true);
    const BodyState next = error_                ? BodyState::error
                           : compiling           ? BodyState::compiling
                           : visible.isEmpty()   ? BodyState::empty
                                                 : BodyState::briefing;
    const bool briefingLoading = loaded_ ? loading_ : true;

    if (next != state_ || !stateView_ || (next == BodyState::error && qobject_cast<DashboardError*>(stateView_.data())
                                              && static_cast<DashboardError*>(stateView_.data())->message() != *error_)) {
        if (stateView_) {
            column_->removeWidget(stateView_);
            stateView_->hide();
            stateView_->deleteLater();
        }
        briefing_ = nullptr;
        tiles_.clear();
        state_ = next;
        switch (next) {
        case BodyState::error:
            stateView_ = new DashboardError(*error_);
            break;
        case BodyState::compiling:
            stateView_ = new DashboardCompiling;
            break;
        case BodyState::empty:
            stateView_ = new DashboardEmpty;
            break;
        case BodyState::briefing:
            stateView_ = nullptr;
            break;
        }
        if (stateView_)
            column_->addWidget(stateView_, 1);
    }
    if (next == BodyState::briefing) {
        const auto [focused, whole] = splitByFocus<HomeWidget>(widgets_, [](const HomeWidget& w) { return w; });
        QPointer<DashboardBody> self(this);
        DashboardBriefingViewParams params;
        params.widgets = focused;
        params.wholeBusinessWidgets = whole;
        params.loading = briefingLoading;
        params.onOpenRoute = [self](const QString& route) {
            if (self)
                self->openRoute(route);
        };
        params.tileBuilder = [self](const HomeWidget& card) -> QWidget* { return self ? self->buildTile(card) : nullptr; };
        params.config = config();
        if (briefing_) {
            briefing_->setParams(std::move(params));
        } else {
            auto* briefing = new DashboardBriefingView(std::move(params));
            briefing_ = briefing;
            stateView_ = briefing;
            column_->addWidget(briefing, 1);
        }
    }

    if (refreshButton_)
        refreshButton_->setSpinning(loading_);
    DashboardConfigViewModel* model = config();
    const bool canEdit = model && model->canEdit();
    QList<QPointer<QWidget>> actions;
    for (const QPointer<QWidget>& action : std::as_const(actions_)) {
        if (action && (action != editButton_ || canEdit))
            actions.append(action);
    }
    if (scaffold_ && actions != scaffold_->chrome().actions) {
        PageChrome chrome = scaffold_->chrome();
        chrome.actions = actions;
        scaffold_->setChrome(chrome);
    }
    emit rebuilt();
}
