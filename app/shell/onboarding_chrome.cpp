#include "shell/onboarding_chrome.h"

#include "services/auth/auth_service.h"
#include "widgets/auth/confirm_sign_out.h"
#include "services/http/api_http_client.h"
#include "services/onboarding/onboarding_walker_api.h"
#include "theme/app_theme.h"
#include "toolkit/widgets/context_utils.h"
#include "theme/ui/elegant/dialogs/popup_menu.h"
#include "theme/ui/elegant/surfaces/signal_background.h"
#include "theme/ui/responsive/host_window_watch.h"
#include "theme/ui/responsive/responsive_utils.h"
#include "shell/account_menu.h"
#include "shell/page_help.h"
#include "shell/page_top_bar.h"
#include "shell/role_based_navigation.h"
#include "toolkit/router.h"
#include "widgets/console/debug_console.h"

#include <QCoroCore>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {

constexpr char16_t kOnboardingSkipGlyph = 0xE0BD;     // fast-forward
constexpr char16_t kOnboardingHideGlyph = 0xE0BB;     // eye-off
constexpr char16_t kOnboardingDoneGlyph = 0xE07C;     // check-circle
constexpr char16_t kOnboardingSignOutGlyph = 0xE10E;  // log-out

PageTopBarFactory::Factory& onboardingTopBarFactory()
{
    static PageTopBarFactory::Factory factory;
    return factory;
}

OnboardingChromeShell::StripFactory& onboardingProgressFactory()
{
    static OnboardingChromeShell::StripFactory factory;
    return factory;
}

ElegantIconButtonParams onboardingBarButton(char16_t glyph, const QString& tooltip, std::function<void()> onPressed)
{
    ElegantIconButtonParams params;
    params.icon = glyph;
    params.tooltip = tooltip;
    params.onPressed = std::move(onPressed);
    params.size = 18;
    return params;
}

void onboardingRun(QCoro::Task<> task, QObject* owner)
{
    QCoro::connect(std::move(task), owner, [] { });
}

// The tinted ground of the onboarding pages, under their column.
class OnboardingTintLayer : public QWidget {
public:
    OnboardingTintLayer() { setAutoFillBackground(false); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QList<QColor> stops = OnboardingChromeShell::tintStops(AppTheme::isDark(this));
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, stops[0]);
        gradient.setColorAt(0.55, stops[1]);
        gradient.setColorAt(1.0, stops[2]);
        QPainter p(this);
        p.fillRect(rect(), gradient);
    }
};

} // namespace

// ---------------------------------------------------------------------------------------------------

QWidget* PageTopBarFactory::build(const PageTopBarRequest& request)
{
    if (const auto& factory = onboardingTopBarFactory())
        return factory(request);
    PageTopBarParams params;
    params.showBack = request.showBack;
    params.onBack = request.onBack;
    if (!request.backFallbackRoute.isEmpty())
        params.backFallback = request.backFallbackRoute;
    for (QWidget* action : request.actions)
        if (action)
            params.actions.append(action);
    return new PageTopBar(std::move(params));
}

void PageTopBarFactory::setFactory(Factory factory)
{
    onboardingTopBarFactory() = std::move(factory);
}

// Sets the button busy while it still exists (the sign-out is starting).
std::function<void()> onboardingMarkBusy(QPointer<OnboardingSkipAction> button)
{
    return [button] {
        if (button)
            button->markBusyForSignOut();
    };
}

// ---------------------------------------------------------------------------------------------------

OnboardingSkipAction::OnboardingSkipAction(QWidget* parent)
    : ElegantIconButton(onboardingBarButton(kOptionsGlyph, QStringLiteral("Onboarding options"), [this] { showMenu(); }), parent)
    , walker_(std::make_unique<OnboardingWalkerApi>(ApiHttpClient::http()))
{
    setObjectName(QStringLiteral("OnboardingSkipAction"));
}

OnboardingSkipAction::~OnboardingSkipAction() = default;

QList<OnboardingSkipAction::MenuEntry> OnboardingSkipAction::menuEntries()
{
    return {
        { QStringLiteral("skip_now"), QStringLiteral("Skip for now"), kOnboardingSkipGlyph, false, false },
        { QStringLiteral("dont_show"), QStringLiteral("Don't show again"), kOnboardingHideGlyph, false, false },
        { QStringLiteral("finished"), QStringLiteral("I finished this already"), kOnboardingDoneGlyph, false, false },
        { QStringLiteral("sign_out"), QStringLiteral("Sign out"), kOnboardingSignOutGlyph, true, true },
    };
}

void OnboardingSkipAction::setBusy(bool busy)
{
    busy_ = busy;
    auto params = this->params();
    if (busy)
        params.onPressed = nullptr;
    else
        params.onPressed = [this] { showMenu(); };
    setParams(params);
}

void OnboardingSkipAction::showMenu()
{
    QList<ElegantPopupItem<QString>> items;
    for (const MenuEntry& entry : menuEntries()) {
        ElegantPopupItem<QString> item;
        item.value = entry.value;
        item.label = entry.label;
        item.icon = QChar(entry.glyph);
        item.dividerAbove = entry.separatorAbove;
        item.destructive = entry.destructive;
        items.append(item);
    }
    QPointer<OnboardingSkipAction> self(this);
    showElegantPopup<QString>(this, this, items, [self](const QString& value) {
        if (self)
            self->choose(value);
    });
}

void OnboardingSkipAction::choose(const QString& value)
{
    if (value == QLatin1StringView("skip_now"))
        skipForNow();
    else if (value == QLatin1StringView("dont_show"))
        onboardingRun(completeAndLeave(QStringLiteral("user_skipped")), this);
    else if (value == QLatin1StringView("finished"))
        onboardingRun(completeAndLeave(QStringLiteral("user_already_done")), this);
    else if (value == QLatin1StringView("sign_out"))
        onboardingRun(signOut(), this);
}

void OnboardingSkipAction::leaveTo(const QString& route)
{
    if (Router* router = Router::of(this))
        router->go(route);
}

void OnboardingSkipAction::skipForNow()
{
    // Onboarding stays unfinished; nothing is sent.
    leaveTo(RoleBasedNavigation::homeForBreakpoint(this));
}

QCoro::Task<> OnboardingSkipAction::completeAndLeave(QString reason)
{
    if (busy_)
        co_return;
    setBusy(true);
    QPointer<OnboardingSkipAction> self(this);
    OnboardingWalkerApi* walker = walker_.get();
    bool failed = false;
    try {
        co_await walker->skip(reason);
    } catch (...) {
        failed = true;
    }
    if (!self)
        co_return;
    if (failed) {
        self->setBusy(false);
        ContextUtils::safeShowToast(self.data(), QStringLiteral("Could not update onboarding. Please try again."), NoticeStyle::Error);
        co_return;
    }
    // Still busy: the page is being left.
    self->leaveTo(RoleBasedNavigation::homeForBreakpoint(self.data()));
}

QCoro::Task<> OnboardingSkipAction::signOut()
{
    if (busy_)
        co_return;
    QPointer<OnboardingSkipAction> self(this);
    bool failed = false;
    SignOutOutcome outcome = SignOutOutcome::cancelled;
    const std::function<void()> onBeforeSignOut = onboardingMarkBusy(self);
    try {
        outcome = co_await confirmSignOut(AuthService::instance(), QStringLiteral("You can sign back in any time."), this,
                                          QStringLiteral("user_onboarding_menu"), QStringLiteral("Sign out?"), onBeforeSignOut);
    } catch (...) {
        failed = true;
    }
    if (!self)
        co_return;
    if (failed) {
        self->setBusy(false);
        ContextUtils::safeShowToast(self.data(), QStringLiteral("Could not sign out. Please try again."), NoticeStyle::Error);
        co_return;
    }
    if (outcome == SignOutOutcome::cancelled)
        co_return;
    self->leaveTo(QStringLiteral("/login"));
}

// ---------------------------------------------------------------------------------------------------

void OnboardingChromeShell::setProgressStripFactory(StripFactory factory)
{
    onboardingProgressFactory() = std::move(factory);
}

OnboardingChromeShell::OnboardingChromeShell(OnboardingChromeShellParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    setObjectName(QStringLiteral("OnboardingChromeShell"));
    parking_ = new QWidget(this);
    parking_->hide();

    auto* tint = new OnboardingTintLayer;
    layers_ = tint;
    column_ = new QVBoxLayout(tint);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);

    if (params_.showSkip) {
        skip_ = new OnboardingSkipAction;
        actions_.append(skip_.data());
    }
    actions_.append(new ThemeToggleAction);
    actions_.append(new TerminalToggleAction);
    actions_.append(new HelpAction);
    actions_.append(new PageHelpAction(true));
    for (const auto& action : actions_)
        action->setParent(parking_);

    rebuildTopBar();
    if (params_.progressStrip)
        progress_ = params_.progressStrip;
    else if (params_.showProgress && onboardingProgressFactory())
        progress_ = onboardingProgressFactory()();
    if (progress_)
        column_->addWidget(progress_);
    if (params_.child)
        column_->addWidget(params_.child, 1);
    else
        column_->addStretch(1);

    new DebugConsoleMount(tint);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new SignalBackground(tint));

    placeIngestion();
    new HostWindowWatch(this, [this] { placeIngestion(); });
}

OnboardingChromeShell::~OnboardingChromeShell() = default;

bool OnboardingChromeShell::backShown(bool showBack, bool hasOnBack, bool hasBeat, bool canGoBack)
{
    if (!showBack)
        return false;
    if (!hasOnBack && hasBeat)
        return canGoBack;
    return true;
}

bool OnboardingChromeShell::isBackShown() const
{
    return backShown(params_.showBack, bool(params_.onBack), params_.beat.has_value(), canGoBack_);
}

QList<QColor> OnboardingChromeShell::tintStops(bool dark)
{
    QColor accent = AppTheme::accent();
    QColor black = OrloTokens::color(OrloColor::shadowInk, dark);
    accent.setAlphaF(dark ? 0.05f : 0.03f);
    black.setAlphaF(dark ? 0.1f : 0.02f);
    return { accent, QColor(0, 0, 0, 0), black };
}

QList<QWidget*> OnboardingChromeShell::topBarActions() const
{
    QList<QWidget*> out;
    for (const auto& action : actions_)
        if (action)
            out.append(action);
    return out;
}

void OnboardingChromeShell::rebuildTopBar()
{
    for (const auto& action : actions_)
        if (action) {
            action->hide();
            action->setParent(parking_);
        }
    PageTopBarRequest request;
    request.showBack = isBackShown();
    QPointer<OnboardingChromeShell> self(this);
    request.onBack = [self] {
        if (self)
            self->goBack();
    };
    request.backFallbackRoute = QStringLiteral("/dashboard");
    request.showMenuLabels = false;
    request.actions = topBarActions();
    QWidget* bar = PageTopBarFactory::build(request);
    if (topBar_) {
        column_->replaceWidget(topBar_, bar);
        topBar_->hide();
        topBar_->deleteLater();
    } else {
        column_->insertWidget(0, bar);
    }
    topBar_ = bar;
}

void OnboardingChromeShell::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeIngestion();
}

void OnboardingChromeShell::placeIngestion()
{
    QWidget* strip = params_.ingestionStrip;
    if (!strip)
        return;
    const bool floating = ResponsiveUtils::isWindowExpanded(this);
    if (floating != ingestionFloating_ || !strip->parentWidget() || strip->parentWidget() == parking_) {
        ingestionFloating_ = floating;
        column_->removeWidget(strip);
        if (floating) {
            strip->setParent(layers_);
        } else {
            // Under the top bar and the progress strip, above the page.
            column_->insertWidget(progress_ ? 2 : 1, strip);
        }
        strip->show();
    }
    if (floating) {
        const QSize size = strip->sizeHint().boundedTo(QSize(qMax(0, layers_->width() - 32), layers_->height()));
        strip->setGeometry(16, layers_->height() - 16 - size.height(), size.width(), size.height());
        strip->raise();
    }
}

void OnboardingChromeShell::goBack()
{
    if (params_.onBack) {
        const auto onBack = params_.onBack;
        onBack();
        return;
    }
    onboardingRun(walkerGoBack(), this);
}

QCoro::Task<> OnboardingChromeShell::walkerGoBack()
{
    if (goingBack_)
        co_return;
    if (!params_.beat) {
        if (Router* router = Router::of(this))
            router->go(QStringLiteral("/onboarding/walker"));
        co_return;
    }
    goingBack_ = true;
    QPointer<OnboardingChromeShell> self(this);
    const QString beat = *params_.beat;
    std::optional<QString> route;
    bool fetched = false;
    try {
        OnboardingWalkerApi walker(ApiHttpClient::http());
        const WalkerState state = co_await walker.getState();
        fetched = true;
        if (const auto previous = state.previousBeatBefore(beat))
            route = routeForBeat(*previous);
    } catch (...) {
        route.reset();
    }
    if (!self)
        co_return;
    if (route) {
        // The page is being replaced; goingBack stays set.
        if (Router* router = Router::of(self))
            router->go(*route);
        co_return;
    }
    self->goingBack_ = false;
    if (fetched)
        self->canGoBack_ = false;
    self->rebuildTopBar();
}
