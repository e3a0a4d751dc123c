#include "config/app_modules.h"

#include "config/service_locator.h"
#include "services/dashboard/providers/widget_provider_maker.h"
#include "services/dashboard/widget_orchestrator.h"
#include "toolkit/completer.h"
#include "toolkit/log_categories.h"

#include <QDebug>
#include <QPointer>

#include <exception>
#include <optional>

// How a shared start ended (null: it succeeded).
struct AppModulesOutcome {
    std::exception_ptr failure;
};

namespace {

struct AppModulesState {
    bool initialized = false;
    // The running start: completes with the error it failed with, or null.
    std::optional<Completer<AppModulesOutcome>> inFlight;
    AppModules::OrchestratorFactory factory;
    ServiceLocator* locator = nullptr;
};

AppModulesState& appModulesState()
{
    static AppModulesState state;
    return state;
}

ServiceLocator& appModulesLocator()
{
    return appModulesState().locator ? *appModulesState().locator : ServiceLocator::instance();
}

HomeWidgetProviderEntry appModulesClass(const char* providerClass, const char* moduleId, int priority)
{
    return { QString::fromLatin1(providerClass), QString::fromLatin1(moduleId), QString(), priority, QString() };
}

HomeWidgetProviderEntry appModulesGeneric(
        const char* moduleId, const char* title, int priority, char16_t icon, const char* noun)
{
    HomeWidgetProviderEntry entry { QString(), QString::fromLatin1(moduleId), QString::fromUtf8(title), priority,
        QString::fromUtf8(noun) };
    entry.icon = icon;
    return entry;
}

// Runs the start and hands its outcome to everyone sharing it.
QCoro::Task<> appModulesDriveStart(Completer<AppModulesOutcome> done, QCoro::Task<> start)
{
    std::exception_ptr failure;
    try {
        co_await start;
    } catch (...) {
        failure = std::current_exception();
    }
    // The start is over: a failed one is forgotten so that the next call starts again.
    appModulesState().inFlight.reset();
    done.complete(AppModulesOutcome { failure });
}

} // namespace

const QList<HomeWidgetProviderEntry>& AppModules::widgetProviders()
{
    static const QList<HomeWidgetProviderEntry> providers {
        appModulesClass("TaskWidgetProvider", "tasks", 12),
        appModulesClass("TodayBriefingWidgetProvider", "calendar", 11),
        appModulesClass("AnalyticsWidgetProvider", "analytics", 10),
        appModulesClass("ConversationsWidgetProvider", "conversations", 9),
        appModulesClass("GoalsWidgetProvider", "goals", 10),
        appModulesClass("CompetitorsWidgetProvider", "competitors", 11),
        appModulesClass("MentionsDossierWidgetProvider", "mentions_dossier", 9),
        appModulesClass("ConstituencyHeatMapWidgetProvider", "party_constituency_heat_map", 15),
        appModulesGeneric("sales_mix", "What's selling", 13, 0xE60A, "items"),
        appModulesGeneric("leads", "Leads", 14, 0xE1A2, "leads"),
        appModulesGeneric("deals", "Deals", 14, 0xE5C0, "deals"),
        appModulesGeneric("contacts", "Contacts", 12, 0xE463, "groups"),
        appModulesGeneric("party_voter_concerns_inbox", "Voter Concerns Inbox", 14, 0xE0F7, "issue categories"),
        appModulesGeneric("party_issue_pulse", "Issue Pulse by Constituency", 13, 0xE0D2, "constituencies"),
        appModulesGeneric("marketing_signal", "Digital Ads", 13, 0xE235, "campaigns"),
        appModulesGeneric("news_watch", "Stories to watch", 9, 0xE0CC, "stories"),
        appModulesGeneric("cloud_spend", "Cloud spend", 11, 0xE088, "things to look at"),
        appModulesGeneric("whats_ongoing", "What's ongoing", 12, 0xE296, "in progress"),
        appModulesClass("EngagementQueueWidgetProvider", "engagement_queue", 30),
        appModulesClass("MessagingQueueWidgetProvider", "messaging_queue", 31),
        appModulesClass("ReviewsWidgetProvider", "reviews_queue", 32),
        appModulesClass("InboxQueueWidgetProvider", "inbox_queue", 33),
        appModulesClass("InvoicesWidgetProvider", "invoices", 34),
        appModulesClass("CashPositionWidgetProvider", "cash_position", 12),
        appModulesClass("SpendingWidgetProvider", "spending", 13),
        appModulesClass("VendorHealthWidgetProvider", "vendor_health", 7),
        appModulesGeneric("poultry_production", "Today's Production", 14, 0xE25D, "updates"),
        appModulesGeneric("poultry_mortality", "Mortality & Health", 14, 0xE2F1, "updates"),
        appModulesGeneric("poultry_inventory", "Feed & Raw Materials", 12, 0xE129, "items"),
        appModulesGeneric("restaurant_staff", "Kitchen & Service Staff", 13, 0xE2AC, "staff"),
        appModulesGeneric("restaurant_inventory", "Inventory & Wastage", 12, 0xE37B, "items"),
        appModulesGeneric("restaurant_revenue", "Revenue Today", 13, 0xE0AA, "updates"),
        appModulesGeneric("retail_bills", "Today's Bills & Avg Ticket", 14, 0xE0CC, "metrics"),
        appModulesGeneric("retail_inventory", "Inventory Health", 12, 0xE3E6, "items"),
        appModulesGeneric("retail_attendance", "Staff Attendance", 11, 0xE617, "updates"),
        appModulesGeneric("hospital_census", "Today's Census", 14, 0xE2C2, "signals"),
        appModulesGeneric("hospital_pharmacy_inventory", "Pharmacy Stock", 12, 0xE129, "items"),
        appModulesGeneric("salon_retail_shelf", "Retail Shelf", 12, 0xE15B, "items"),
        appModulesGeneric("bookings", "Bookings", 14, 0xE2B7, "bookings"),
        appModulesGeneric("support-queue", "Support", 14, 0xE101, "tickets"),
        appModulesGeneric("floor_pulse", "Camera Floor Pulse", 16, 0xE1A5, "updates"),
    };
    return providers;
}

bool AppModules::isInitialized()
{
    return appModulesState().initialized;
}

void AppModules::setOrchestratorFactory(OrchestratorFactory factory)
{
    appModulesState().factory = std::move(factory);
}

void AppModules::setServiceLocator(ServiceLocator* locator)
{
    appModulesState().locator = locator;
}

void AppModules::resetForTesting()
{
    appModulesState().initialized = false;
    appModulesState().inFlight.reset();
}

QCoro::Task<> AppModules::initialize()
{
    if (appModulesState().initialized) {
        qCDebug(lcConfig).noquote() << "[AppModules] Already initialized, skipping";
        co_return;
    }
    std::optional<Completer<AppModulesOutcome>> shared = appModulesState().inFlight;
    if (!shared) {
        // The start may finish before it returns (nothing to wait for): hold the completer first.
        shared.emplace();
        appModulesState().inFlight = shared;
        appModulesDriveStart(*shared, runInitialize());
    }
    const AppModulesOutcome outcome = co_await shared->wait();
    if (outcome.failure)
        std::rethrow_exception(outcome.failure);
}

QCoro::Task<> AppModules::runInitialize()
{
    qCDebug(lcConfig).noquote() << "[AppModules] Initializing app modules...";
    ServiceLocator& locator = appModulesLocator();
    // An orchestrator registered by an earlier start that failed later is reused: a second one would
    // open the same disk cache.
    if (!locator.widgetOrchestrator()) {
        const OrchestratorFactory factory = appModulesState().factory;
        if (!factory) {
            qCDebug(lcConfig).noquote() << "[AppModules] No dashboard data layer in this build; nothing to start";
            appModulesState().initialized = true;
            co_return;
        }
        qCDebug(lcConfig).noquote() << "[AppModules] Creating WidgetOrchestrator...";
        QPointer<WidgetOrchestratorPort> orchestrator = factory();
        if (!orchestrator)
            throw std::runtime_error("WidgetOrchestrator could not be created");
        co_await orchestrator->initialize();
        if (!orchestrator)
            throw std::runtime_error("WidgetOrchestrator was destroyed while it initialized");
        locator.setWidgetOrchestrator(orchestrator);
        qCDebug(lcConfig).noquote() << "[AppModules] \u2705 WidgetOrchestrator created and registered";
    }
    registerWidgetProviders();
    appModulesState().initialized = true;
    qCDebug(lcConfig).noquote() << "[AppModules] \u2705 App modules initialized successfully";
}

void AppModules::registerWidgetProviders()
{
    qCDebug(lcConfig).noquote() << "[AppModules] Registering widget providers...";
    WidgetOrchestratorPort* orchestrator = appModulesLocator().widgetOrchestrator();
    if (!orchestrator)
        throw std::runtime_error("WidgetOrchestrator not initialized. Call AppModules.initialize() first.");
    // The dashboard's orchestrator builds each row's provider with the providers' maker.
    if (auto* dashboard = qobject_cast<WidgetOrchestrator*>(orchestrator))
        dashboard->setProviderMaker(makeWidgetProvider);
    for (const HomeWidgetProviderEntry& provider : widgetProviders())
        orchestrator->registerProvider(provider);
    qCDebug(lcConfig).noquote() << "[AppModules] \u2705 Registered " + QString::number(orchestrator->providerCount())
            + " widget providers";
}
