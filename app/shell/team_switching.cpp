#include "shell/team_switching.h"

#include "config/service_locator.h"
#include "services/auth/auth_service.h"
#include "services/chat/conversation_side_services.h"
#include "services/data_cache.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/clean_button.h"
#include "theme/ui/elegant/surfaces/signal_background.h"
#include "theme/ui/elegant/figures/loading_indicator.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "toolkit/app_scope.h"
#include "toolkit/error_hooks.h"
#include "toolkit/frame_scheduler.h"
#include "toolkit/log_categories.h"
#include "toolkit/router.h"
#include "utils/exception_text.h"
#include "utils/url_helpers.h"
#include "view_models/shell/team_context_view_model.h"

#include <QDebug>
#include <QPainter>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

constexpr char16_t kTeamSwitchFailedGlyph = 0xE08D; // cloud-off

struct TeamSwitchGuardState {
    bool set = false;
    Clock* clock = nullptr;
    std::function<void()> resetDashboardConfig;
};

TeamSwitchGuardState& teamSwitchState()
{
    static TeamSwitchGuardState state;
    return state;
}

void teamSwitchStart(QWidget* context, const QString& target, std::any extra)
{
    TeamSwitchGuardState& state = teamSwitchState();
    if (state.set)
        return;
    state.set = true;
    TeamSwitch::clock().callAfter(TeamSwitch::kGuardMs, nullptr, [] { teamSwitchState().set = false; });
    Router* router = context ? Router::of(context) : nullptr;
    if (!router)
        throw std::runtime_error("TeamSwitch: no router to open the switching page");
    router->go(QStringLiteral("/switching?target=") + url::queryComponent(target, QueryEncoding::Plain), std::move(extra));
}

// The failure glyph: 48 pixels in the secondary text colour at 70 %.
class TeamSwitchFailureIcon : public QWidget {
public:
    explicit TeamSwitchFailureIcon(QWidget* parent)
        : QWidget(parent)
    {
        setFixedSize(48, 48);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QColor color = AppTheme::txtSecondary(this);
        color.setAlphaF(color.alphaF() * 0.7);
        AppIcons::paintGlyph(painter, rect(), QChar(kTeamSwitchFailedGlyph), 48, color);
    }
};

} // namespace

// ---- entry operations -------------------------------------------------------------------------------------

void TeamSwitch::switchToTeam(QWidget* context, const SessionTeamMembership& membership)
{
    teamSwitchStart(context, membership.leaderName, std::any(membership));
}

void TeamSwitch::switchToPersonal(QWidget* context)
{
    teamSwitchStart(context, QStringLiteral("your account"), std::any());
}

QCoro::Task<> TeamSwitch::flushTeamCaches()
{
    DataCache::clearAll();
    if (WidgetOrchestratorPort* orchestrator = ServiceLocator::instance().widgetOrchestrator()) {
        try {
            co_await orchestrator->resetForTeamSwitch();
        } catch (...) {
            qCDebug(lcShell).noquote() << QStringLiteral("[TeamSwitch] Dashboard reset failed: ") + exceptionText(std::current_exception());
        }
    }
    ServiceLocator::instance().resetForTeamSwitch();
    StarterPromptsStore::instance().clear();
}

bool TeamSwitch::guardIsSet()
{
    return teamSwitchState().set;
}

void TeamSwitch::setClock(Clock* clock)
{
    teamSwitchState().clock = clock;
}

Clock& TeamSwitch::clock()
{
    Clock* clock = teamSwitchState().clock;
    return clock ? *clock : Clock::system();
}

std::function<void()>& TeamSwitch::resetDashboardConfig()
{
    return teamSwitchState().resetDashboardConfig;
}

void TeamSwitch::resetForTesting()
{
    teamSwitchState().set = false;
    teamSwitchState().clock = nullptr;
}

// ---- the page -----------------------------------------------------------------------------------------------

TeamSwitchingPage::TeamSwitchingPage(QString target, std::optional<SessionTeamMembership> membership,
                                     std::function<QString()> homeRoute, QWidget* parent)
    : QWidget(parent)
    , target_(std::move(target))
    , membership_(std::move(membership))
    , homeRoute_(std::move(homeRoute))
{
    setObjectName(QStringLiteral("TeamSwitchingPage"));
    // The page stands on the application's decorative background, its content centred over it.
    auto* content = new QWidget;
    stack_ = new QStackedLayout(content);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new SignalBackground(content));

    auto* switching = new QWidget(this);
    auto* switchingColumn = new QVBoxLayout(switching);
    switchingColumn->setSpacing(0);
    switchingColumn->addStretch(1);
    auto* spinner = new LoadingIndicator(32, 2.5, switching);
    switchingColumn->addWidget(spinner, 0, Qt::AlignHCenter);
    switchingColumn->addSpacing(OrloSpacing::kLg);
    switchingLabel_ = new ThemedLabel(switchingText(), [](const QWidget*) { return AppTheme::bodyMedium(); },
                                      &AppTheme::txtSecondary, switching);
    switchingLabel_->setObjectName(QStringLiteral("TeamSwitchingText"));
    switchingLabel_->setAlignment(Qt::AlignHCenter);
    switchingColumn->addWidget(switchingLabel_, 0, Qt::AlignHCenter);
    switchingColumn->addStretch(1);
    stack_->addWidget(switching);

    auto* failure = new QWidget(this);
    auto* failureColumn = new QVBoxLayout(failure);
    failureColumn->setContentsMargins(OrloSpacing::kXxxl, 0, OrloSpacing::kXxxl, 0);
    failureColumn->setSpacing(0);
    failureColumn->addStretch(1);
    failureColumn->addWidget(new TeamSwitchFailureIcon(failure), 0, Qt::AlignHCenter);
    failureColumn->addSpacing(OrloSpacing::kLg);
    errorLabel_ = new ThemedLabel(QString(), [](const QWidget*) { return AppTheme::bodyLarge().withSize(16); },
                                  &AppTheme::txtPrimary, failure);
    errorLabel_->setObjectName(QStringLiteral("TeamSwitchingError"));
    errorLabel_->setAlignment(Qt::AlignHCenter);
    errorLabel_->setWordWrap(true);
    failureColumn->addWidget(errorLabel_);
    failureColumn->addSpacing(OrloSpacing::kXxl);
    CleanButtonParams retryParams;
    retryParams.text = tr("Try again");
    retryParams.onPressed = [this] { retry(); };
    auto* retryButton = new CleanButton(retryParams, failure);
    retryButton->setObjectName(QStringLiteral("TeamSwitchingRetry"));
    failureColumn->addWidget(retryButton, 0, Qt::AlignHCenter);
    failureColumn->addSpacing(OrloSpacing::kSm);
    CleanButtonParams stayParams;
    stayParams.variant = CleanButtonVariant::ghost;
    stayParams.onPressed = [this] { ErrorHooks::guardDetached(stayOn()); };
    stayButton_ = new CleanButton(stayParams, failure);
    stayButton_->setObjectName(QStringLiteral("TeamSwitchingStay"));
    failureColumn->addWidget(stayButton_, 0, Qt::AlignHCenter);
    failureColumn->addStretch(1);
    stack_->addWidget(failure);
    showState();
}

QString TeamSwitchingPage::switchingText() const
{
    return QStringLiteral("Switching to ") + target_ + QStringLiteral("...");
}

QString TeamSwitchingPage::stayLabel() const
{
    if (snapshotTeam_)
        return QStringLiteral("Stay on ") + snapshotTeam_->leaderName;
    return QStringLiteral("Stay on your account");
}

TeamContextViewModel* TeamSwitchingPage::teamContext() const
{
    AppScope* scope = AppScope::of(this);
    return scope ? scope->model<TeamContextViewModel>() : nullptr;
}

void TeamSwitchingPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (started_)
        return;
    started_ = true;
    captureSnapshot();
    attempt();
}

void TeamSwitchingPage::captureSnapshot()
{
    if (const TeamContextViewModel* context = teamContext()) {
        snapshotLeaderId_ = context->currentLeaderId();
        snapshotTeam_ = context->currentTeam();
    }
    snapshotHeld_ = AuthService::instance().restoringSavedDelegation();
}

void TeamSwitchingPage::attempt()
{
    const int id = ++attempt_;
    settled_ = false;
    timeout_ = TeamSwitch::clock().singleShot(TeamSwitch::kTimeoutMs, this, [this, id] {
        finishAttempt(id, QStringLiteral("TimeoutException: switch took longer than 15 s"), true);
    });
    ErrorHooks::guardDetached(runSwitchSteps(id));
}

QCoro::Task<> TeamSwitchingPage::runSwitchSteps(int attemptId)
{
    QPointer<TeamSwitchingPage> self(this);
    try {
        TeamContextViewModel* context = teamContext();
        if (!context)
            throw std::runtime_error("No team context");
        QPointer<TeamContextViewModel> team(context);
        if (membership_)
            co_await team->setCurrentTeam(membership_->leaderId, *membership_);
        else
            co_await team->clearAndNavigateToPersonal();
        if (!self || !self->attemptIsLive(attemptId))
            co_return;

        AuthService::instance().dropCachedSessionContext();
        const std::optional<SessionContext> session = co_await AuthService::instance().fetchSessionContextWithRetry();
        if (!self || !self->attemptIsLive(attemptId))
            co_return;
        if (!session)
            throw std::runtime_error("Session fetch returned null for new team context");

        co_await TeamSwitch::flushTeamCaches();
        if (!self || !self->attemptIsLive(attemptId))
            co_return;

        if (const auto& reset = TeamSwitch::resetDashboardConfig())
            reset();
        if (team && session->teamMemberships && !session->teamMemberships->isEmpty())
            team->setAvailableTeams(*session->teamMemberships);
        self->finishAttempt(attemptId, std::nullopt, false);
        if (Router* router = Router::of(self))
            router->go(self->homeRoute_ ? self->homeRoute_() : QStringLiteral("/dashboard"));
    } catch (...) {
        if (self)
            self->finishAttempt(attemptId, exceptionText(std::current_exception()), false);
    }
}

void TeamSwitchingPage::finishAttempt(int attemptId, std::optional<QString> failure, bool timedOut)
{
    if (!attemptIsLive(attemptId))
        return;
    settled_ = true;
    timeout_.stop();
    if (!failure)
        return;
    qCDebug(lcShell).noquote() << QStringLiteral("[TeamSwitchingPage] Switch failed: ") + *failure;
    ErrorHooks::guardDetached(revertAndShow(timedOut));
}

QCoro::Task<> TeamSwitchingPage::revertAndShow(bool timedOut)
{
    QPointer<TeamSwitchingPage> self(this);
    co_await revertToSnapshot();
    if (!self)
        co_return;
    self->errorText_ = timedOut ? QStringLiteral("Couldn't reach the server. Check your connection and try again.")
                                : QStringLiteral("Something went wrong while switching. Please try again.");
    self->showState();
    emit self->failed();
}

QCoro::Task<> TeamSwitchingPage::revertToSnapshot()
{
    TeamContextViewModel* context = teamContext();
    if (!context)
        co_return;
    QPointer<TeamContextViewModel> team(context);
    if (snapshotTeam_ && snapshotLeaderId_)
        co_await team->setCurrentTeam(*snapshotLeaderId_, *snapshotTeam_);
    else if (snapshotHeld_)
        co_await team->holdSavedChoice();
    else
        co_await team->clearAndNavigateToPersonal();
}

void TeamSwitchingPage::retry()
{
    errorText_.reset();
    showState();
    attempt();
}

QCoro::Task<> TeamSwitchingPage::stayOn()
{
    QPointer<TeamSwitchingPage> self(this);
    if (snapshotHeld_) {
        if (TeamContextViewModel* context = teamContext())
            co_await context->clearAndNavigateToPersonal();
        if (!self)
            co_return;
    }
    if (Router* router = Router::of(self))
        router->go(self->homeRoute_ ? self->homeRoute_() : QStringLiteral("/dashboard"));
}

void TeamSwitchingPage::showState()
{
    switchingLabel_->setText(switchingText());
    errorLabel_->setText(errorText_.value_or(QStringLiteral("Switch failed")));
    CleanButtonParams stay = stayButton_->params();
    stay.text = stayLabel();
    stayButton_->setParams(stay);
    stack_->setCurrentIndex(errorText_ ? 1 : 0);
}
