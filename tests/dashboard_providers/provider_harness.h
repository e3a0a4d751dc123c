// The neighbour the widget providers read from: an orchestrator that only holds module payloads,
// registered with the process-wide service locator while it lives. `cardsOf` runs a provider of the
// provider table against one payload.
#pragma once

#include "config/app_modules.h"
#include "config/service_locator.h"
#include "config/widget_orchestrator_port.h"
#include "models/home/widget_provider.h"
#include "services/dashboard/providers/provider_payload.h"
#include "services/dashboard/providers/widget_provider_maker.h"

#include <QCoroTask>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QDebug>

#include <memory>

class PayloadOrchestrator : public WidgetOrchestratorPort {
public:
    PayloadOrchestrator() { ServiceLocator::instance().setWidgetOrchestrator(this); }
    ~PayloadOrchestrator() override { ServiceLocator::instance().setWidgetOrchestrator(nullptr); }

    QHash<QString, QJsonObject> payloads;

    QCoro::Task<> initialize() override { co_return; }
    void registerProvider(const HomeWidgetProviderEntry&) override { }
    int providerCount() const override { return 0; }
    std::optional<QJsonObject> getModuleData(const QString& moduleId) const override
    {
        const auto it = payloads.constFind(moduleId);
        if (it == payloads.constEnd())
            return std::nullopt;
        return *it;
    }
};

// The provider the start-up registers for `moduleId` (null when the table has none).
inline std::shared_ptr<WidgetProvider> tableProvider(const QString& moduleId)
{
    for (const HomeWidgetProviderEntry& entry : AppModules::widgetProviders()) {
        if (entry.moduleId == moduleId)
            return makeWidgetProvider(entry);
    }
    return nullptr;
}

inline QJsonObject payloadOf(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// What a provider's call gave: its result, or the error it failed with.
template <typename T>
struct ProviderOutcome {
    T value {};
    std::optional<QString> error;
    bool payloadError = false; // the error was a payload value of the wrong type
};

// Runs one call of a provider to its end; an error is caught into the outcome (an error escaping
// QCoro::waitFor would never end its loop).
template <typename T>
ProviderOutcome<T> runProviderCall(QCoro::Task<T> call)
{
    auto collect = [](QCoro::Task<T> task) -> QCoro::Task<ProviderOutcome<T>> {
        ProviderOutcome<T> outcome;
        try {
            outcome.value = co_await std::move(task);
        } catch (const WidgetPayloadError& error) {
            outcome.error = QString::fromUtf8(error.what());
            outcome.payloadError = true;
        } catch (const std::exception& error) {
            outcome.error = QString::fromUtf8(error.what());
        }
        co_return outcome;
    };
    return QCoro::waitFor(collect(std::move(call)));
}

inline ProviderOutcome<QList<HomeWidget>> tryCardsOf(
        PayloadOrchestrator& orchestrator, const QString& moduleId, const char* json)
{
    orchestrator.payloads.insert(moduleId, payloadOf(json));
    return runProviderCall(tableProvider(moduleId)->getWidgets());
}

// The cards the module's provider builds from `json`; none when it failed.
inline QList<HomeWidget> cardsOf(PayloadOrchestrator& orchestrator, const QString& moduleId, const char* json)
{
    const ProviderOutcome<QList<HomeWidget>> outcome = tryCardsOf(orchestrator, moduleId, json);
    if (outcome.error)
        qWarning().noquote() << moduleId + QStringLiteral(" failed: ") + *outcome.error;
    return outcome.value;
}
