// The stand-in back end with the seeded picks, and a dashboard orchestrator that records what the scope
// context pushes to it.
#pragma once

#include "api_session_fixture.h"
#include "config/service_locator.h"
#include "config/widget_orchestrator_port.h"
#include "local_service_seeds.h"
#include "models/session/session_context.h"
#include "services/auth/auth_service.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include <memory>

class ShellScopeOrchestrator : public WidgetOrchestratorPort {
public:
    // Each pushed token ("none" for the whole business), and the number of pick-option reads seen by then.
    QStringList pushes;
    QList<int> readsAtPush;
    int refetches = 0;
    std::function<int()> readsSoFar;

    QCoro::Task<> initialize() override { co_return; }
    void registerProvider(const HomeWidgetProviderEntry&) override { }
    int providerCount() const override { return 0; }
    std::optional<QString> currentScopeToken() const override { return scope_; }
    QCoro::Task<> setScope(std::optional<QString> token) override
    {
        pushes.append(token.value_or(QStringLiteral("none")));
        readsAtPush.append(readsSoFar ? readsSoFar() : -1);
        scope_ = token;
        co_return;
    }
    QCoro::Task<> refetchUnderPick() override
    {
        ++refetches;
        co_return;
    }
    // What the dashboard does when the server refused it under the current pick.
    void refuseCurrent()
    {
        if (scopeRefusalHandler() && scope_)
            scopeRefusalHandler()(*scope_);
    }

private:
    std::optional<QString> scope_;
};

// A stand-in service seeded with the local service's picks and subjects, and the recording orchestrator
// registered with the service locator.
struct ShellScopeStandIn {
    ApiSessionFixture fx;
    ShellScopeOrchestrator orchestrator;

    ShellScopeStandIn()
    {
        seedLocalService(fx.service, LocalHost::General);
        fx.service.routeData("GET", QStringLiteral("/teams/access/mine"), QJsonObject {{QStringLiteral("wholeBusiness"), true}});
        ServiceLocator::instance().setWidgetOrchestrator(&orchestrator);
    }
    ~ShellScopeStandIn()
    {
        ServiceLocator::instance().setWidgetOrchestrator(nullptr);
        AuthService::instance().holdSavedDelegation();
    }

    qsizetype optionReads() const { return fx.service.requestsTo("GET", QStringLiteral("/dashboard/scopes")).size(); }
    // Answers the pick options with `body` from now on.
    void answerOptions(const QJsonObject& body, int status = 200)
    {
        fx.service.route("GET", QStringLiteral("/dashboard/scopes"), [body, status](const StandInRequest&, StandInReply& reply) {
            reply.sendJson(body, status);
        });
    }
};

inline QJsonObject shellScopePick(const QString& token, const QString& label, const QString& insideId = {})
{
    QJsonObject pick {{QStringLiteral("token"), token}, {QStringLiteral("label"), label}};
    if (!insideId.isEmpty())
        pick.insert(QStringLiteral("insideId"), insideId);
    return pick;
}

inline QJsonObject shellScopeBand(const QString& kind, const QString& label, const QJsonArray& picks)
{
    return QJsonObject {{QStringLiteral("kind"), kind}, {QStringLiteral("label"), label}, {QStringLiteral("items"), picks}};
}

inline QJsonObject shellScopeOptions(const QJsonArray& bands, int untagged = 0)
{
    return QJsonObject {{QStringLiteral("groups"), bands},
                        {QStringLiteral("untagged"), QJsonObject {{QStringLiteral("count"), untagged}}}};
}

inline SessionTeamMembership shellScopeMembership(const QString& leaderId, const QString& name)
{
    return *SessionTeamMembership::fromJson(QJsonObject {{QStringLiteral("leaderId"), leaderId},
                                                         {QStringLiteral("leaderName"), name}});
}
