#include "pages/auth/post_sign_in_navigation.h"

#include "routes/route_environment.h"
#include "services/auth/auth_service.h"
#include "services/http/api_http_client.h"
#include "state/return_location.h"
#include "theme/ui/responsive/responsive_utils.h"
#include "toolkit/log_categories.h"
#include "toolkit/preferences.h"
#include "toolkit/router.h"
#include "view_models/shell/team_context_view_model.h"

#include <QDebug>
#include <QJsonObject>

#include <stdexcept>

namespace {

QList<SessionTeamMembership>& postAuthAvailableTeams()
{
    static QList<SessionTeamMembership> teams;
    return teams;
}

// The live team context of the mounted view tree; before any tree is built, the saved choice only.
PostAuthTeamContext postAuthDefaultTeamContext()
{
    PostAuthTeamContext context;
    context.getLastLeaderId = []() -> QCoro::Task<std::optional<QString>> {
        if (TeamContextViewModel* live = TeamContextViewModel::live()) {
            std::optional<QString> saved = co_await live->getLastLeaderId();
            co_return saved;
        }
        std::optional<QString> saved = Preferences::instance().string(QString::fromLatin1(AuthService::kLastLeaderIdKey));
        if (saved && saved->isEmpty())
            saved.reset();
        co_return saved;
    };
    context.setCurrentTeam = [](QString leaderId, SessionTeamMembership membership) -> QCoro::Task<> {
        if (TeamContextViewModel* live = TeamContextViewModel::live()) {
            co_await live->setCurrentTeam(leaderId, membership);
            co_return;
        }
        Preferences::instance().setString(QString::fromLatin1(AuthService::kLastLeaderIdKey), leaderId);
        AuthService::instance().markDelegationConfirmed();
        qCDebug(lcAuth).noquote() << QStringLiteral("[TeamContext] Set current team: ") + leaderId + QStringLiteral(" (") + membership.leaderName
            + QStringLiteral(")");
    };
    context.setAvailableTeams = [](QList<SessionTeamMembership> teams) {
        postAuthAvailableTeams() = teams;
        if (TeamContextViewModel* live = TeamContextViewModel::live())
            live->setAvailableTeams(teams);
        qCDebug(lcAuth).noquote() << QStringLiteral("[TeamContext] Available teams set: ") + QString::number(teams.size());
    };
    return context;
}

PostAuthTeamContext& postAuthTeamContext()
{
    static PostAuthTeamContext context = postAuthDefaultTeamContext();
    return context;
}

QCoro::Task<OnboardingResumeState> postAuthReadOnboardingOverApi()
{
    HttpRequestOptions options;
    options.extras.suppressErrorToast = true;
    const HttpResponse answer = co_await ApiHttpClient::http().get(ApiHttpClient::url(QStringLiteral("/onboarding/state")), options);
    if (!answer.isSuccess())
        throw std::runtime_error(("onboarding state: " + answer.failureText()).toStdString());
    if (!answer.data().isObject())
        throw std::runtime_error("onboarding state: the answer is not a JSON object");
    QJsonObject body = answer.object();
    if (body.value(QLatin1String("data")).isObject())
        body = body.value(QLatin1String("data")).toObject();
    OnboardingResumeState state;
    state.hasCurrentSubstep = body.value(QLatin1String("currentSubstep")).isObject();
    state.completed = body.value(QLatin1String("progress")).toObject().value(QLatin1String("completed")).toInt();
    state.personaSet = body.value(QLatin1String("personaSet")).toBool();
    co_return state;
}

PostAuthNavigation::OnboardingStateReader& postAuthOnboardingReader()
{
    static PostAuthNavigation::OnboardingStateReader reader = &postAuthReadOnboardingOverApi;
    return reader;
}

std::optional<SessionTeamMembership> postAuthMembershipOf(const QList<SessionTeamMembership>& memberships, const QString& leaderId)
{
    for (const SessionTeamMembership& membership : memberships) {
        if (membership.leaderId == leaderId)
            return membership;
    }
    return std::nullopt;
}

} // namespace

void PostAuthNavigation::setTeamContext(PostAuthTeamContext teamContext)
{
    postAuthTeamContext() = std::move(teamContext);
}

PostAuthTeamContext& PostAuthNavigation::teamContext()
{
    return postAuthTeamContext();
}

const QList<SessionTeamMembership>& PostAuthNavigation::availableTeams()
{
    return postAuthAvailableTeams();
}

void PostAuthNavigation::setOnboardingStateReader(OnboardingStateReader reader)
{
    postAuthOnboardingReader() = reader ? std::move(reader) : OnboardingStateReader(&postAuthReadOnboardingOverApi);
}

QCoro::Task<OnboardingResumeState> PostAuthNavigation::readOnboardingState()
{
    const OnboardingStateReader reader = postAuthOnboardingReader();
    OnboardingResumeState state = co_await reader();
    co_return state;
}

void PostAuthNavigation::resetForTest()
{
    postAuthTeamContext() = postAuthDefaultTeamContext();
    postAuthOnboardingReader() = &postAuthReadOnboardingOverApi;
    postAuthAvailableTeams().clear();
}

QString PostAuthNavigation::homeForBreakpoint(const QWidget* context)
{
    return context && ResponsiveUtils::isWindowExpanded(context) ? QStringLiteral("/dashboard")
                                                                 : QStringLiteral("/unified-home");
}

QCoro::Task<> PostAuthNavigation::handlePostAuth(QPointer<QWidget> context, SessionContext session)
{
    const int memberships = session.teamMemberships ? int(session.teamMemberships->size()) : 0;
    qCDebug(lcAuth).noquote() << QStringLiteral("[PostAuthNav] capacities — hasOwnWorkspace=") + (session.hasOwnWorkspace ? QStringLiteral("true") : QStringLiteral("false"))
        + QStringLiteral(" teamMemberships=") + QString::number(memberships) + QStringLiteral(" supporterOf=")
        + QString::number(session.supporterOf.size());
    if (session.hasOwnWorkspace) {
        co_await handleOperator(context, session);
    } else if (memberships > 0) {
        if (session.openMemberships().size() == 1)
            co_await handleSingleTeamMember(context, session);
        else
            co_await handleMultiTeamMember(context, session);
    } else if (!session.supporterOf.isEmpty()) {
        co_await handleSupporter(context);
    } else {
        resumeOnboarding(context);
    }
}

QCoro::Task<> PostAuthNavigation::handleOperator(QPointer<QWidget> context, SessionContext session)
{
    if (!session.ownWorkspace || !session.ownWorkspace->onboardingComplete) {
        resumeOnboarding(context);
        co_return;
    }
    const QList<SessionTeamMembership> memberships = session.openMemberships();
    if (!memberships.isEmpty() && context) {
        PostAuthTeamContext teams = postAuthTeamContext();
        const std::optional<QString> lastLeaderId = co_await teams.getLastLeaderId();
        if (lastLeaderId) {
            const std::optional<SessionTeamMembership> saved = postAuthMembershipOf(memberships, *lastLeaderId);
            if (saved && context) {
                qCDebug(lcAuth).noquote() << QStringLiteral("[PostAuthNav] Operator restoring team context: ") + saved->leaderName;
                co_await teams.setCurrentTeam(saved->leaderId, *saved);
            }
        }
        if (context)
            teams.setAvailableTeams(memberships);
    }
    qCDebug(lcAuth).noquote() << QStringLiteral("[PostAuthNav] Operator going to dashboard");
    if (context)
        goHome(context);
}

QCoro::Task<> PostAuthNavigation::handleSingleTeamMember(QPointer<QWidget> context, SessionContext session)
{
    const SessionTeamMembership membership = session.openMemberships().first();
    qCDebug(lcAuth).noquote() << QStringLiteral("[PostAuthNav] Setting team context for: ") + membership.leaderName;
    if (!context)
        co_return;
    PostAuthTeamContext teams = postAuthTeamContext();
    co_await teams.setCurrentTeam(membership.leaderId, membership);
    if (context)
        goHome(context);
}

QCoro::Task<> PostAuthNavigation::handleMultiTeamMember(QPointer<QWidget> context, SessionContext session)
{
    if (!context)
        co_return;
    PostAuthTeamContext teams = postAuthTeamContext();
    const std::optional<QString> lastLeaderId = co_await teams.getLastLeaderId();
    std::optional<SessionTeamMembership> saved;
    if (lastLeaderId)
        saved = postAuthMembershipOf(session.openMemberships(), *lastLeaderId);
    if (saved && context) {
        qCDebug(lcAuth).noquote() << QStringLiteral("[PostAuthNav] Restoring last team: ") + saved->leaderName;
        co_await teams.setCurrentTeam(saved->leaderId, *saved);
        if (context) {
            goHome(context);
            co_return;
        }
    }
    qCDebug(lcAuth).noquote() << QStringLiteral("[PostAuthNav] Showing team selector");
    if (context)
        go(context, QStringLiteral("/team-selector"));
}

QCoro::Task<> PostAuthNavigation::handleSupporter(QPointer<QWidget> context)
{
    qCDebug(lcAuth).noquote() << QStringLiteral("[PostAuthNav] Supporter going to supporter-home");
    if (context)
        go(context, QStringLiteral("/supporter-home"));
    co_return;
}

void PostAuthNavigation::resumeOnboarding(QPointer<QWidget> context)
{
    go(context, QStringLiteral("/onboarding"));
}

void PostAuthNavigation::goHome(QPointer<QWidget> context)
{
    const std::optional<QString> pending = ReturnLocation::take();
    go(context, pending ? *pending : homeForBreakpoint(context));
}

void PostAuthNavigation::go(const QPointer<QWidget>& context, const QString& location)
{
    if (!context)
        return;
    if (Router* router = Router::of(context))
        router->go(location);
}

QCoro::Task<QString> PostAuthNavigation::onboardingLocation(QPointer<QWidget> context)
{
    OnboardingResumeState state;
    try {
        state = co_await readOnboardingState();
    } catch (const std::exception& error) {
        const QString line = QStringLiteral("[Onboarding] post_auth_resume error: ") + QString::fromUtf8(error.what());
        qCWarning(lcAuth).noquote() << line;
        co_return QStringLiteral("/onboarding/welcome");
    }
    if (!state.hasCurrentSubstep) {
        AuthService::instance().dropCachedSessionContext();
        co_return homeForBreakpoint(context);
    }
    if (state.completed > 0)
        co_return state.personaSet ? QStringLiteral("/onboarding/walker") : QStringLiteral("/onboarding/persona-pick");
    co_return QStringLiteral("/onboarding/welcome");
}
