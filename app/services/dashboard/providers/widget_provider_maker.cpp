#include "services/dashboard/providers/widget_provider_maker.h"

#include "config/widget_orchestrator_port.h"
#include "services/dashboard/providers/generic_list_widget_provider.h"
#include "services/dashboard/providers/summary_widget_providers.h"
#include "services/dashboard/providers/widget_providers.h"
#include "toolkit/log_categories.h"

#include <QDebug>
#include <QHash>

#include <functional>

namespace {

using ProviderClassMaker = std::function<std::shared_ptr<WidgetProvider>()>;

template <typename Provider>
std::pair<QString, ProviderClassMaker> providerClass(const char* name)
{
    return { QString::fromLatin1(name), [] { return std::make_shared<Provider>(); } };
}

const QHash<QString, ProviderClassMaker>& providerClasses()
{
    static const QHash<QString, ProviderClassMaker> classes {
        providerClass<AnalyticsWidgetProvider>("AnalyticsWidgetProvider"),
        providerClass<CashPositionWidgetProvider>("CashPositionWidgetProvider"),
        providerClass<CompetitorsWidgetProvider>("CompetitorsWidgetProvider"),
        providerClass<ConstituencyHeatMapWidgetProvider>("ConstituencyHeatMapWidgetProvider"),
        providerClass<ConversationsWidgetProvider>("ConversationsWidgetProvider"),
        providerClass<EngagementQueueWidgetProvider>("EngagementQueueWidgetProvider"),
        providerClass<GoalsWidgetProvider>("GoalsWidgetProvider"),
        providerClass<InboxQueueWidgetProvider>("InboxQueueWidgetProvider"),
        providerClass<InvoicesWidgetProvider>("InvoicesWidgetProvider"),
        providerClass<MentionsDossierWidgetProvider>("MentionsDossierWidgetProvider"),
        providerClass<MessagingQueueWidgetProvider>("MessagingQueueWidgetProvider"),
        providerClass<ReviewsWidgetProvider>("ReviewsWidgetProvider"),
        providerClass<SpendingWidgetProvider>("SpendingWidgetProvider"),
        providerClass<TaskWidgetProvider>("TaskWidgetProvider"),
        providerClass<TodayBriefingWidgetProvider>("TodayBriefingWidgetProvider"),
        providerClass<VendorHealthWidgetProvider>("VendorHealthWidgetProvider"),
    };
    return classes;
}

} // namespace

std::shared_ptr<WidgetProvider> makeWidgetProvider(const HomeWidgetProviderEntry& entry)
{
    if (entry.isGeneric()) {
        return std::make_shared<GenericListWidgetProvider>(
                entry.moduleId, entry.title, entry.priority, entry.icon, entry.itemNoun);
    }
    const auto maker = providerClasses().constFind(entry.providerClass);
    if (maker == providerClasses().constEnd()) {
        qCWarning(lcDashboard).noquote() << QStringLiteral("[AppModules] No widget provider class named ")
                + entry.providerClass;
        return nullptr;
    }
    return (*maker)();
}
