// Sessions and memberships for the team context, switching and picker tests.
#pragma once

#include "api_session_fixture.h"
#include "models/session/session_context.h"
#include "services/auth/auth_service.h"

#include <QJsonArray>
#include <QJsonObject>

inline QJsonObject shellTeamMembershipJson(const QString& leaderId, const QString& name, const QString& email = {},
                                           const QString& role = QStringLiteral("MEMBER"))
{
    return QJsonObject {{QStringLiteral("leaderId"), leaderId},
                        {QStringLiteral("leaderName"), name},
                        {QStringLiteral("leaderEmail"), email},
                        {QStringLiteral("role"), role},
                        {QStringLiteral("timezone"), QStringLiteral("Asia/Tokyo")},
                        {QStringLiteral("timezoneSet"), true},
                        {QStringLiteral("permissions"),
                         QJsonObject {{QStringLiteral("task_view"), true}, {QStringLiteral("calendar_view"), true}}}};
}

inline SessionTeamMembership shellTeamMembership(const QString& leaderId, const QString& name, const QString& email = {},
                                                 const QString& role = QStringLiteral("MEMBER"))
{
    return *SessionTeamMembership::fromJson(shellTeamMembershipJson(leaderId, name, email, role));
}

// The signed-in user u1 with an onboarded own workspace (London) and the given memberships (absent when null).
inline QJsonObject shellTeamSession(const QJsonValue& memberships = QJsonArray {
                                        shellTeamMembershipJson(QStringLiteral("L1"), QStringLiteral("Lee"), QStringLiteral("lee@example.com")),
                                        shellTeamMembershipJson(QStringLiteral("L2"), QStringLiteral("Mo"), QStringLiteral("mo@example.com"))})
{
    QJsonObject session {{QStringLiteral("userId"), QStringLiteral("u1")},
                         {QStringLiteral("hasOwnWorkspace"), true},
                         {QStringLiteral("ownWorkspace"), QJsonObject {{QStringLiteral("onboardingComplete"), true}}},
                         {QStringLiteral("timezone"), QStringLiteral("Europe/London")},
                         {QStringLiteral("timezoneSet"), true}};
    if (!memberships.isNull())
        session.insert(QStringLiteral("teamMemberships"), memberships);
    return session;
}

// Serves the session and reads it, so that the authentication service has it cached.
inline void shellTeamCacheSession(ApiSessionFixture& fx, const QJsonObject& session = shellTeamSession())
{
    fx.service.routeData("GET", QStringLiteral("/auth/me"), session);
    fx.storeTokens(QStringLiteral("t1"), QStringLiteral("r1"), 3600 * 1000);
    fx.run(AuthService::instance().fetchSessionContext());
}
