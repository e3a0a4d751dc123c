// The dashboard's focus: everything the business runs, or one pick (one unit, or another kind of pick the
// server offers). One instance is a root model of every view tree.
//
//     auto* scope = AppScope::of(this)->model<ScopeContextViewModel>();
//     connect(scope, &ChangeNotifier::changed, this, &MyView::refresh);
//     co_await scope->setCurrentToken(pick.token);          // nothing: everything
//
// The picks come from GET /dashboard/scopes (grouped in bands) together with the operated subjects. The
// current pick is kept per workspace in the preferences ("scope.currentSubjectId" for the own workspace,
// "scope.<leader id>.currentSubjectId" while working for a leader; each with a ".label" companion),
// restored on start and after every team change, and pushed to the dashboard's orchestrator on every
// change. A pick the server no longer offers, or refuses, is dropped. A generation counter, bumped on
// every team change, keeps answers for the previous workspace out of the new one.
//
// `ScopeContextViewModel` is a root model of every tree (`AppScope::of(this)->model<ScopeContextViewModel>()`).
// State: `bands` (`DashboardPickGroup`s), `operatesSubjects`, `untaggedCount`, `currentToken`, `currentLabel`,
// `isRestoring`, `generation`; derived `currentPick`, `currentSubjectId`, `currentSubject`, `hasPicks`. Operations
// (coroutines): `restoreFromStorage`, `loadAvailable` (both reads side by side; a failed options read keeps the
// bands), `setCurrentToken` (none or "" clears), `dropStalePick`, `onActiveTeamChanged`,
// `refreshAfterCoverageChange`, and the unit edits `addOperates`, `renameOperates`, `setInside`, `removeOperates`,
// `setFinished`, `renameKind` (service failures pass through; a success reloads the picks).
#pragma once

#include "models/dashboard_pick.h"
#include "models/subject.h"
#include "services/scope/scope_service.h"
#include "toolkit/change_notifier.h"

#include <QList>
#include <QString>

#include <QCoroTask>

#include <optional>

class ScopeContextViewModel : public ChangeNotifier {
    Q_OBJECT
public:
    static constexpr const char* kOwnWorkspaceKey = "scope.currentSubjectId";

    explicit ScopeContextViewModel(QObject* parent = nullptr);
    ~ScopeContextViewModel() override;

    const QList<Subject>& operatesSubjects() const { return operatesSubjects_; }
    const QList<DashboardPickGroup>& bands() const { return bands_; }
    int untaggedCount() const { return untaggedCount_; }
    const std::optional<QString>& currentToken() const { return currentToken_; }
    const std::optional<QString>& currentLabel() const { return currentLabel_; }
    bool isRestoring() const { return restoring_; }
    int generation() const { return generation_; }

    // The pick of the bands with the current token; before the bands hold it, one made of the token and
    // the last known label (empty kind). None without a current token.
    std::optional<DashboardPick> currentPick() const;
    // The id of a "subject:<id>" current token; none for other tokens and an empty id.
    std::optional<QString> currentSubjectId() const;
    // The operated subject of currentSubjectId(), when it is among the loaded ones.
    std::optional<Subject> currentSubject() const;
    // Bands loaded or a pick current.
    bool hasPicks() const;

    // The preference key of the current pick in the workspace worked for now, and its label key.
    static QString prefsKey();
    static QString labelKey();

    // Reads the workspace's saved pick, pushes it, then loads the picks. Returns at once while another
    // restore runs. A failure clears the restoring flag (unless a team change took over) and is passed on.
    QCoro::Task<> restoreFromStorage();
    // Reads the operated subjects and the pick options side by side. A failed options read keeps the
    // bands; options that no longer hold the current pick drop it.
    QCoro::Task<> loadAvailable();
    // Makes `token` current (none or the empty text: everything), saves it and pushes it.
    QCoro::Task<> setCurrentToken(std::optional<QString> token);
    // Clears the current pick when it still is `token`.
    QCoro::Task<> dropStalePick(QString token);
    // The team context's hook: empties the model at once, then restores the new workspace's pick.
    QCoro::Task<> onActiveTeamChanged();
    // Loads the picks, then has the dashboard fetch again under the current pick.
    QCoro::Task<> refreshAfterCoverageChange();

    // Edits of the operated subjects. Each passes the service's failure on without reloading; after a
    // success the picks are loaded again.
    QCoro::Task<Subject> addOperates(NewSubject subject);
    QCoro::Task<Subject> renameOperates(QString subjectId, QString name);
    QCoro::Task<> setInside(QString subjectId, std::optional<QString> insideId);
    QCoro::Task<> removeOperates(QString subjectId);
    // Sets the completion date, or clears it for none.
    QCoro::Task<> setFinished(QString subjectId, std::optional<QString> completedOn);
    QCoro::Task<> renameKind(QString from, QString to, std::optional<QString> plural);

private:
    const DashboardPick* findPick(const QString& token) const;
    void pushToOrchestrator(const std::optional<QString>& token);
    void onPickRefused(const QString& token);
    QCoro::Task<> refusePick(QString token);
    QCoro::Task<> saveLabel(QString label);

    ScopeService scopes_;
    QList<Subject> operatesSubjects_;
    QList<DashboardPickGroup> bands_;
    int untaggedCount_ = 0;
    std::optional<QString> currentToken_;
    std::optional<QString> currentLabel_;
    bool restoring_ = false;
    int generation_ = 0;
};
