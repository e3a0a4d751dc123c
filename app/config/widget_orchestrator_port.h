// What the start-up needs of the home dashboard's data layer (its orchestrator): open its disk cache
// and hold the home-widget providers. The dashboard's orchestrator implements it; the service modules
// create it once per process and register it with the service locator.
//
// Providers read module payloads through `getModuleData` / `getShapeIdForModule`; a card asks `refreshModule`
// after a change it made on the server. The full surface (widgets, listeners, freshness watch) is
// `WidgetOrchestrator` (services/dashboard/widget_orchestrator.h).
//
// Every pick change is pushed to the registered `WidgetOrchestratorPort` (`setScope(token)`, not awaited; nothing
// without one). The port gained `setScope`, `refetchUnderPick` and the refusal handler (`setScopeRefusalHandler` /
// `scopeRefusalHandler()`): the dashboard's orchestrator calls the handler with its current token when the server
// refused the dashboard under that pick; the scope context then drops the pick and reloads.
#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

class WidgetProvider;

// One row of the home-widget provider table. A row with a `providerClass` is that dedicated provider
// (its id and priority are fixed in the class); the others are generic list providers built from the
// module id, title, priority and item noun.
struct HomeWidgetProviderEntry {
    QString providerClass; // empty for a generic list provider
    QString moduleId;
    QString title; // generic providers only
    int priority = 0; // higher sorts first
    QString itemNoun; // generic providers only
    char16_t icon = 0; // generic providers only: the card's glyph of the line-icon font

    bool isGeneric() const { return providerClass.isEmpty(); }
};

class WidgetOrchestratorPort : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Opens the dashboard's disk cache and loads the dismissed widgets.
    virtual QCoro::Task<> initialize() = 0;
    // Keeps at most one provider per module id (a later one with the same id is ignored), sorted by priority.
    virtual void registerProvider(const HomeWidgetProviderEntry& provider) = 0;
    virtual int providerCount() const = 0;
    // The dashboard pick token last set on the orchestrator; nothing while the whole business is shown.
    // Scoped reads of every page read it through currentPickToken() (services/scope/page_pick.h).
    virtual std::optional<QString> currentScopeToken() const { return std::nullopt; }
    // Sign-out: forgets everything the dashboard holds for the user.
    virtual QCoro::Task<> resetForSignOut() { co_return; }
    // Team switch: forgets what the dashboard holds for the team being left.
    virtual QCoro::Task<> resetForTeamSwitch() { co_return; }

    // Narrows the dashboard to the pick `token` (nothing: the whole business) and fetches it again; the
    // same token as now does nothing.
    virtual QCoro::Task<> setScope(std::optional<QString> token)
    {
        Q_UNUSED(token);
        co_return;
    }
    // Fetches the dashboard again under the current pick (after the units it covers changed).
    virtual QCoro::Task<> refetchUnderPick() { co_return; }

    // Adds a ready-made provider (one per module id: a later one with the same id is ignored).
    virtual void registerProvider(std::shared_ptr<WidgetProvider> provider) { Q_UNUSED(provider); }
    // The last payload of a module; nothing before one arrived. Providers read payloads only through it.
    virtual std::optional<QJsonObject> getModuleData(const QString& moduleId) const
    {
        Q_UNUSED(moduleId);
        return std::nullopt;
    }
    // The shape id the stream reported for the module, else the payload's "shapeId" text; nothing otherwise.
    virtual std::optional<QString> getShapeIdForModule(const QString& moduleId) const
    {
        Q_UNUSED(moduleId);
        return std::nullopt;
    }
    // Fetches one module again (a card's refresh). Never throws; failures are logged.
    virtual QCoro::Task<> refreshModule(const QString& moduleId)
    {
        Q_UNUSED(moduleId);
        co_return;
    }

    // Called with the current pick token when the server refused the dashboard under that pick. The
    // scope context sets it on every push; the orchestrator calls it (when set) and keeps no other record.
    using ScopeRefusalHandler = std::function<void(const QString& token)>;
    void setScopeRefusalHandler(ScopeRefusalHandler handler) { scopeRefusalHandler_ = std::move(handler); }
    const ScopeRefusalHandler& scopeRefusalHandler() const { return scopeRefusalHandler_; }

private:
    ScopeRefusalHandler scopeRefusalHandler_;
};

// The orchestrator was not registered in time.
class WidgetOrchestratorUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
