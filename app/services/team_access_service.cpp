#include "services/team_access_service.h"

#include "services/http/api_http_client.h"
#include "services/http/http_failure.h"
#include "services/service_state_error.h"
#include "toolkit/completer.h"
#include "toolkit/log_categories.h"
#include "utils/json_writer.h"
#include "utils/url_helpers.h"

#include <QDebug>
#include <QJsonObject>
#include <QJsonValue>

#include <functional>
#include <memory>

// Named, not anonymous: coroutine frames of these templates must not hold types without linkage.
namespace team_access_detail {

// One shared catalog request: every caller waits for the same outcome.
template <typename T>
struct TeamAccessFlight {
    struct Outcome {
        std::optional<T> value;
        std::exception_ptr error;
    };
    Completer<std::shared_ptr<const typename TeamAccessFlight<T>::Outcome>> done;
};

template <typename T>
using TeamAccessSlot = std::shared_ptr<TeamAccessFlight<T>>;

TeamAccessSlot<PermissionCatalog>& teamAccessPermissionSlot()
{
    static TeamAccessSlot<PermissionCatalog> slot;
    return slot;
}

TeamAccessSlot<AccessCatalog>& teamAccessCatalogSlot()
{
    static TeamAccessSlot<AccessCatalog> slot;
    return slot;
}

template <typename T>
QCoro::Task<> teamAccessRunFlight(TeamAccessSlot<T> flight, TeamAccessSlot<T>* slot, std::function<QCoro::Task<T>()> fetch)
{
    auto outcome = std::make_shared<typename TeamAccessFlight<T>::Outcome>();
    try {
        T value = co_await fetch();
        outcome->value = std::move(value);
    } catch (...) {
        outcome->error = std::current_exception();
        // Emptied before anyone hears of the failure, so that the next call asks again.
        if (*slot == flight)
            slot->reset();
    }
    flight->done.complete(outcome);
}

template <typename T>
QCoro::Task<T> teamAccessShared(TeamAccessSlot<T>* slot, std::function<QCoro::Task<T>()> fetch)
{
    if (!*slot) {
        *slot = std::make_shared<TeamAccessFlight<T>>();
        [[maybe_unused]] auto running = teamAccessRunFlight<T>(*slot, slot, std::move(fetch));
    }
    const TeamAccessSlot<T> flight = *slot;
    const std::shared_ptr<const typename TeamAccessFlight<T>::Outcome> outcome = co_await flight->done.wait();
    if (outcome->error)
        std::rethrow_exception(outcome->error);
    T value = *outcome->value;
    co_return value;
}

} // namespace team_access_detail

namespace {

// The `data` object of an answer; anything else is "unexpected response".
QJsonObject teamAccessData(const HttpResponse& answer)
{
    const QJsonValue body = answer.data();
    const QJsonValue data = body.isObject() ? body.toObject().value(QLatin1StringView("data")) : QJsonValue();
    if (!data.isObject())
        throw ServiceStateError(QStringLiteral("unexpected response"));
    return data.toObject();
}

QCoro::Task<QJsonObject> teamAccessGetData(QString path, QueryItems query = {})
{
    HttpRequestOptions options;
    options.query = std::move(query);
    const HttpResponse answer = co_await ApiHttpClient::http().get(std::move(path), std::move(options));
    HttpFailure::throwIfFailed(answer);
    QJsonObject data = teamAccessData(answer);
    co_return data;
}

// The value of a read, or its failure thrown on as a malformed answer.
template <typename T>
T teamAccessRead(std::optional<T> value, const QString& error)
{
    if (!value)
        throw ServiceStateError(QStringLiteral("unexpected response: ") + error);
    return std::move(*value);
}

QCoro::Task<PermissionCatalog> teamAccessFetchPermissionCatalog()
{
    const QJsonObject data = co_await teamAccessGetData(QStringLiteral("/teams/permission-catalog"));
    QString error;
    PermissionCatalog catalog = teamAccessRead(PermissionCatalog::fromJson(data, &error), error);
    co_return catalog;
}

QCoro::Task<AccessCatalog> teamAccessFetchAccessCatalog()
{
    const QJsonObject data = co_await teamAccessGetData(QStringLiteral("/teams/access/catalog"));
    QString error;
    AccessCatalog catalog = teamAccessRead(AccessCatalog::fromJson(data, &error), error);
    co_return catalog;
}

// The server's words for a refused access operation: the trimmed non-blank text "message" of a 4xx answer.
std::optional<QString> teamAccessRefusalMessage(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const HttpFailure& failure) {
        if (!failure.hasResponse() || failure.status() < 400 || failure.status() > 499 || !failure.body().isObject())
            return std::nullopt;
        const QJsonValue message = failure.body().toObject().value(QLatin1StringView("message"));
        if (!message.isString() || message.toString().trimmed().isEmpty())
            return std::nullopt;
        return message.toString().trimmed();
    } catch (...) {
        return std::nullopt;
    }
}

// Rethrows the current failure as an AccessRefusal when the server refused, else unchanged.
[[noreturn]] void teamAccessRethrowRefusal(const std::exception_ptr& error)
{
    if (const auto message = teamAccessRefusalMessage(error))
        throw AccessRefusal(*message);
    std::rethrow_exception(error);
}

} // namespace

QString toWire(GranteeKind kind)
{
    return kind == GranteeKind::list ? QStringLiteral("LIST") : QStringLiteral("CONTACT");
}

template <>
std::optional<GranteeKind> fromWire<GranteeKind>(const QString& wire)
{
    for (GranteeKind kind : {GranteeKind::contact, GranteeKind::list}) {
        if (toWire(kind) == wire)
            return kind;
    }
    return std::nullopt;
}

QString label(GranteeKind kind)
{
    return kind == GranteeKind::list ? QStringLiteral("Team") : QStringLiteral("Person");
}

AccessRefusal::AccessRefusal(const QString& message)
    : std::runtime_error(message.toStdString())
    , message_(message)
{
}

bool isTeamAccessRefusal(const std::exception& error)
{
    const auto* failure = dynamic_cast<const HttpFailure*>(&error);
    if (!failure || failure->status() != 403 || !failure->body().isObject())
        return false;
    const QJsonValue code = failure->body().toObject().value(QLatin1StringView("code"));
    return code == QJsonValue(QStringLiteral("access_refused")) || code == QJsonValue(QStringLiteral("account_suspended"));
}

bool isTeamAccessRefusal(const std::exception_ptr& error)
{
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& failure) {
        return isTeamAccessRefusal(failure);
    } catch (...) {
        return false;
    }
}

QCoro::Task<PermissionCatalog> TeamAccessService::permissionCatalog()
{
    PermissionCatalog catalog = co_await team_access_detail::teamAccessShared<PermissionCatalog>(&team_access_detail::teamAccessPermissionSlot(),
                                                                             &teamAccessFetchPermissionCatalog);
    co_return catalog;
}

QCoro::Task<AccessCatalog> TeamAccessService::accessCatalog()
{
    AccessCatalog catalog = co_await team_access_detail::teamAccessShared<AccessCatalog>(&team_access_detail::teamAccessCatalogSlot(), &teamAccessFetchAccessCatalog);
    co_return catalog;
}

QCoro::Task<QList<AccessGrant>> TeamAccessService::grantsFor(QString granteeId, GranteeKind granteeKind)
{
    std::exception_ptr failure;
    QList<AccessGrant> grants;
    try {
        QueryItems query;
        query.append({QStringLiteral("granteeKind"), toWire(granteeKind)});
        query.append({QStringLiteral("granteeId"), granteeId});
        const QJsonObject data = co_await teamAccessGetData(QStringLiteral("/teams/access/grants"), query);
        QString error;
        grants = teamAccessRead(AccessGrant::listFromJson(data, &error), error);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        teamAccessRethrowRefusal(failure);
    co_return grants;
}

QCoro::Task<AccessGrant> TeamAccessService::putGrant(QString granteeId, GranteeKind granteeKind, QString level, QString node)
{
    std::exception_ptr failure;
    AccessGrant grant;
    try {
        OrderedJsonObject body;
        body.insert(QStringLiteral("granteeKind"), toWire(granteeKind));
        body.insert(QStringLiteral("granteeId"), granteeId);
        body.insert(QStringLiteral("node"), node);
        body.insert(QStringLiteral("level"), level);
        const HttpResponse answer = co_await ApiHttpClient::http().put(QStringLiteral("/teams/access/grants"), body);
        HttpFailure::throwIfFailed(answer);
        const QJsonValue stored = teamAccessData(answer).value(QLatin1StringView("grant"));
        if (!stored.isObject())
            throw ServiceStateError(QStringLiteral("unexpected response: \"grant\" is not an object"));
        QString error;
        grant = teamAccessRead(AccessGrant::fromJson(stored.toObject(), &error), error);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        teamAccessRethrowRefusal(failure);
    co_return grant;
}

QCoro::Task<> TeamAccessService::removeGrant(QString grantId)
{
    std::exception_ptr failure;
    try {
        const HttpResponse answer = co_await ApiHttpClient::http().del(
                QStringLiteral("/teams/access/grants/") + url::pathSegment(grantId));
        HttpFailure::throwIfFailed(answer);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        teamAccessRethrowRefusal(failure);
}

QCoro::Task<std::optional<MyAccess>> TeamAccessService::mine()
{
    std::optional<MyAccess> access;
    try {
        const QJsonObject data = co_await teamAccessGetData(QStringLiteral("/teams/access/mine"));
        QString error;
        access = teamAccessRead(MyAccess::fromJson(data, &error), error);
    } catch (const std::exception& error) {
        qCDebug(lcService).noquote() << QStringLiteral("[TeamAccessService] access/mine failed: ") + QString::fromUtf8(error.what());
    } catch (...) {
        qCDebug(lcService).noquote() << QStringLiteral("[TeamAccessService] access/mine failed: unknown error");
    }
    co_return access;
}

void TeamAccessService::forgetCatalogs()
{
    team_access_detail::teamAccessPermissionSlot().reset();
    team_access_detail::teamAccessCatalogSlot().reset();
}
