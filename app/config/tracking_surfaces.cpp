#include "config/tracking_surfaces.h"

#include <QHash>

namespace {

using TrackingSurfaceTable = QHash<QString, QList<TrackingSurface>>;

TrackingSurface trackingSurface(const char* key, const char* label, const char* description, bool on)
{
    return { QString::fromLatin1(key), QString::fromUtf8(label), QString::fromUtf8(description), on };
}

const TrackingSurfaceTable& trackingSurfaceTable()
{
    static const TrackingSurfaceTable table {
        { QStringLiteral("zoho_books"),
            { trackingSurface("invoices", "Invoices", "New invoices raised, payments collected, overdue alerts.", true),
                trackingSurface("bills", "Bills", "Vendor bills received, payment due reminders.", true),
                trackingSurface("expenses", "Expenses", "Expense entries logged in Books.", false) } },
        { QStringLiteral("zoho_crm"),
            { trackingSurface("leads", "Leads", "New leads + status changes (Qualified, Lost, etc.).", true),
                trackingSurface("deals", "Deals", "Stage changes, closed-won, closed-lost, deal-of-the-week.", true),
                trackingSurface("contacts", "Contacts", "New contacts added, profile updates.", false) } },
        { QStringLiteral("zoho_desk"),
            { trackingSurface("tickets", "Tickets", "New tickets, status changes, customer replies.", true),
                trackingSurface("contacts", "Contacts", "Customer profile changes.", false) } },
        { QStringLiteral("zoho_people"),
            { trackingSurface("attendance", "Attendance", "Daily check-ins, anomalies, missed punches.", true),
                trackingSurface("leave", "Leave", "New leave requests + approvals.", true),
                trackingSurface("employees", "Employees", "Joiners, leavers, role changes.", false) } },
        { QStringLiteral("zoho_projects"), { trackingSurface("projects", "Projects", "New projects, completions.", true) } },
        { QStringLiteral("zoho_inventory"),
            { trackingSurface("salesorders", "Sales orders", "New orders + fulfillment progress.", true),
                trackingSurface("items", "Items", "Stock level changes, low-stock alerts.", false),
                trackingSurface("contacts", "Contacts", "Customer + vendor profile changes.", false) } },
        { QStringLiteral("razorpay"),
            { trackingSurface("payments", "Payments", "Successful payments collected.", true),
                trackingSurface("refunds", "Refunds", "Refunds processed.", true) } },
        { QStringLiteral("microsoft_outlook"), {} },
        { QStringLiteral("microsoft_calendar"), {} },
        { QStringLiteral("microsoft_onedrive"),
            { trackingSurface("recent_changes", "Recent changes", "Files added, edited or removed in your drive.", true),
                trackingSurface("shared_with_me", "Shared with you", "Files and folders others share with you.", true),
                trackingSurface("sharing_changes", "Sharing changes", "Who gained or lost access to your files.", false) } },
        { QStringLiteral("microsoft_sharepoint"),
            { trackingSurface("document_changes", "Document changes", "Documents added or edited in followed sites.", true),
                trackingSurface("list_changes", "List changes", "New and updated items in followed lists.", false) } },
        { QStringLiteral("microsoft_teams"),
            { trackingSurface("mentions", "Mentions", "Messages that mention you in chats and channels.", true),
                trackingSurface("channel_messages", "Channel messages", "New posts in the channels you follow.", false) } },
    };
    return table;
}

const QList<TrackingSurface>* trackingSurfaceList(const std::optional<QString>& productKey, const QString& providerKey)
{
    const TrackingSurfaceTable& table = trackingSurfaceTable();
    if (productKey && !productKey->isEmpty()) {
        const auto found = table.constFind(*productKey);
        if (found != table.constEnd())
            return &found.value();
    }
    const auto found = table.constFind(providerKey);
    return found == table.constEnd() ? nullptr : &found.value();
}

} // namespace

QList<TrackingSurface> trackingSurfacesFor(const std::optional<QString>& productKey, const QString& providerKey)
{
    const QList<TrackingSurface>* list = trackingSurfaceList(productKey, providerKey);
    return list ? *list : QList<TrackingSurface>();
}

bool hasFirstTimeSetup(const std::optional<QString>& productKey, const QString& providerKey)
{
    return trackingSurfaceList(productKey, providerKey) != nullptr;
}

std::optional<QString> demoCameraStreamFor(const QString& cameraId)
{
    static const QHash<QString, QString> streams {
        { QStringLiteral("CAM_01"), QStringLiteral("demo1") },
        { QStringLiteral("CAM_02"), QStringLiteral("demo2") },
        { QStringLiteral("CAM_03"), QStringLiteral("demo3") },
        { QStringLiteral("CAM_04"), QStringLiteral("demo4") },
    };
    const auto found = streams.constFind(cameraId);
    if (found == streams.constEnd())
        return std::nullopt;
    return QString::fromLatin1(kDemoMediaOrigin) + QStringLiteral("/demo_feed/") + found.value();
}
