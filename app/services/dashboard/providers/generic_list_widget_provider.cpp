#include "services/dashboard/providers/generic_list_widget_provider.h"

#include "config/widget_orchestrator_port.h"
#include "services/dashboard/providers/module_widget_provider.h"
#include "services/dashboard/providers/provider_wording.h"

GenericListWidgetProvider::GenericListWidgetProvider(
        QString moduleId, QString title, int priority, char16_t icon, QString itemNoun)
    : moduleId_(std::move(moduleId))
    , title_(std::move(title))
    , priority_(priority)
    , icon_(icon)
    , itemNoun_(std::move(itemNoun))
{
}

WidgetPriority GenericListWidgetProvider::cardPriorityFor(int priority)
{
    if (priority >= 12)
        return WidgetPriority::high;
    if (priority >= 7)
        return WidgetPriority::medium;
    return WidgetPriority::low;
}

std::optional<HomeWidget> GenericListWidgetProvider::cardFor(const std::optional<QJsonObject>& payload) const
{
    if (!payload)
        return std::nullopt;
    const ModuleCardFixed fixed { moduleId_, WidgetType::info, cardPriorityFor(priority_), title_, icon_, std::nullopt,
        0xFFD97548, true };
    return buildProviderCard(fixed, ModuleCardFace { providerWording::genericList(*payload, itemNoun_) }, payload);
}

QCoro::Task<bool> GenericListWidgetProvider::hasWidgets()
{
    co_return providerOrchestrator().getModuleData(moduleId_).has_value();
}

QCoro::Task<QList<HomeWidget>> GenericListWidgetProvider::getWidgets()
{
    const std::optional<HomeWidget> card = cardFor(providerOrchestrator().getModuleData(moduleId_));
    if (!card)
        co_return QList<HomeWidget>();
    co_return QList<HomeWidget> { *card };
}

QCoro::Task<> GenericListWidgetProvider::onWidgetTapped(const QString& widgetId)
{
    Q_UNUSED(widgetId);
    co_return;
}

QCoro::Task<> GenericListWidgetProvider::onWidgetDismissed(const QString& widgetId)
{
    Q_UNUSED(widgetId);
    co_return;
}
