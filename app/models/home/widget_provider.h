// The contract of a home-widget provider: turns the payload of one dashboard module into home widgets.
//
// Providers hold no state of their own and read their module's payload only through the orchestrator the
// service locator hands out (`WidgetOrchestratorPort::getModuleData`). The orchestrator asks, for each
// provider in priority order (highest first): `hasWidgets()` and, when true, `getWidgets()`. A widget belongs
// to the provider whose `moduleId()` its id starts with; taps and dismissals go to that provider.
#pragma once

#include "models/home_widget.h"

#include <QCoroTask>
#include <QList>
#include <QString>

class WidgetProvider {
public:
    virtual ~WidgetProvider() = default;

    // The module whose payload this provider reads.
    virtual QString moduleId() const = 0;
    // Higher sorts first.
    virtual int priority() const = 0;

    // True when the provider has something to show (as a rule: its module has a payload).
    virtual QCoro::Task<bool> hasWidgets() = 0;
    // The widgets built from the module's payload.
    virtual QCoro::Task<QList<HomeWidget>> getWidgets() = 0;

    virtual QCoro::Task<> onWidgetTapped(const QString& widgetId);
    virtual QCoro::Task<> onWidgetDismissed(const QString& widgetId);
};
