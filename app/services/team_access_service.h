// The client of the access endpoints: the permission catalog and the access catalog (each fetched once
// per process and shared by every caller), a grantee's grants, saving and removing a grant, and what the
// signed-in member may see. It also decides what counts as the server refusing access, so that screens
// can show the server's own words.
//
//     const QList<AccessGrant> grants = co_await TeamAccessService::grantsFor(contactId, GranteeKind::contact);
//     // throws AccessRefusal("Only owners can see this.") for a 4xx with a message, else the failure itself
//
// A grantee is a person (GranteeKind::contact, the contact id) or a team (GranteeKind::list, the id of
// the contact list that forms the team).
#pragma once

#include "models/access_catalog.h"
#include "models/wire_enum.h"

#include <QList>
#include <QString>

#include <QCoroTask>

#include <exception>
#include <optional>
#include <stdexcept>

enum class GranteeKind { contact, list };

// "CONTACT", "LIST".
QString toWire(GranteeKind kind);
template <>
std::optional<GranteeKind> fromWire<GranteeKind>(const QString& wire);
// "Person", "Team".
QString label(GranteeKind kind);

// The server refused an access operation; `message` is its own words, trimmed.
class AccessRefusal : public std::runtime_error {
public:
    explicit AccessRefusal(const QString& message);
    const QString& message() const { return message_; }

private:
    QString message_;
};

// Whether `error` is the server refusing the team context itself: an HttpFailure with status 403 whose
// body is an object with "code" "access_refused" or "account_suspended".
bool isTeamAccessRefusal(const std::exception& error);
bool isTeamAccessRefusal(const std::exception_ptr& error);

class TeamAccessService {
public:
    TeamAccessService() = delete;

    // GET /teams/permission-catalog. Requested once per process: callers share the running or finished
    // request. A failure reaches every waiting caller and the next call asks again.
    static QCoro::Task<PermissionCatalog> permissionCatalog();
    // GET /teams/access/catalog, shared the same way.
    static QCoro::Task<AccessCatalog> accessCatalog();

    // GET /teams/access/grants?granteeKind=..&granteeId=..; read anew every time.
    static QCoro::Task<QList<AccessGrant>> grantsFor(QString granteeId, GranteeKind granteeKind);
    // PUT /teams/access/grants: creates the grantee's grant on `node`, or changes its level; the grant as
    // stored.
    static QCoro::Task<AccessGrant> putGrant(QString granteeId, GranteeKind granteeKind, QString level, QString node);
    // DELETE /teams/access/grants/<grant id>.
    static QCoro::Task<> removeGrant(QString grantId);
    // The three above throw AccessRefusal for a 4xx answer whose body has a non-blank text "message",
    // and any other failure unchanged (HttpFailure, ServiceStateError for a malformed answer).

    // GET /teams/access/mine; nothing on any failure (with a debug line).
    static QCoro::Task<std::optional<MyAccess>> mine();

    // Forgets both shared catalogs (tests; the catalogs otherwise live as long as the process).
    static void forgetCatalogs();
};
