// The client of the scope endpoints: the dashboard pick options, the operated subjects (places,
// branches, sites... that the business runs), their unit kinds, and the catalogue search of
// constituencies. Each user constructs its own; it keeps no state beyond the HTTP client it talks to.
//
//     ScopeService scopes;
//     const auto options = co_await scopes.fetchPickOptions();   // nothing: keep the picks you have
//     const QList<Subject> subjects = co_await scopes.fetchOperatesSubjects();
//
// Reads answer empty values (or nothing) on failure, with a debug line; writes throw their failure on
// (HttpFailure, or ServiceStateError for a malformed answer or a subject that does not read).
//
// `ScopeService` and `SourcePlacesService` (`services/scope/`): constructed by each user (optionally with an
// `HttpClient&`); subjects are `Subject`, unplaced streams `UnassignedSource`, places `OperatorPlace`
// (`models/operator_place.h`).
//
// Wiring: the root view sets the team context's `onActiveTeamChanged` to the scope context's; the shell frame's
// session guard restores the team context and then the scope context after its first frame. `ScopeService`'s two
// reads pass `suppressErrorToast` (background loads).
#pragma once

#include "models/dashboard_pick.h"
#include "models/subject.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <optional>

class HttpClient;

// What the server made of a typed kind phrase.
struct KindResolution {
    bool isNew = false;
    QString kind;
    QString plural;

    bool operator==(const KindResolution&) const = default;
};

// One catalogue entry of the constituency search; every value is read as text.
struct CanonicalConstituency {
    QString id;
    QString name;
    QString state;
    QString level;
    std::optional<QString> district;

    static CanonicalConstituency fromJson(const QJsonObject& object);
    bool operator==(const CanonicalConstituency&) const = default;
};

// The fields of a new operated subject; only the given ones are sent.
struct NewSubject {
    std::optional<QString> canonicalId {};  // a catalogue entry, e.g. a constituency's id
    std::optional<QString> name {};
    std::optional<QString> category {};
    std::optional<QString> unitKind {};
    std::optional<QString> startedOn {};    // a date text of the caller's choosing
    std::optional<QString> insideId {};     // the operated subject the new one lies inside
};

class ScopeService {
public:
    // Talks to `http` (default: the shared ApiHttpClient::http()), which must outlive every request.
    ScopeService();
    explicit ScopeService(HttpClient& http);

    // GET /dashboard/scopes. A body that is not an object gives empty options; a refusal of the team
    // context (isTeamAccessRefusal) gives empty options too; any other failure gives nothing.
    QCoro::Task<std::optional<DashboardPickOptions>> fetchPickOptions();

    // GET /user/operates-subjects: the object elements of `data`, each read as a Subject; empty on any failure.
    QCoro::Task<QList<Subject>> fetchOperatesSubjects();
    // POST /user/operates-subjects; the created subject.
    QCoro::Task<Subject> addOperates(NewSubject subject);
    // PATCH /user/operates-subjects/<id> {"name"}; the changed subject.
    QCoro::Task<Subject> renameOperates(QString subjectId, QString name);
    // PATCH /user/operates-subjects/<id> {"insideId"}; nothing clears the nesting.
    QCoro::Task<> setInside(QString subjectId, std::optional<QString> insideId);
    // PATCH /user/operates-subjects/<id> {"completedOn"}: null when `clearCompleted` (it wins), else the
    // date when given; {} with neither. The changed subject.
    QCoro::Task<Subject> setDates(QString subjectId, bool clearCompleted, std::optional<QString> completedOn);
    // DELETE /user/operates-subjects/<id>.
    QCoro::Task<> removeOperates(QString subjectId);

    // GET /user/operates-subjects/kinds: the non-empty "kind" texts of `data.kinds`, in order; empty on failure.
    QCoro::Task<QStringList> listKinds();
    // GET /user/operates-subjects/kinds?phrase=..; nothing when unresolved or on failure.
    QCoro::Task<std::optional<KindResolution>> resolveKind(QString phrase);
    // PATCH /user/operates-subjects/kinds {"from", "to"[, "plural" when non-empty]}.
    QCoro::Task<> renameKind(QString from, QString to, std::optional<QString> plural);

    // GET /catalog/constituencies?country=..[&state=..][&level=..][&q=..]&limit=50; empty on failure.
    QCoro::Task<QList<CanonicalConstituency>> searchConstituencies(QString country, std::optional<QString> level = std::nullopt,
                                                                   std::optional<QString> q = std::nullopt,
                                                                   std::optional<QString> state = std::nullopt);

private:
    HttpClient* http_;
};
