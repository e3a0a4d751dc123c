#include "pages/landing/leader/mobile_home_page.h"

#include "config/service_locator.h"
#include "services/auth/auth_service.h"
#include "services/chat/conversation_side_services.h"
#include "services/dashboard/widget_orchestrator.h"
#include "services/dashboard/widget_permission_filter.h"
#include "services/diagnostics/diagnostics_reporter.h"
#include "services/file_logger.h"
#include "services/http/api_http_client.h"
#include "shell/role_based_navigation.h"
#include "shell/team_pickers.h"
#include "theme/ui/elegant/dialogs/elegant_sheet.h"
#include "widgets/add_widget_entry_point.h"
#include "state/floating_composer_metrics.h"
#include "state/floating_composer_session.h"
#include "theme/animated_value.h"
#include "theme/app_theme.h"
#include "theme/toast.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "toolkit/app_scope.h"
#include "toolkit/clock.h"
#include "toolkit/error_hooks.h"
#include "toolkit/log_categories.h"
#include "toolkit/router.h"
#include "utils/drill_route.h"
#include "utils/exception_text.h"
#include "utils/home_widget_ordering.h"
#include "utils/url_helpers.h"
#include "view_models/home/dashboard_config_view_model.h"
#include "view_models/shell/scope_context_view_model.h"
#include "widgets/home/home_context_bridge.h"
#include "widgets/home_v2/breathing_monogram.h"
#include "widgets/home_v2/mobile_conversation.h"
#include "widgets/home_v2/mobile_home_dock.h"
#include "widgets/home_v2/mobile_home_rails.h"
#include "widgets/home_v2/mobile_widget_carousel.h"
#include "widgets/prompt_suggestions.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QScrollBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QWheelEvent>
#include <QVBoxLayout>

namespace {

MobileHomePage::SheetOpener& mobileHomeCatalogOpener()
{
    static MobileHomePage::SheetOpener opener;
    return opener;
}

MobileHomePage::QuietHeroFactory& mobileHomeHeroFactory()
{
    static MobileHomePage::QuietHeroFactory factory;
    return factory;
}

QLabel* mobileHomeLabel(const QString& text, const QFont& font, const QColor& color)
{
    auto* label = new QLabel(text);
    label->setFont(font);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

WidgetOrchestrator* mobileHomeOrchestrator()
{
    return qobject_cast<WidgetOrchestrator*>(ServiceLocator::instance().widgetOrchestrator());
}

// The registered orchestrator, waiting for it as the locator does.
QCoro::Task<WidgetOrchestrator*> mobileHomeOrchestratorAsync()
{
    WidgetOrchestratorPort* port = co_await ServiceLocator::instance().widgetOrchestratorAsync();
    auto* orchestrator = qobject_cast<WidgetOrchestrator*>(port);
    if (!orchestrator)
        throw WidgetOrchestratorUnavailable("WidgetOrchestrator not initialized. Call AppModules.initialize() first.");
    co_return orchestrator;
}

WidgetOrchestrator& mobileHomeRegisteredOrchestrator()
{
    if (WidgetOrchestrator* orchestrator = mobileHomeOrchestrator())
        return *orchestrator;
    throw WidgetOrchestratorUnavailable("WidgetOrchestrator not initialized. Call AppModules.initialize() first.");
}

} // namespace

void MobileHomePage::setWidgetCatalogOpener(SheetOpener opener) { mobileHomeCatalogOpener() = std::move(opener); }
void MobileHomePage::setQuietHeroFactory(QuietHeroFactory factory) { mobileHomeHeroFactory() = std::move(factory); }

QWidget* MobileHomePage::emptyState() const { return empty_; }

MobileHomePage::MobileHomePage(MobileHomePageParams params, QWidget* parent, DashboardConfigViewModel* config, Clock* clock)
    : QWidget(parent)
    , params_(std::move(params))
    , config_(config)
    , clock_(clock ? clock : &Clock::system())
{
    setObjectName(QStringLiteral("mobileHomePage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    if (params_.conversationId) {
        conversation_ = new MobileConversation(*params_.conversationId, params_.from, [this] { openInboxRail(); }, this);
        column->addWidget(conversation_, 1);
        return;
    }

    ErrorHooks::guardDetached(StarterPromptsStore::instance().load());
    promptsFade_ = new AnimatedValue(1, 500, QEasingCurve::InOutCubic, this);

    const std::optional<User>& user = AuthService::instance().currentUser();
    dock_ = new MobileHomeDock({ .avatarUrl = user ? user->avatar : std::nullopt,
                                 .onSetup = [this] { openSetupRail(); },
                                 .onInbox = [this] { openInboxRail(); },
                                 .onWorkingFor = [this] { showTeamSwitchModal(); },
                                 .showWorkingFor = params_.hasTeams,
                                 .working = true },
                               this);
    column->addWidget(dock_);

    body_ = new QWidget(this);
    column->addWidget(body_, 1);

    // The hero: the breathing monogram over the user's first name and the line.
    hero_ = new QWidget(body_);
    hero_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* heroColumn = new QVBoxLayout(hero_);
    heroColumn->setContentsMargins(0, 0, 0, 0);
    hero_->setGraphicsEffect(new QGraphicsOpacityEffect(hero_));
    heroTop_ = new AnimatedValue(64, 500, QEasingCurve::InOutCubic, this);
    heroOpacity_ = new AnimatedValue(0, 100, QEasingCurve::Linear, this);
    connect(heroTop_, &AnimatedValue::changed, this, [this] { placeHero(); });
    connect(heroOpacity_, &AnimatedValue::changed, this, [this] { placeHero(); });

    QPointer<MobileHomePage> self(this);
    MobileWidgetCarouselParams carousel;
    carousel.loading = true;
    carousel_ = new MobileWidgetCarousel(std::move(carousel), config_, body_);

    // The failure card: pull (or turn the wheel) to try again.
    failureCard_ = new QWidget(body_);
    failureCard_->setObjectName(QStringLiteral("mobileHomeFailureCard"));
    auto* failureColumn = new QVBoxLayout(failureCard_);
    failureColumn->setContentsMargins(16, 16, 16, 16);
    auto* card = new ElegantCard({ .padding = QMargins(12, 12, 12, 12), .radius = 6 });
    auto* cardBody = new QWidget;
    auto* cardColumn = new QVBoxLayout(cardBody);
    cardColumn->setContentsMargins(0, 0, 0, 0);
    cardColumn->setSpacing(8);
    failureText_ = mobileHomeLabel(kFallbackCopy, AppTheme::bodyMedium().font(), AppTheme::txtPrimary(this));
    failureText_->setAlignment(Qt::AlignLeft);
    cardColumn->addWidget(failureText_);
    auto* hint = mobileHomeLabel(QStringLiteral("Pull down to try again."), AppTheme::bodySmall().font(), AppTheme::txtSecondary(this));
    hint->setAlignment(Qt::AlignLeft);
    cardColumn->addWidget(hint);
    card->setChild(cardBody);
    failureColumn->addWidget(card);
    failureColumn->addStretch(1);

    // The empty state: starter prompts under the hero.
    empty_ = new QScrollArea(body_);
    empty_->setObjectName(QStringLiteral("mobileHomeEmptyState"));
    empty_->setFrameShape(QFrame::NoFrame);
    empty_->setWidgetResizable(true);
    empty_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    empty_->viewport()->setAutoFillBackground(false);
    auto* emptyBody = new QWidget;
    auto* emptyColumn = new QVBoxLayout(emptyBody);
    emptyColumn->setContentsMargins(24, 0, 24, 0);
    auto composerDraft = [self](const InteractionPreset& preset) {
        if (!self)
            return;
        if (AppScope* scope = AppScope::of(self))
            if (auto* session = scope->model<FloatingComposerSession>())
                session->setDraft(preset.prompt);
    };
    prompts_ = new PromptSuggestions(StarterPromptsStore::instance().prompts().value(), composerDraft, promptsFade_);
    emptyColumn->addWidget(prompts_);
    emptyColumn->addStretch(1);
    empty_->setWidget(emptyBody);
    connect(&StarterPromptsStore::instance().prompts(), &ChangeNotifier::changed, this, [this, emptyColumn, composerDraft] {
        delete prompts_;
        prompts_ = new PromptSuggestions(StarterPromptsStore::instance().prompts().value(), composerDraft, promptsFade_);
        emptyColumn->insertWidget(0, prompts_);
    });

    connect(empty_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { layoutBody(); });
    // Pull to refresh on the empty state and on the failure card.
    empty_->viewport()->installEventFilter(this);
    failureCard_->installEventFilter(this);
    connect(&FloatingComposerMetrics::instance(), &ChangeNotifier::changed, this, [this] { layoutBody(); });
    rebuild();
}

MobileHomePage::~MobileHomePage()
{
    if (WidgetOrchestrator* orchestrator = mobileHomeOrchestrator()) {
        orchestrator->removeUpdateListener(this);
        if (watching_)
            orchestrator->stopFreshnessWatch();
        if (subscribed_ > 0)
            qCDebug(lcDashboard).noquote() << QStringLiteral("[ChatHomePage] 📡 Unsubscribed from widget updates");
    }
}

DashboardConfigViewModel* MobileHomePage::config() const
{
    if (config_)
        return config_;
    if (AppScope* scope = AppScope::of(this))
        if (auto* model = scope->model<DashboardConfigViewModel>()) {
            const_cast<MobileHomePage*>(this)->config_ = model;
            return model;
        }
    return DashboardConfigViewModel::live();
}

void MobileHomePage::logFile(const QString& line)
{
    qCDebug(lcDashboard).noquote() << line;
    FileLogger::log(line);
}

bool MobileHomePage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel && (watched == failureCard_ || (empty_ && watched == empty_->viewport()))) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        const bool atTop = watched == failureCard_ || empty_->verticalScrollBar()->value() == empty_->verticalScrollBar()->minimum();
        if (wheel->angleDelta().y() > 0 && std::abs(wheel->angleDelta().y()) > std::abs(wheel->angleDelta().x()) && atTop
            && !pulling_) {
            pulling_ = true;
            auto run = [](QPointer<MobileHomePage> self) -> QCoro::Task<> {
                co_await self->onRefresh();
                if (self)
                    self->pulling_ = false;
            };
            ErrorHooks::guardDetached(run(this));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool MobileHomePage::event(QEvent* event)
{
    // Moved under a home context (or out of one): the cards follow its permissions.
    if (event->type() == QEvent::ParentChange && started_) {
        const QPointer<HomeContextBridge> before = bridge_;
        watchBridge();
        if (bridge_ != before)
            ErrorHooks::guardDetached(loadWidgetsFromCache());
    }
    return QWidget::event(event);
}

void MobileHomePage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (started_ || params_.conversationId)
        return;
    started_ = true;
    // After the first frame, as the page settles in.
    QTimer::singleShot(0, this, [this] { start(); });
}

void MobileHomePage::start()
{
    watchBridge();
    ErrorHooks::guardDetached(loadWidgets());
    subscribeToWidgetUpdates();
    if (AppScope* scope = AppScope::of(this))
        if (auto* picks = scope->model<ScopeContextViewModel>())
            ErrorHooks::guardDetached(picks->restoreFromStorage());
    if (DashboardConfigViewModel* model = config()) {
        connect(model, &ChangeNotifier::changed, this, [this] { onDashboardConfigChanged(); });
        ErrorHooks::guardDetached(model->load());
    }
    auto watch = [](QPointer<MobileHomePage> self) -> QCoro::Task<> {
        try {
            WidgetOrchestrator* orchestrator = co_await mobileHomeOrchestratorAsync();
            if (self) {
                orchestrator->startFreshnessWatch();
                self->watching_ = true;
            }
        } catch (...) {
            qCDebug(lcDashboard).noquote() << QStringLiteral("[MobileHomePage] freshness watch not started: ")
                    + exceptionText(std::current_exception());
        }
    };
    ErrorHooks::guardDetached(watch(this));
}

void MobileHomePage::watchBridge()
{
    HomeContextBridge* bridge = HomeContextBridge::maybeOf(this);
    if (bridge == bridge_)
        return;
    bridge_ = bridge;
    if (bridge)
        connect(bridge, &HomeContextBridge::dependentsChanged, this, [this] {
            if (started_)
                ErrorHooks::guardDetached(loadWidgetsFromCache());
        });
}

QList<HomeWidget> MobileHomePage::filterAndOrder(const QList<HomeWidget>& cards)
{
    watchBridge();
    if (!bridge_) {
        // Whose permissions apply is not known yet: show nothing rather than everything.
        qCDebug(lcDashboard).noquote() << QStringLiteral("[MobileHome] no home context yet; cards held back");
        return {};
    }
    QPointer<HomeContextBridge> bridge = bridge_;
    const WidgetPermissionContext context { bridge->data().hasOwnWorkspace,
                                            [bridge](const QString& key) { return bridge && bridge->hasPermission(key); } };
    const QList<HomeWidget> allowed = WidgetPermissionFilter::filter(cards, context);
    const MobileDeckConfigView view(config());
    return orderHomeWidgetsForRender<HomeWidget>(allowed, [](const HomeWidget& c) { return c; }, view);
}

QCoro::Task<> MobileHomePage::loadWidgets()
{
    QPointer<MobileHomePage> self(this);
    logFile(QStringLiteral("[MobileHomePage] _loadWidgets started"));
    const int generation = ++loadGeneration_;
    isLoading_ = true;
    rebuild();
    std::optional<QString> failure;
    try {
        WidgetOrchestrator* orchestrator = co_await mobileHomeOrchestratorAsync();
        logFile(QStringLiteral("[MobileHomePage] WidgetOrchestrator ready"));
        const QList<HomeWidget> all = co_await orchestrator->getAllWidgets();
        logFile(QStringLiteral("[MobileHomePage] getAllWidgets returned ") + QString::number(all.size()) + QStringLiteral(" widgets"));
        if (!self)
            co_return;
        const QList<HomeWidget> shown = filterAndOrder(all);
        QStringList ids;
        for (const HomeWidget& card : shown)
            ids << card.id;
        logFile(QStringLiteral("[MobileHomePage] After filter: ") + QString::number(shown.size()) + QStringLiteral(" widgets, ids: ")
                + ids.join(QStringLiteral(", ")));
        // A newer load started meanwhile: its answer wins; this one only ends the first load.
        if (generation == loadGeneration_)
            widgets_ = shown;
        isLoading_ = false;
        rebuild();
        fadePrompts();
    } catch (...) {
        failure = exceptionText(std::current_exception());
    }
    if (!failure)
        co_return;
    qCDebug(lcDashboard).noquote() << QStringLiteral("[ChatHomePage] ❌ Error loading widgets: ") + *failure;
    logFile(QStringLiteral("[MobileHomePage] _loadWidgets ERROR: ") + *failure);
    if (!self)
        co_return;
    isLoading_ = false;
    rebuild();
    promptsFade_->animateTo(1);
    co_await handleFetchFailure(*failure, false);
}

void MobileHomePage::subscribeToWidgetUpdates()
{
    auto run = [](QPointer<MobileHomePage> self) -> QCoro::Task<> {
        try {
            WidgetOrchestrator* orchestrator = co_await mobileHomeOrchestratorAsync();
            if (!self)
                co_return;
            orchestrator->addUpdateListener(self, [self] {
                if (self)
                    self->onWidgetsUpdated();
            });
            ++self->subscribed_;
            qCDebug(lcDashboard).noquote() << QStringLiteral("[ChatHomePage] 📡 Subscribed to widget updates");
        } catch (...) {
            qCDebug(lcDashboard).noquote() << QStringLiteral("[ChatHomePage] ⚠️ Failed to subscribe to widget updates: ")
                    + exceptionText(std::current_exception());
        }
    };
    ErrorHooks::guardDetached(run(this));
}

void MobileHomePage::onWidgetsUpdated()
{
    ErrorHooks::guardDetached(loadWidgetsFromCache());
    if (WidgetOrchestrator* orchestrator = mobileHomeOrchestrator(); orchestrator && orchestrator->isStreaming() != compiling_) {
        compiling_ = orchestrator->isStreaming();
        rebuild();
    }
}

QCoro::Task<> MobileHomePage::loadWidgetsFromCache()
{
    QPointer<MobileHomePage> self(this);
    const int generation = ++loadGeneration_;
    try {
        WidgetOrchestrator* orchestrator = co_await mobileHomeOrchestratorAsync();
        const QList<HomeWidget> all = co_await orchestrator->getAllWidgets({ .skipBackgroundFetch = true });
        if (!self)
            co_return;
        if (generation == loadGeneration_)
            widgets_ = filterAndOrder(all);
        isLoading_ = false;
        rebuild();
        syncFetchFailureState(orchestrator);
        fadePrompts();
    } catch (...) {
        qCDebug(lcDashboard).noquote() << QStringLiteral("[ChatHomePage] ❌ Error loading cached widgets: ")
                + exceptionText(std::current_exception());
    }
}

void MobileHomePage::onDashboardConfigChanged()
{
    DashboardConfigViewModel* model = config();
    if (model && model->isLoaded()) {
        const MobileDeckConfigView view(model);
        widgets_ = orderHomeWidgetsForRender<HomeWidget>(widgets_, [](const HomeWidget& c) { return c; }, view);
    }
    rebuild();
    if (model && model->isLoaded() && !model->isLoading())
        ErrorHooks::guardDetached(loadWidgetsFromCache());
}

QCoro::Task<> MobileHomePage::onRefresh()
{
    QPointer<MobileHomePage> self(this);
    ErrorHooks::guardDetached(StarterPromptsStore::instance().load(true));
    const int generation = ++loadGeneration_;
    try {
        WidgetOrchestrator& orchestrator = mobileHomeRegisteredOrchestrator();
        const QList<HomeWidget> all = co_await orchestrator.getAllWidgets({ .forceRefresh = true });
        if (self && generation == loadGeneration_) {
            widgets_ = filterAndOrder(all);
            rebuild();
        }
    } catch (...) {
        qCDebug(lcDashboard).noquote() << QStringLiteral("[ChatHomePage] ❌ Refresh failed: ") + exceptionText(std::current_exception());
    }
}

QCoro::Task<> MobileHomePage::refreshWidget(HomeWidget card)
{
    QPointer<MobileHomePage> self(this);
    const QString id = card.id;
    // The card's own refresh: nobody awaits this, so every failure ends here, logged.
    try {
        const std::optional<QString> shapeId = shapeIdForHomeWidget(card);
        refreshingIds_.insert(id);
        rebuild();
        if (shapeId && !shapeId->isEmpty()) {
            HttpRequestOptions quiet;
            quiet.extras.suppressErrorToast = true;
            const QString path = QStringLiteral("/dashboard/widgets/") + url::pathSegment(*shapeId) + QStringLiteral("/resync");
            const HttpResponse answer = co_await ApiHttpClient::http().post(ApiHttpClient::url(path), {}, quiet);
            if (!answer.isSuccess())
                qCDebug(lcDashboard).noquote() << QStringLiteral("[MobileHome] widget resync failed shapeId=") + *shapeId
                        + QStringLiteral(": ") + answer.failureText();
        }
        co_await mobileHomeRegisteredOrchestrator().refreshModule(id);
    } catch (...) {
        qCWarning(lcDashboard).noquote() << QStringLiteral("[MobileHome] widget refresh failed id=") + id + QStringLiteral(": ")
                + exceptionText(std::current_exception());
    }
    if (self) {
        self->refreshingIds_.remove(id);
        self->rebuild();
    }
}

void MobileHomePage::dismissWidget(const QString& cardId, bool persistent)
{
    std::optional<HomeWidget> card;
    for (const HomeWidget& w : widgets_)
        if (w.id == cardId)
            card = w;
    if (!card)
        return;
    dismissingIds_.insert(cardId);
    rebuild();

    WidgetOrchestrator* orchestrator = mobileHomeOrchestrator();
    std::optional<QString> shapeId;
    try {
        shapeId = shapeIdForHomeWidget(*card);
    } catch (...) {
        shapeId.reset();
    }
    QPointer<MobileHomePage> self(this);
    QPointer<DashboardConfigViewModel> model = config();
    QPointer<WidgetOrchestrator> guardedOrchestrator = orchestrator;
    // The card fades for 300 ms, then leaves the page and the choice is saved. The save is scheduled on the
    // model that keeps it, so a page closed meanwhile still saves the user's choice.
    QObject* keeper = persistent && shapeId && !shapeId->isEmpty() && model ? static_cast<QObject*>(model.data())
                                                                             : static_cast<QObject*>(orchestrator);
    if (!keeper) {
        qCWarning(lcDashboard).noquote()
            << QStringLiteral("[MobileHome] dismiss not saved: WidgetOrchestrator not initialized. Call AppModules.initialize() first.");
        keeper = this;
    }
    clock_->callAfter(kDismissDelayMs, keeper, [self, model, guardedOrchestrator, cardId, persistent, shapeId] {
        if (self) {
            self->widgets_.removeIf([&](const HomeWidget& w) { return w.id == cardId; });
            self->dismissingIds_.remove(cardId);
            self->rebuild();
            if (!self->hasVisibleWidgets())
                self->promptsFade_->animateTo(1);
        }
        if (persistent && shapeId && !shapeId->isEmpty() && model) {
            auto hide = [](QPointer<MobileHomePage> page, QPointer<DashboardConfigViewModel> config, QString shape) -> QCoro::Task<> {
                const bool saved = co_await config->hide(shape);
                if (saved || !page)
                    co_return;
                showError(page, config && config->error() ? *config->error() : QStringLiteral("Couldn't remove widget"));
                co_await page->onRefresh();
            };
            ErrorHooks::guardDetached(hide(self, model, *shapeId));
            return;
        }
        if (guardedOrchestrator)
            ErrorHooks::guardDetached(guardedOrchestrator->dismissWidget(cardId));
    });
}

void MobileHomePage::onWidgetTap(const HomeWidget& card)
{
    const std::optional<QString> route = drillRouteFor(card, Router::of(this));
    qCDebug(lcDashboard).noquote() << QStringLiteral("[ChatHomePage] Widget tapped: ") + card.id + QStringLiteral(", route=")
            + route.value_or(QStringLiteral("null"));
    if (WidgetOrchestrator* orchestrator = mobileHomeOrchestrator())
        ErrorHooks::guardDetached(orchestrator->handleWidgetTap(card.id));
    if (route)
        if (Router* router = Router::of(this)) {
            auto push = [](QPointer<Router> r, QString location) -> QCoro::Task<> {
                if (r)
                    co_await r->push(location);
            };
            ErrorHooks::guardDetached(push(router, *route));
        }
}

void MobileHomePage::openRoute(const QString& route) { openDashboardRoute(this, route); }

void MobileHomePage::openSetupRail()
{
    QPointer<MobileHomePage> self(this);
    const auto changed = [self] {
        if (self)
            ErrorHooks::guardDetached(self->onRefresh());
    };
    MobileSetupRailActions actions;
    actions.canEditDashboard = config() && config()->canEdit();
    actions.openWidgetCatalog = [self, changed] {
        if (self && mobileHomeCatalogOpener())
            mobileHomeCatalogOpener()(self, changed);
    };
    actions.addWidget = [self, changed] {
        if (self)
            ErrorHooks::guardDetached(showAddWidgetChatModal(self, changed));
    };
    openMobileSetupRail(this, actions);
}

void MobileHomePage::openInboxRail() { openMobileInboxRail(this); }

void MobileHomePage::showTeamSwitchModal()
{
    const std::optional<SessionContext> session = AuthService::instance().cachedSessionContext();
    if (!session || !session->teamMemberships || session->teamMemberships->isEmpty())
        return;
    const QList<SessionTeamMembership> memberships = *session->teamMemberships;
    auto run = [](QPointer<MobileHomePage> self, QList<SessionTeamMembership> teams) -> QCoro::Task<> {
        ElegantDraggableSheetOptions options;
        options.subtitle = QStringLiteral("Which business do you want to work in?");
        co_await showElegantDraggableSheet(
            [teams](QScrollArea* scroller) -> QWidget* {
                scroller->setWidgetResizable(true);
                scroller->setWidget(new TeamSwitchModal(teams));
                return scroller;
            },
            self, QStringLiteral("Switch workspace"), options);
    };
    ErrorHooks::guardDetached(run(this, memberships));
}

void MobileHomePage::syncFetchFailureState(WidgetOrchestrator* orchestrator)
{
    const std::exception_ptr error = orchestrator->lastFetchError();
    if (error && !orchestrator->isStreaming()) {
        ErrorHooks::guardDetached(handleFetchFailure(exceptionText(error), true));
        return;
    }
    if (error || !failureMessage_ || reporting_) {
        if (failureMessage_ == kQueuedCopy)
            ErrorHooks::guardDetached(promoteQueuedCopy());
        return;
    }
    failureMessage_.reset();
    rebuild();
}

QCoro::Task<> MobileHomePage::handleFetchFailure(QString error, bool fromOrchestrator)
{
    if (reporting_ || failureMessage_)
        co_return;
    QPointer<MobileHomePage> self(this);
    reporting_ = true;
    failureMessage_ = kTellingCopy;
    rebuild();
    ReportOutcome outcome = ReportOutcome::queued;
    outcome = co_await DiagnosticsReporter::report(error);
    if (!self)
        co_return;
    reporting_ = false;
    if (fromOrchestrator && orchestratorRecovered())
        failureMessage_.reset();
    else
        failureMessage_ = outcome == ReportOutcome::delivered ? kDeliveredCopy : kQueuedCopy;
    rebuild();
}

bool MobileHomePage::orchestratorRecovered() const
{
    WidgetOrchestrator* orchestrator = mobileHomeOrchestrator();
    return orchestrator && !orchestrator->lastFetchError();
}

QCoro::Task<> MobileHomePage::promoteQueuedCopy()
{
    QPointer<MobileHomePage> self(this);
    const std::optional<ReportOutcome> outcome = co_await DiagnosticsReporter::outcomeFor();
    if (self && outcome == ReportOutcome::delivered && failureMessage_ == kQueuedCopy) {
        failureMessage_ = kDeliveredCopy;
        rebuild();
    }
}

bool MobileHomePage::hasVisibleWidgets() const
{
    const MobileDeckConfigView view(config());
    for (const HomeWidget& card : widgets_) {
        try {
            if (shouldRenderHomeWidget(card, view))
                return true;
        } catch (...) {
            // A card whose shape id cannot be looked up yet is not shown.
        }
    }
    return false;
}

bool MobileHomePage::shouldShowCarousel() const
{
    if (params_.conversationId)
        return false;
    return hasVisibleWidgets() || isLoading_ || failureMessage_.has_value();
}

bool MobileHomePage::shouldShowPrompts() const
{
    return !params_.conversationId && !isLoading_ && !hasVisibleWidgets();
}

void MobileHomePage::fadePrompts()
{
    if (promptsFade_)
        promptsFade_->animateTo(hasVisibleWidgets() ? 0 : 1);
}

void MobileHomePage::rebuild()
{
    if (!carousel_)
        return;
    QPointer<MobileHomePage> self(this);
    const bool visible = hasVisibleWidgets();
    MobileWidgetCarouselParams params;
    params.widgets = widgets_;
    params.dismissingIds = dismissingIds_;
    params.refreshingIds = refreshingIds_;
    params.loading = isLoading_ && !visible;
    params.onWidgetTap = [self](const HomeWidget& card) {
        if (self)
            self->onWidgetTap(card);
    };
    params.onDismiss = [self](const QString& id, bool persistent) {
        if (self)
            self->dismissWidget(id, persistent);
    };
    params.onOpenRoute = [self](const QString& route) {
        if (self)
            self->openRoute(route);
    };
    params.onRefresh = [self]() -> QCoro::Task<> {
        if (self)
            co_await self->onRefresh();
    };
    params.onRefreshWidget = [self](HomeWidget card) -> QCoro::Task<> {
        if (self)
            co_await self->refreshWidget(std::move(card));
    };
    carousel_->setParams(std::move(params));

    MobileHomeDockParams dock = dock_->params();
    dock.working = shouldShowCarousel() && (isLoading_ || compiling_);
    dock_->setParams(dock);

    const WidgetOrchestrator* orchestrator = mobileHomeOrchestrator();
    setHeroSubtitle(orchestrator && orchestrator->dismissedCount() >= 1 ? QStringLiteral("All caught up.")
                                                                         : QStringLiteral("I'm working, so you can relax."));
    failureText_->setText(failureMessage_.value_or(kFallbackCopy));
    layoutBody();
}

void MobileHomePage::setHeroSubtitle(const QString& subtitle)
{
    if (heroContent_ && heroSubtitle_ == subtitle)
        return;
    heroSubtitle_ = subtitle;
    delete heroContent_;
    std::optional<QString> firstName;
    if (const std::optional<User>& user = AuthService::instance().currentUser(); user && user->name) {
        const QString first = user->name->trimmed().section(QLatin1Char(' '), 0, 0);
        if (!first.isEmpty())
            firstName = first;
    }
    if (mobileHomeHeroFactory()) {
        heroContent_ = mobileHomeHeroFactory()(firstName, subtitle);
    } else {
        // The plain hero: the breathing monogram over the first name and the line.
        heroContent_ = new QWidget;
        auto* column = new QVBoxLayout(heroContent_);
        column->setContentsMargins(24, 0, 24, 0);
        column->setSpacing(8);
        column->addWidget(new BreathingMonogram(true, 52), 0, Qt::AlignHCenter);
        if (firstName)
            column->addWidget(mobileHomeLabel(*firstName, AppTheme::plainText(22, 500).font(), AppTheme::txtPrimary(this)));
        column->addWidget(mobileHomeLabel(subtitle, AppTheme::plainText(15, 400).font(), AppTheme::txtSecondary(this)));
    }
    hero_->layout()->addWidget(heroContent_);
}

void MobileHomePage::layoutBody()
{
    if (!body_)
        return;
    const int H = body_->height();
    const int W = body_->width();
    const double h = FloatingComposerMetrics::instance().height();
    const int reserve = h > 0 ? int(std::max(0.0, h - 28)) + 40 : 160; // room kept for the floating composer
    const int top = 184;                                                 // the hero's room under the dock
    const int centredY = (H - reserve - top) / 2;
    const qreal share = std::clamp(empty_->verticalScrollBar()->value() / 100.0, 0.0, 1.0);
    const bool showCarousel = shouldShowCarousel();
    const bool centre = !isLoading_ && !hasVisibleWidgets();
    const int heroTop = centre ? centredY : 64;

    // The hero glides to its place (500 ms) and fades (100 ms); it is hidden while the carousel shows.
    heroTop_->animateTo(heroTop);
    heroOpacity_->animateTo(showCarousel ? 0.0 : std::clamp(1 - share, 0.3, 1.0));
    placeHero();

    const QRect carouselBox(0, 2, W, std::max(0, H - 2 - std::max(0, reserve - 24)));
    carousel_->setVisible(showCarousel && !failureMessage_);
    carousel_->setGeometry(carouselBox);
    failureCard_->setVisible(showCarousel && failureMessage_.has_value());
    failureCard_->setGeometry(carouselBox);
    empty_->setVisible(!showCarousel);
    const int emptyTop = heroTop + top + 12;
    empty_->setGeometry(0, emptyTop, W, std::max(0, H - emptyTop - reserve));
    hero_->raise();
}

void MobileHomePage::placeHero()
{
    if (!hero_)
        return;
    hero_->setGeometry(0, int(heroTop_->value()), body_->width(), hero_->sizeHint().height());
    hero_->setVisible(heroOpacity_->value() > 0.001);
    if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(hero_->graphicsEffect()))
        effect->setOpacity(heroOpacity_->value());
}

void MobileHomePage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutBody();
}

void MobileHomePage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), AppTheme::bg(this));
}

void MobileHomePage::mousePressEvent(QMouseEvent* event)
{
    swipeStart_ = event->globalPosition();
    swipeStartMs_ = clock_->elapsedMs();
}

void MobileHomePage::mouseReleaseEvent(QMouseEvent* event)
{
    if (!swipeStart_)
        return;
    const qreal dx = event->globalPosition().x() - swipeStart_->x();
    const qint64 ms = std::max<qint64>(1, clock_->elapsedMs() - swipeStartMs_);
    swipeStart_.reset();
    runMobileHomeSwipe(this, mobileHomeSwipeFor(dx * 1000.0 / ms));
}
