#include "services/team_service.h"

#include "models/model_json.h"
#include "services/data_cache.h"
#include "services/http/api_http_client.h"
#include "services/http/http_failure.h"
#include "services/service_state_error.h"
#include "utils/json_writer.h"
#include "utils/url_helpers.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonValue>

#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>

namespace {

const QString kTeamMembersPath = QStringLiteral("/teams/members");

QString teamServiceErrorText(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& failure) {
        return QString::fromUtf8(failure.what());
    } catch (...) {
    }
    return QStringLiteral("unknown error");
}

void teamServiceLog(const QString& what, const std::exception_ptr& error)
{
    qDebug().noquote() << QStringLiteral("[TeamService] ") + what + QStringLiteral(": ") + teamServiceErrorText(error);
}

QString teamMemberPath(const QString& userId)
{
    return kTeamMembersPath + QLatin1Char('/') + url::pathSegment(userId);
}

// The body of a successful envelope: an answer with a body whose "status" is "success".
std::optional<QJsonObject> teamServiceSuccessBody(const HttpResponse& answer)
{
    const QJsonValue body = answer.data();
    if (!body.isObject() || body.toObject().value(QLatin1StringView("status")) != QJsonValue(QStringLiteral("success")))
        return std::nullopt;
    return body.toObject();
}

QList<TeamMember> teamServiceMembersOf(const QJsonArray& items)
{
    QList<TeamMember> members;
    for (const QJsonValue& item : items) {
        if (!item.isObject())
            ModelJson::fail(QLatin1StringView("items[]"), "an object");
        members.append(TeamMember::fromJson(item.toObject()));
    }
    return members;
}

int teamServicePagingInt(const QJsonObject& object, QLatin1StringView key, int fallback)
{
    const auto value = ModelJson::optTruncated(object, key);
    return value ? static_cast<int>(std::clamp<qint64>(*value, INT_MIN, INT_MAX)) : fallback;
}

// A page body {"items", "pagination"?, "metadata"?}; without a pagination block: page 1, limit 20,
// total = the item count, one page.
TeamMembersPage teamServicePageOf(const QJsonObject& data)
{
    TeamMembersPage page;
    const QJsonValue items = data.value(QLatin1StringView("items"));
    if (!ModelJson::isAbsent(items) && !items.isArray())
        ModelJson::fail(QLatin1StringView("items"), "a list");
    page.items = teamServiceMembersOf(items.toArray());
    const QJsonValue pagination = data.value(QLatin1StringView("pagination"));
    if (pagination.isObject()) {
        const QJsonObject block = pagination.toObject();
        page.pagination.page = teamServicePagingInt(block, QLatin1StringView("page"), 1);
        page.pagination.limit = teamServicePagingInt(block, QLatin1StringView("limit"), 20);
        page.pagination.total = teamServicePagingInt(block, QLatin1StringView("total"), 0);
        page.pagination.totalPages = teamServicePagingInt(block, QLatin1StringView("totalPages"), 0);
        page.pagination.hasMore = ModelJson::optBool(block, QLatin1StringView("hasMore"))
                                          .value_or(ModelJson::optBool(block, QLatin1StringView("hasNext")).value_or(false));
        page.pagination.hasPrevious = ModelJson::optBool(block, QLatin1StringView("hasPrevious"))
                                              .value_or(page.pagination.page > 1);
    } else {
        page.pagination.total = static_cast<int>(page.items.size());
    }
    const QJsonValue metadata = data.value(QLatin1StringView("metadata"));
    if (metadata.isObject())
        page.metadata = metadata.toObject();
    return page;
}

// The fetch step of the members-as-users cache: the raw member list of a successful answer. Anything
// else is a failure, so that it is never stored.
QCoro::Task<CacheFetch> teamServiceFetchMembersRaw()
{
    const HttpResponse answer = co_await ApiHttpClient::http().get(kTeamMembersPath);
    if (!answer.isSuccess())
        co_return CacheFetch::failure(QString::fromUtf8(HttpFailure(answer).what()));
    const std::optional<QJsonObject> body = teamServiceSuccessBody(answer);
    if (!body)
        co_return CacheFetch::failure(QStringLiteral("unexpected response"));
    const QJsonValue data = body->value(QLatin1StringView("data"));
    if (data.isArray())
        co_return CacheFetch::success(data);
    const QJsonValue items = data.isObject() ? data.toObject().value(QLatin1StringView("items")) : QJsonValue();
    if (items.isArray())
        co_return CacheFetch::success(items);
    if (ModelJson::isAbsent(items))
        co_return CacheFetch::success(QJsonArray());
    co_return CacheFetch::failure(QStringLiteral("\"items\" is not a list"));
}

User teamServiceUserOf(const QJsonObject& member)
{
    User user;
    user.id = ModelJson::string(member, QLatin1StringView("userId"));
    user.email = ModelJson::string(member, QLatin1StringView("email"));
    user.name = ModelJson::optString(member, QLatin1StringView("name"));
    user.phone = ModelJson::optString(member, QLatin1StringView("phone"));
    user.avatar = ModelJson::optString(member, QLatin1StringView("avatar"));
    return user;
}

} // namespace

const QString TeamService::kMembersCacheKey = QStringLiteral("team_members_raw");

QCoro::Task<TeamMembersPage> TeamService::getTeamMembers(TeamMembersPageRequest request)
{
    std::exception_ptr failure;
    TeamMembersPage page;
    try {
        HttpRequestOptions options;
        options.query.append({QStringLiteral("page"), QString::number(request.page)});
        options.query.append({QStringLiteral("limit"), QString::number(request.limit)});
        const HttpResponse answer = co_await ApiHttpClient::http().get(kTeamMembersPath, options);
        HttpFailure::throwIfFailed(answer);
        const std::optional<QJsonObject> body = teamServiceSuccessBody(answer);
        if (!body)
            throw ServiceStateError(QStringLiteral("Failed to fetch team members: unexpected response"));
        const QJsonValue data = body->value(QLatin1StringView("data"));
        if (data.isObject() && data.toObject().contains(QLatin1StringView("items"))) {
            page = teamServicePageOf(data.toObject());
        } else {
            page.items = teamServiceMembersOf(data.isArray() ? data.toArray() : QJsonArray());
            page.pagination = TeamMembersPaging {request.page, request.limit, static_cast<int>(page.items.size()), 1, false, false};
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        teamServiceLog(QStringLiteral("Failed to fetch team members"), failure);
        std::rethrow_exception(failure);
    }
    co_return page;
}

QCoro::Task<std::optional<QJsonObject>> TeamService::getTeamMemberDetails(QString userId)
{
    std::optional<QJsonObject> details;
    try {
        const HttpResponse answer = co_await ApiHttpClient::http().get(teamMemberPath(userId));
        HttpFailure::throwIfFailed(answer);
        const std::optional<QJsonObject> body = teamServiceSuccessBody(answer);
        const QJsonValue data = body ? body->value(QLatin1StringView("data")) : QJsonValue();
        if (!data.isObject())
            throw ServiceStateError(QStringLiteral("unexpected response"));
        details = data.toObject();
    } catch (...) {
        teamServiceLog(QStringLiteral("Failed to fetch team member details"), std::current_exception());
    }
    co_return details;
}

QCoro::Task<QList<TeamMemberAccess>> TeamService::getTeamMemberDetailsBatch(QStringList userIds)
{
    QList<TeamMemberAccess> collected;
    for (qsizetype start = 0; start < userIds.size(); start += kBatchSize) {
        OrderedJsonObject body;
        body.insert(QStringLiteral("ids"), userIds.mid(start, kBatchSize));
        const HttpResponse answer = co_await ApiHttpClient::http().post(kTeamMembersPath + QStringLiteral("/batch"), body);
        HttpFailure::throwIfFailed(answer);
        const std::optional<QJsonObject> success = teamServiceSuccessBody(answer);
        if (!success)
            throw ServiceStateError(QStringLiteral("Failed to fetch team member details"));
        const QJsonValue data = success->value(QLatin1StringView("data"));
        if (!data.isArray())
            continue;
        for (const QJsonValue& item : data.toArray()) {
            if (item.isObject())
                collected.append(TeamMemberAccess::fromJson(item.toObject()));
        }
    }
    co_return collected;
}

QCoro::Task<std::optional<QList<User>>> TeamService::getTeamMembersAsUsers()
{
    std::optional<QList<User>> users;
    try {
        const CacheFetch cached = co_await DataCache::getOrFetch(kMembersCacheMaxAgeSeconds, &teamServiceFetchMembersRaw,
                                                                 kMembersCacheKey);
        if (!cached.ok)
            throw ServiceStateError(cached.error);
        if (!cached.value.isArray())
            throw ServiceStateError(QStringLiteral("the cached member list is not a list"));
        QList<User> list;
        for (const QJsonValue& member : cached.value.toArray()) {
            if (member.isObject())
                list.append(teamServiceUserOf(member.toObject()));
        }
        users = std::move(list);
    } catch (...) {
        teamServiceLog(QStringLiteral("Failed to fetch team members as users"), std::current_exception());
    }
    co_return users;
}

QCoro::Task<bool> TeamService::updateMemberProfile(QString userId, QString role, std::optional<QString> introduction,
                                                   std::optional<QString> responsibilities)
{
    bool saved = false;
    try {
        OrderedJsonObject body;
        body.insert(QStringLiteral("role"), role);
        body.insertIf(QStringLiteral("introduction"), introduction);
        body.insertIf(QStringLiteral("responsibilities"), responsibilities);
        const HttpResponse answer = co_await ApiHttpClient::http().patch(teamMemberPath(userId), body);
        HttpFailure::throwIfFailed(answer);
        saved = teamServiceSuccessBody(answer).has_value();
    } catch (...) {
        teamServiceLog(QStringLiteral("Failed to update member profile"), std::current_exception());
    }
    co_return saved;
}

QCoro::Task<bool> TeamService::updateMemberPermissions(QString userId, QList<std::pair<QString, bool>> permissions)
{
    bool saved = false;
    try {
        OrderedJsonObject flags;
        for (const auto& [key, value] : permissions)
            flags.insert(key, value);
        OrderedJsonObject body;
        body.insert(QStringLiteral("permissions"), flags);
        const HttpResponse answer = co_await ApiHttpClient::http().patch(teamMemberPath(userId) + QStringLiteral("/permissions"), body);
        HttpFailure::throwIfFailed(answer);
        saved = teamServiceSuccessBody(answer).has_value();
    } catch (...) {
        teamServiceLog(QStringLiteral("Failed to update member permissions"), std::current_exception());
    }
    co_return saved;
}

QCoro::Task<bool> TeamService::removeTeamMember(QString userId)
{
    bool removed = false;
    try {
        const HttpResponse answer = co_await ApiHttpClient::http().del(teamMemberPath(userId));
        HttpFailure::throwIfFailed(answer);
        removed = teamServiceSuccessBody(answer).has_value();
    } catch (...) {
        teamServiceLog(QStringLiteral("Failed to remove team member"), std::current_exception());
    }
    co_return removed;
}
