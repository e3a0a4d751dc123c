#include "services/scope/page_pick.h"

#include <QJsonValue>

namespace {

DashboardScopeSource*& pagePickRegisteredSource()
{
    static DashboardScopeSource* source = nullptr;
    return source;
}

} // namespace

void registerDashboardScopeSource(DashboardScopeSource* source)
{
    pagePickRegisteredSource() = source;
}

void unregisterDashboardScopeSource(DashboardScopeSource* source)
{
    if (pagePickRegisteredSource() == source)
        pagePickRegisteredSource() = nullptr;
}

std::optional<QString> currentPickToken()
{
    const DashboardScopeSource* source = pagePickRegisteredSource();
    if (!source)
        return std::nullopt;
    return source->currentScopeToken();
}

QueryItems currentPickQuery()
{
    const std::optional<QString> token = currentPickToken();
    if (!token)
        return {};
    return {{QStringLiteral("scope"), *token}};
}

PickAnswer pickAnswerOf(const QJsonObject& answer)
{
    const QJsonValue narrowing = answer.value(QLatin1StringView("narrowing"));
    if (!narrowing.isObject())
        return PickAnswer::none;
    const QJsonValue state = narrowing.toObject().value(QLatin1StringView("state"));
    if (state == QJsonValue(QStringLiteral("narrowed")))
        return PickAnswer::narrowed;
    if (state == QJsonValue(QStringLiteral("whole_business")))
        return PickAnswer::wholeBusiness;
    return PickAnswer::none;
}
