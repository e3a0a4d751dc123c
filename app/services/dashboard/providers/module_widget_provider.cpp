#include "services/dashboard/providers/module_widget_provider.h"

#include "config/service_locator.h"
#include "config/widget_orchestrator_port.h"
#include "models/home/widget_preview.h"
#include "toolkit/log_categories.h"

#include <QDebug>

#include <stdexcept>

WidgetOrchestratorPort& providerOrchestrator()
{
    WidgetOrchestratorPort* orchestrator = ServiceLocator::instance().widgetOrchestrator();
    if (!orchestrator)
        throw std::runtime_error("WidgetOrchestrator not initialized. Call AppModules.initialize() first.");
    return *orchestrator;
}

HomeWidget buildProviderCard(const ModuleCardFixed& fixed, const ModuleCardFace& face,
        const std::optional<QJsonObject>& payload)
{
    HomeWidget card;
    card.id = fixed.cardId;
    card.type = fixed.type;
    card.priority = face.priority.value_or(fixed.priority);
    card.title = face.title.value_or(fixed.title);
    card.subtitle = face.subtitle;
    card.description = face.description;
    card.icon = fixed.icon;
    card.iconAsset = fixed.iconAsset;
    card.color = QColor::fromRgba(face.color.value_or(fixed.color));
    card.isDismissible = fixed.isDismissible;
    card.createdAt = QDateTime::currentDateTime();
    card.metadata = buildWidgetMetadata(payload);
    card.isFresh = true;
    return card;
}

std::optional<HomeWidget> ModuleWidgetProvider::cardFor(const std::optional<QJsonObject>& payload) const
{
    if (!payload && !buildsWithoutPayload())
        return std::nullopt;
    return buildProviderCard(fixed(), face(payload.value_or(QJsonObject())), payload);
}

QCoro::Task<bool> ModuleWidgetProvider::hasWidgets()
{
    co_return providerOrchestrator().getModuleData(moduleId()).has_value();
}

QCoro::Task<QList<HomeWidget>> ModuleWidgetProvider::getWidgets()
{
    const std::optional<HomeWidget> card = cardFor(providerOrchestrator().getModuleData(moduleId()));
    if (!card)
        co_return QList<HomeWidget>();
    co_return QList<HomeWidget> { *card };
}

QCoro::Task<> ModuleWidgetProvider::onWidgetTapped(const QString& widgetId)
{
    qCDebug(lcDashboard).noquote() << logTag() + QStringLiteral(" Widget tapped: ") + widgetId;
    co_return;
}

QCoro::Task<> ModuleWidgetProvider::onWidgetDismissed(const QString& widgetId)
{
    qCDebug(lcDashboard).noquote() << logTag() + QStringLiteral(" Widget dismissed: ") + widgetId;
    co_return;
}
