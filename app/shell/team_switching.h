// Moving the signed-in user from one workspace to another without a restart. switchToTeam and
// switchToPersonal open the full-window page at "/switching", which changes the team context, reads the
// session again for the new workspace, drops the caches of the old one and goes to the new home. A
// failure, or a switch that takes longer than 15 s, puts the old team back and offers "Try again" or
// staying where the user was.
//
//     TeamSwitch::switchToTeam(this, membership);   // from any picker
//
// `TeamSwitch`: `switchToTeam(widget, membership)`, `switchToPersonal(widget)` (500 ms double-start guard),
// `flushTeamCaches()` (data cache, `WidgetOrchestratorPort::resetForTeamSwitch()`, service locator note, starter
// prompts), `resetDashboardConfig()` hook, `setClock` for tests. `TeamSwitchingPage` is the "/switching" page (15 s
// time-out, revert to the first snapshot, stale attempts dropped by an attempt counter).
// `AuthService::dropCachedSession()` forgets the cached session before the new read.
#pragma once

#include "models/session/session_context.h"
#include "toolkit/clock.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <optional>

class QLabel;
class QStackedLayout;
class TeamContextViewModel;
class ThemedLabel;
class CleanButton;

class TeamSwitch {
public:
    TeamSwitch() = delete;

    static constexpr qint64 kGuardMs = 500;
    static constexpr qint64 kTimeoutMs = 15000;

    // Opens "/switching?target=<leader name>" with the membership as the navigation's extra. Ignored
    // while a switch started less than 500 ms ago. Throws when `context` has no router (the guard is
    // still cleared 500 ms later).
    static void switchToTeam(QWidget* context, const SessionTeamMembership& membership);
    // The same for the user's own workspace ("/switching?target=your%20account", no extra).
    static void switchToPersonal(QWidget* context);
    // Drops what belongs to the team being left: the preference-backed data cache, the dashboard
    // orchestrator's team state (failures ignored), the service locator's note and the starter prompts.
    static QCoro::Task<> flushTeamCaches();

    static bool guardIsSet();
    // The clock of the guard and of the page's time-out (tests pass a FakeClock; null: the system's).
    static void setClock(Clock* clock);
    static Clock& clock();
    // Resets the dashboard configuration after a switch (installed where the dashboard is wired).
    static std::function<void()>& resetDashboardConfig();
    // Back to a fresh process (tests).
    static void resetForTesting();
};

// The "/switching" page: a spinner with "Switching to <target>...", or after a failure the message with
// "Try again" and "Stay on ...".
class TeamSwitchingPage : public QWidget {
    Q_OBJECT
public:
    // `membership` none: the user's own workspace. `homeRoute` gives the home of the cached session.
    TeamSwitchingPage(QString target, std::optional<SessionTeamMembership> membership,
                      std::function<QString()> homeRoute, QWidget* parent = nullptr);

    const QString& target() const { return target_; }
    const std::optional<QString>& errorText() const { return errorText_; }
    // The text under the spinner.
    QString switchingText() const;
    // The label of the button that stays: "Stay on <name>" or "Stay on your account".
    QString stayLabel() const;

signals:
    // A failed attempt has reverted and shows its message.
    void failed();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void captureSnapshot();
    void attempt();
    QCoro::Task<> runSwitchSteps(int attemptId);
    void finishAttempt(int attemptId, std::optional<QString> failure, bool timedOut);
    QCoro::Task<> revertAndShow(bool timedOut);
    QCoro::Task<> revertToSnapshot();
    void retry();
    QCoro::Task<> stayOn();
    bool attemptIsLive(int attemptId) const { return attemptId == attempt_ && !settled_; }
    TeamContextViewModel* teamContext() const;
    void showState();

    QString target_;
    std::optional<SessionTeamMembership> membership_;
    std::function<QString()> homeRoute_;
    bool started_ = false;
    std::optional<QString> snapshotLeaderId_;
    std::optional<SessionTeamMembership> snapshotTeam_;
    bool snapshotHeld_ = false;
    std::optional<QString> errorText_;
    int attempt_ = 0;
    bool settled_ = false;
    ClockTimer timeout_;

    QStackedLayout* stack_ = nullptr;
    ThemedLabel* switchingLabel_ = nullptr;
    ThemedLabel* errorLabel_ = nullptr;
    CleanButton* stayButton_ = nullptr;
};
