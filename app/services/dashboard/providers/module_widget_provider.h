// What every widget provider of a fixed module shares: reading its module's payload through the
// orchestrator the service locator holds, building the one card from the payload, and logging taps and
// dismissals under the provider's tag.
//
// A subclass gives the card's fixed fields (`fixed`) and works out the rest from the payload (`face`):
// the subtitle and, where its rule says so, the title, colour, description and card priority. A payload
// value of the wrong JSON type throws `WidgetPayloadError` out of `getWidgets`; the orchestrator then shows
// no card of that module in that collection.
#pragma once

#include "models/home/widget_provider.h"

#include <QJsonObject>
#include <QRgb>
#include <QString>

#include <optional>

class WidgetOrchestratorPort;

// The card fields a provider class fixes.
struct ModuleCardFixed {
    QString cardId;
    WidgetType type = WidgetType::info;
    WidgetPriority priority = WidgetPriority::medium;
    QString title;
    char16_t icon = 0;
    std::optional<QString> iconAsset;
    QRgb color = 0;
    bool isDismissible = true;
};

// What a provider's rule works out from the payload; an unset field keeps the fixed one.
struct ModuleCardFace {
    std::optional<QString> subtitle; // unset: the card has no subtitle
    std::optional<QString> title;
    std::optional<QRgb> color;
    std::optional<QString> description;
    std::optional<WidgetPriority> priority;
};

// The orchestrator registered with the process-wide service locator. Throws std::runtime_error
// ("WidgetOrchestrator not initialized. Call AppModules.initialize() first.") when there is none.
WidgetOrchestratorPort& providerOrchestrator();

// The one card of a provider from its fixed fields, its face and the payload's metadata.
HomeWidget buildProviderCard(const ModuleCardFixed& fixed, const ModuleCardFace& face,
        const std::optional<QJsonObject>& payload);

class ModuleWidgetProvider : public WidgetProvider {
public:
    // True when the orchestrator holds a payload of the module.
    QCoro::Task<bool> hasWidgets() override;
    // The one card built from the module's payload; none without a payload.
    QCoro::Task<QList<HomeWidget>> getWidgets() override;
    // Only log the tap or dismissal (the orchestrator has recorded a dismissal already).
    QCoro::Task<> onWidgetTapped(const QString& widgetId) override;
    QCoro::Task<> onWidgetDismissed(const QString& widgetId) override;

protected:
    // The bracketed tag of the provider's debug lines, such as "[GoalsProvider]".
    virtual QString logTag() const = 0;
    virtual ModuleCardFixed fixed() const = 0;
    virtual ModuleCardFace face(const QJsonObject& payload) const = 0;
    // True for the providers that build their card from empty values when the module has no payload.
    virtual bool buildsWithoutPayload() const { return false; }

private:
    // The card for `payload`; none when the provider shows nothing for it.
    std::optional<HomeWidget> cardFor(const std::optional<QJsonObject>& payload) const;
};
