#include "utils/exception_text.h"
#include "services/team_service.h"
#include "toolkit/log_categories.h"

#include "models/model_field_rules.h"
#include "services/data_cache.h"
#include "services/http/api_http_client.h"
#include "services/http/http_failure.h"
#include "services/service_state_error.h"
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

// The body of a successful envelope: an answer with a body whose "status" is "success".
std::optional<QJsonObject> teamServiceSuccessBody(const HttpResponse& answer)
{
    const QJsonValue body = answer.data();
    if (!body.isObject() || body.toObject().value(QLatin1StringView("status")) != QJsonValue(QStringLiteral("success")))
        return std::nullopt;
    return body.toObject();
}

std::optional<TeamMember> teamServiceMemberOf(const QJsonValue& item)
{
    return item.isObject() ? TeamMember::fromJson(item.toObject()) : std::nullopt;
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
    if (ModelFieldRules::isAbsent(items))
        co_return CacheFetch::success(QJsonArray());
    co_return CacheFetch::failure(QStringLiteral("\"items\" is not a list"));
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
    std::exception_ptr failure;
    PaginatedResponse<TeamMember> page;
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
        QString error;
        if (data.isObject() && data.toObject().contains(QLatin1StringView("items"))) {
            std::optional<PaginatedResponse<TeamMember>> read
                    = PaginatedResponse<TeamMember>::fromJson(data.toObject(), &teamServiceMemberOf, &error);
            if (!read)
                throw ServiceStateError(error);
            page = std::move(*read);
        } else {
            const QJsonArray items = data.isArray() ? data.toArray() : QJsonArray();
            for (qsizetype i = 0; i < items.size(); ++i) {
                std::optional<TeamMember> member = teamServiceMemberOf(items.at(i));
                if (!member)
                    throw ServiceStateError(QStringLiteral("items[%1] could not be read").arg(i));
                page.items.append(std::move(*member));
            }
            page.pagination.page = request.page;
            page.pagination.limit = request.limit;
            page.pagination.total = static_cast<int>(page.items.size());
            page.pagination.totalPages = 1;
            page.pagination.hasNext = false;
            page.pagination.hasPrevious = false;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        qCDebug(lcService).noquote() << QStringLiteral("[TeamService] Failed to fetch team members: ") + exceptionText(failure);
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
        qCDebug(lcService).noquote() << QStringLiteral("[TeamService] Failed to fetch team member details: ") + exceptionText(std::current_exception());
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
            if (!item.isObject())
                continue;
            QString error;
            std::optional<TeamMemberAccess> access = TeamMemberAccess::fromJson(item.toObject(), &error);
            if (!access)
                throw ServiceStateError(QStringLiteral("unexpected response: ") + error);
            collected.append(std::move(*access));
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
        qCDebug(lcService).noquote() << QStringLiteral("[TeamService] Failed to fetch team members as users: ") + exceptionText(std::current_exception());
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
        qCDebug(lcService).noquote() << QStringLiteral("[TeamService] Failed to update member profile: ") + exceptionText(std::current_exception());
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
        qCDebug(lcService).noquote() << QStringLiteral("[TeamService] Failed to update member permissions: ") + exceptionText(std::current_exception());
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
        qCDebug(lcService).noquote() << QStringLiteral("[TeamService] Failed to remove team member: ") + exceptionText(std::current_exception());
    }
    co_return removed;
}
