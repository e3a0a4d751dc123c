#include "services/scope/page_pick.h"

#include "config/service_locator.h"

#include <QJsonValue>

std::optional<QString> currentPickToken()
{
    const WidgetOrchestratorPort* orchestrator = ServiceLocator::instance().widgetOrchestrator();
    if (!orchestrator)
        return std::nullopt;
    return orchestrator->currentScopeToken();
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
