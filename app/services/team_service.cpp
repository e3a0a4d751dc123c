#include "services/team_service.h"
#include "toolkit/log_categories.h"

#include "models/model_field_rules.h"
#include "services/data_cache.h"
#include "services/http/api_http_client.h"
#include "services/http/http_failure.h"
#include "utils/json_writer.h"
#include "utils/url_helpers.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonValue>

#include <exception>

namespace {

const QString kTeamMembersPath = QStringLiteral("/teams/members");

QString teamMemberPath(const QString& userId)
{
    return kTeamMembersPath + QLatin1Char('/') + url::pathSegment(userId);
}

// What a failed call leaves in the log and in the data cache's failure: the failed request's own text,
// `refusedText` for an answer that is not a success, else why the data did not read.
QString teamServiceErrorText(const ApiError& error, const QString& refusedText = QStringLiteral("unexpected response"))
{
    if (error.response)
        return QString::fromUtf8(HttpFailure(*error.response).what());
    if (error.kind == ApiErrorKind::Refused)
        return refusedText;
    return error.detail;
}


std::optional<TeamMember> teamServiceMemberOf(const QJsonValue& item)
{
    return item.isObject() ? TeamMember::fromJson(item.toObject()) : std::nullopt;
}

// The fetch step of the members-as-users cache: the raw member list of a successful answer. Anything
// else is a failure, so that it is never stored.
// The raw member list inside `data`: the list itself, its "items", or an empty list when absent.
std::optional<QJsonValue> teamServiceRawMembersOf(const QJsonValue& data, QString& why)
{
    if (data.isArray())
        return data;
    const QJsonValue items = data.isObject() ? data.toObject().value(QLatin1StringView("items")) : QJsonValue();
    if (items.isArray())
        return items;
    if (ModelFieldRules::isAbsent(items))
        return QJsonArray();
    why = QStringLiteral("\"items\" is not a list");
    return std::nullopt;
}

// The fetch step of the members-as-users cache: the raw member list of a successful answer. Anything
// else is a failure, so that it is never stored.
QCoro::Task<CacheFetch> teamServiceFetchMembersRaw()
{
    const ApiResult<QJsonValue> items
            = co_await ApiHttpClient::request<QJsonValue>("GET", kTeamMembersPath, {}, &teamServiceRawMembersOf);
    if (!items)
        co_return CacheFetch::failure(teamServiceErrorText(items.error()));
    co_return CacheFetch::success(items.value());
}

// A page of members: the paged form when `data` has "items", else a plain list read as one page.
ApiReader<PaginatedResponse<TeamMember>> teamServicePageReader(PaginationParams request)
{
    return [request](const QJsonValue& data, QString& why) -> std::optional<PaginatedResponse<TeamMember>> {
        if (data.isObject() && data.toObject().contains(QLatin1StringView("items")))
            return PaginatedResponse<TeamMember>::fromJson(data.toObject(), &teamServiceMemberOf, &why);
        PaginatedResponse<TeamMember> page;
        const QJsonArray items = data.isArray() ? data.toArray() : QJsonArray();
        for (qsizetype i = 0; i < items.size(); ++i) {
            std::optional<TeamMember> member = teamServiceMemberOf(items.at(i));
            if (!member) {
                why = QStringLiteral("items[%1] could not be read").arg(i);
                return std::nullopt;
            }
            page.items.append(std::move(*member));
        }
        page.pagination.page = request.page;
        page.pagination.limit = request.limit;
        page.pagination.total = static_cast<int>(page.items.size());
        page.pagination.totalPages = 1;
        page.pagination.hasNext = false;
        page.pagination.hasPrevious = false;
        return page;
    };
}

std::optional<QJsonObject> teamServiceObjectOf(const QJsonValue& data)
{
    if (!data.isObject())
        return std::nullopt;
    return data.toObject();
}

// The access summaries of a batch answer; entries that are not objects are skipped, one that does not
// read fails the batch.
std::optional<QList<TeamMemberAccess>> teamServiceAccessListOf(const QJsonValue& data, QString& why)
{
    QList<TeamMemberAccess> slice;
    for (const QJsonValue& item : data.toArray()) {
        if (!item.isObject())
            continue;
        QString error;
        std::optional<TeamMemberAccess> access = TeamMemberAccess::fromJson(item.toObject(), &error);
        if (!access) {
            why = QStringLiteral("unexpected response: ") + error;
            return std::nullopt;
        }
        slice.append(std::move(*access));
    }
    return slice;
}

User teamServiceUserOf(const QJsonObject& member)
{
    User user;
    user.id = ModelFieldRules::string(member, QLatin1StringView("userId"));
    user.email = ModelFieldRules::string(member, QLatin1StringView("email"));
    user.name = ModelFieldRules::optString(member, QLatin1StringView("name"));
    user.phone = ModelFieldRules::optString(member, QLatin1StringView("phone"));
    user.avatar = ModelFieldRules::optString(member, QLatin1StringView("avatar"));
    return user;
}

} // namespace

const QString TeamService::kMembersCacheKey = QStringLiteral("team_members_raw");

QCoro::Task<PaginatedResponse<TeamMember>> TeamService::getTeamMembers(PaginationParams request)
{
    HttpRequestOptions options;
    options.query.append({QStringLiteral("page"), QString::number(request.page)});
    options.query.append({QStringLiteral("limit"), QString::number(request.limit)});
    ApiResult<PaginatedResponse<TeamMember>> page
            = co_await ApiHttpClient::requestWith<PaginatedResponse<TeamMember>>("GET", kTeamMembersPath, {},
                                                                                 teamServicePageReader(request), options);
    const QString refused = QStringLiteral("Failed to fetch team members: unexpected response");
    if (!page)
        qCDebug(lcService).noquote() << QStringLiteral("[TeamService] Failed to fetch team members: ") + teamServiceErrorText(page.error(), refused);
    co_return std::move(page).valueOrRaise(refused);
}

QCoro::Task<std::optional<QJsonObject>> TeamService::getTeamMemberDetails(QString userId)
{
    const ApiResult<QJsonObject> details
            = co_await ApiHttpClient::request<QJsonObject>("GET", teamMemberPath(userId), {}, &teamServiceObjectOf);
    if (!details)
        qCDebug(lcService).noquote() << QStringLiteral("[TeamService] Failed to fetch team member details: ") + teamServiceErrorText(details.error());
    co_return details.toOptional();
}

QCoro::Task<QList<TeamMemberAccess>> TeamService::getTeamMemberDetailsBatch(QStringList userIds)
{
    QList<TeamMemberAccess> collected;
    for (qsizetype start = 0; start < userIds.size(); start += kBatchSize) {
        OrderedJsonObject body;
        body.insert(QStringLiteral("ids"), userIds.mid(start, kBatchSize));
        ApiResult<QList<TeamMemberAccess>> slice = co_await ApiHttpClient::request<QList<TeamMemberAccess>>(
            "POST", kTeamMembersPath + QStringLiteral("/batch"), body, &teamServiceAccessListOf);
        collected.append(std::move(slice).valueOrRaise(QStringLiteral("Failed to fetch team member details")));
    }
    co_return collected;
}

QCoro::Task<std::optional<QList<User>>> TeamService::getTeamMembersAsUsers()
{
    const CacheFetch cached = co_await DataCache::getOrFetch(kMembersCacheMaxAgeSeconds, &teamServiceFetchMembersRaw,
                                                             kMembersCacheKey);
    QString failure;
    if (!cached.ok)
        failure = cached.error;
    else if (!cached.value.isArray())
        failure = QStringLiteral("the cached member list is not a list");
    if (!failure.isEmpty()) {
        qCDebug(lcService).noquote() << QStringLiteral("[TeamService] Failed to fetch team members as users: ") + failure;
        co_return std::nullopt;
    }
    QList<User> list;
    for (const QJsonValue& member : cached.value.toArray()) {
        if (member.isObject())
            list.append(teamServiceUserOf(member.toObject()));
    }
    co_return list;
}

QCoro::Task<bool> TeamService::updateMemberProfile(QString userId, QString role, std::optional<QString> introduction,
                                                   std::optional<QString> responsibilities)
{
    OrderedJsonObject body;
    body.insert(QStringLiteral("role"), role);
    body.insertIf(QStringLiteral("introduction"), introduction);
    body.insertIf(QStringLiteral("responsibilities"), responsibilities);
    const ApiResult<ApiDone> saved
            = co_await ApiHttpClient::request<ApiDone>("PATCH", teamMemberPath(userId), body, &ApiEnvelope::done);
    if (!saved)
        qCDebug(lcService).noquote() << QStringLiteral("[TeamService] Failed to update member profile: ") + teamServiceErrorText(saved.error());
    co_return saved.ok();
}

QCoro::Task<bool> TeamService::updateMemberPermissions(QString userId, QList<std::pair<QString, bool>> permissions)
{
    OrderedJsonObject flags;
    for (const auto& [key, value] : permissions)
        flags.insert(key, value);
    OrderedJsonObject body;
    body.insert(QStringLiteral("permissions"), flags);
    const ApiResult<ApiDone> saved = co_await ApiHttpClient::request<ApiDone>(
        "PATCH", teamMemberPath(userId) + QStringLiteral("/permissions"), body, &ApiEnvelope::done);
    if (!saved)
        qCDebug(lcService).noquote() << QStringLiteral("[TeamService] Failed to update member permissions: ") + teamServiceErrorText(saved.error());
    co_return saved.ok();
}

QCoro::Task<bool> TeamService::removeTeamMember(QString userId)
{
    const ApiResult<ApiDone> removed
            = co_await ApiHttpClient::request<ApiDone>("DELETE", teamMemberPath(userId), {}, &ApiEnvelope::done);
    if (!removed)
        qCDebug(lcService).noquote() << QStringLiteral("[TeamService] Failed to remove team member: ") + teamServiceErrorText(removed.error());
    co_return removed.ok();
}
