// Builds the widget provider of one row of the provider table (`AppModules::widgetProviders()`): the
// dedicated class the row names, or a generic list provider with the row's settings. The orchestrator
// uses it as its provider maker (`WidgetOrchestrator::setProviderMaker`).
#pragma once

#include <memory>

class WidgetProvider;
struct HomeWidgetProviderEntry;

// Null for a row naming a class that does not exist (the orchestrator then skips the row).
std::shared_ptr<WidgetProvider> makeWidgetProvider(const HomeWidgetProviderEntry& entry);
