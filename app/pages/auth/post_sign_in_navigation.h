// Where a user lands right after signing in, from the session just read: an operator on their home (or
// onboarding while their workspace is not finished), a team member on their team (one team, the saved
// one, or the team selector), a supporter on the supporter home, anyone else on onboarding.
//
//     AuthState::instance().setCompletingSignIn(true);
//     AuthState::instance().setAuthenticated(true);
//     co_await PostAuthNavigation::handlePostAuth(page, *session);
//
// Every move replaces the router's location and happens only while `context` still exists.
//
// `PostAuthNavigation::handlePostAuth(context, session)`: operator (home, or "/onboarding" while the workspace is
// not onboarded; the saved team restored), one team, several teams (saved one or "/team-selector"), supporter
// ("/supporter-home", the return location kept), else "/onboarding". `_goHome` takes the return location first.
// `onboardingLocation(context)` reads GET /onboarding/state (quiet). The team context is a seam
// (`PostAuthTeamContext`: last leader id, set current team, available teams; the default keeps `lastLeaderId`,
// confirms the saved choice and sets `TeamContextSeam`), as is the onboarding reader.
#pragma once

#include "models/session/session_context.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <optional>

// What the post-sign-in navigation needs of the active-team context.
struct PostAuthTeamContext {
    // The leader the user last chose to act for (preference lastLeaderId), or none.
    std::function<QCoro::Task<std::optional<QString>>()> getLastLeaderId;
    // Makes the membership the current team (and remembers the choice).
    std::function<QCoro::Task<>(QString leaderId, SessionTeamMembership membership)> setCurrentTeam;
    // The teams the user can switch between.
    std::function<void(QList<SessionTeamMembership>)> setAvailableTeams;
};

// What the navigation reads of the onboarding state.
struct OnboardingResumeState {
    bool hasCurrentSubstep = false;   // false: onboarding is finished
    int completed = 0;                // steps completed
    bool personaSet = false;
};

class PostAuthNavigation {
public:
    PostAuthNavigation() = delete;

    static QCoro::Task<> handlePostAuth(QPointer<QWidget> context, SessionContext session);
    // Where onboarding resumes: the home once it is finished, "/onboarding/walker" or
    // "/onboarding/persona-pick" after a completed step, else (and when the state cannot be read)
    // "/onboarding/welcome".
    static QCoro::Task<QString> onboardingLocation(QPointer<QWidget> context);
    // "/dashboard" when the window is at least 840 wide, else "/unified-home".
    static QString homeForBreakpoint(const QWidget* context);

    // ---- seams ----
    // The default keeps lastLeaderId, marks the saved choice confirmed and sets the router's current team.
    static void setTeamContext(PostAuthTeamContext teamContext);
    static PostAuthTeamContext& teamContext();
    static const QList<SessionTeamMembership>& availableTeams();
    // The default reads GET /onboarding/state on the API host (no general toast).
    using OnboardingStateReader = std::function<QCoro::Task<OnboardingResumeState>()>;
    static void setOnboardingStateReader(OnboardingStateReader reader);
    static QCoro::Task<OnboardingResumeState> readOnboardingState();
    // Default seams back (tests).
    static void resetForTest();

private:
    static QCoro::Task<> handleOperator(QPointer<QWidget> context, SessionContext session);
    static QCoro::Task<> handleSingleTeamMember(QPointer<QWidget> context, SessionContext session);
    static QCoro::Task<> handleMultiTeamMember(QPointer<QWidget> context, SessionContext session);
    static QCoro::Task<> handleSupporter(QPointer<QWidget> context);
    static void resumeOnboarding(QPointer<QWidget> context);
    static void goHome(QPointer<QWidget> context);
    static void go(const QPointer<QWidget>& context, const QString& location);
};
