#include "services/dashboard/providers/widget_providers.h"

#include "services/dashboard/providers/provider_wording.h"

QString CashPositionWidgetProvider::logTag() const
{
    return QStringLiteral("[CashPositionWidgetProvider]");
}

ModuleCardFixed CashPositionWidgetProvider::fixed() const
{
    return { QStringLiteral("cash_position"), WidgetType::info, WidgetPriority::high,
        QStringLiteral("Cash Position"), 0xE204,
        std::nullopt, 0xFFD97548, true };
}

ModuleCardFace CashPositionWidgetProvider::face(const QJsonObject& payload) const
{
    return { providerWording::cashPosition(payload) };
}

QString CompetitorsWidgetProvider::logTag() const
{
    return QStringLiteral("[CompetitorsProvider]");
}

ModuleCardFixed CompetitorsWidgetProvider::fixed() const
{
    return { QStringLiteral("competitors_recent"), WidgetType::info, WidgetPriority::medium,
        QStringLiteral("Competitors"), 0xE1A4,
        QStringLiteral("assets/icons/contacts.svg"), 0xFF0078D4, true };
}

ModuleCardFace CompetitorsWidgetProvider::face(const QJsonObject& payload) const
{
    return { providerWording::competitors(payload) };
}

QString ConstituencyHeatMapWidgetProvider::logTag() const
{
    return QStringLiteral("[ConstituencyHeatMapProvider]");
}

ModuleCardFixed ConstituencyHeatMapWidgetProvider::fixed() const
{
    return { QStringLiteral("party_constituency_heat_map"), WidgetType::info, WidgetPriority::high,
        QStringLiteral("Constituency Heat Map"), 0xE0E8,
        QStringLiteral("assets/icons/region.svg"), 0xFFD97548, false };
}

ModuleCardFace ConstituencyHeatMapWidgetProvider::face(const QJsonObject& payload) const
{
    return { providerWording::constituencyHeatMap(payload) };
}

QString EngagementQueueWidgetProvider::logTag() const
{
    return QStringLiteral("[EngagementQueueProvider]");
}

ModuleCardFixed EngagementQueueWidgetProvider::fixed() const
{
    return { QStringLiteral("engagement_queue"), WidgetType::info, WidgetPriority::high,
        QStringLiteral("Public Comments"), 0xE117,
        std::nullopt, 0xFFD97548, true };
}

ModuleCardFace EngagementQueueWidgetProvider::face(const QJsonObject& payload) const
{
    return { providerWording::replyQueue(payload, providerWording::kCommentNouns) };
}

QString GoalsWidgetProvider::logTag() const
{
    return QStringLiteral("[GoalsProvider]");
}

ModuleCardFixed GoalsWidgetProvider::fixed() const
{
    return { QStringLiteral("goals_active"), WidgetType::info, WidgetPriority::medium,
        QStringLiteral("Goals"), 0xE0D1,
        QStringLiteral("assets/icons/target.svg"), 0xFFD97548, true };
}

ModuleCardFace GoalsWidgetProvider::face(const QJsonObject& payload) const
{
    return { providerWording::goals(payload) };
}

QString InboxQueueWidgetProvider::logTag() const
{
    return QStringLiteral("[InboxQueueProvider]");
}

ModuleCardFixed InboxQueueWidgetProvider::fixed() const
{
    return { QStringLiteral("inbox_queue"), WidgetType::info, WidgetPriority::high,
        QStringLiteral("Emails"), 0xE10F,
        std::nullopt, 0xFFD97548, true };
}

ModuleCardFace InboxQueueWidgetProvider::face(const QJsonObject& payload) const
{
    return { providerWording::inbox(payload) };
}

QString InvoicesWidgetProvider::logTag() const
{
    return QStringLiteral("[InvoicesWidgetProvider]");
}

ModuleCardFixed InvoicesWidgetProvider::fixed() const
{
    return { QStringLiteral("invoices"), WidgetType::info, WidgetPriority::high,
        QStringLiteral("Invoices"), 0xE3D3,
        std::nullopt, 0xFFD97548, true };
}

ModuleCardFace InvoicesWidgetProvider::face(const QJsonObject& payload) const
{
    return { providerWording::invoices(payload) };
}

QString MessagingQueueWidgetProvider::logTag() const
{
    return QStringLiteral("[MessagingQueueProvider]");
}

ModuleCardFixed MessagingQueueWidgetProvider::fixed() const
{
    return { QStringLiteral("messaging_queue"), WidgetType::info, WidgetPriority::high,
        QStringLiteral("Direct Messages"), 0xE40D,
        std::nullopt, 0xFFD97548, true };
}

ModuleCardFace MessagingQueueWidgetProvider::face(const QJsonObject& payload) const
{
    return { providerWording::replyQueue(payload, providerWording::kMessageNouns) };
}

QString ReviewsWidgetProvider::logTag() const
{
    return QStringLiteral("[ReviewsWidgetProvider]");
}

ModuleCardFixed ReviewsWidgetProvider::fixed() const
{
    return { QStringLiteral("reviews_queue"), WidgetType::info, WidgetPriority::high,
        QStringLiteral("Reviews"), 0xE176,
        std::nullopt, 0xFFD97548, true };
}

ModuleCardFace ReviewsWidgetProvider::face(const QJsonObject& payload) const
{
    return { providerWording::replyQueue(payload, providerWording::kReviewNouns) };
}

QString SpendingWidgetProvider::logTag() const
{
    return QStringLiteral("[SpendingWidgetProvider]");
}

ModuleCardFixed SpendingWidgetProvider::fixed() const
{
    return { QStringLiteral("spending"), WidgetType::info, WidgetPriority::high,
        QStringLiteral("Spending"), 0xE3D3,
        std::nullopt, 0xFFD97548, true };
}

ModuleCardFace SpendingWidgetProvider::face(const QJsonObject& payload) const
{
    return { providerWording::spending(payload) };
}

QString TodayBriefingWidgetProvider::logTag() const
{
    return QStringLiteral("[TodayBriefingProvider]");
}

ModuleCardFixed TodayBriefingWidgetProvider::fixed() const
{
    return { QStringLiteral("calendar"), WidgetType::info, WidgetPriority::medium,
        QStringLiteral("Meetings & Events"), 0xE063,
        QStringLiteral("assets/icons/calendar.svg"), 0xFFD97548, true };
}

ModuleCardFace TodayBriefingWidgetProvider::face(const QJsonObject& payload) const
{
    ModuleCardFace face { providerWording::todayBriefing(payload) };
    face.title = providerWording::todayBriefingTitle(payload);
    return face;
}

QString VendorHealthWidgetProvider::logTag() const
{
    return QStringLiteral("[VendorHealthWidgetProvider]");
}

ModuleCardFixed VendorHealthWidgetProvider::fixed() const
{
    return { QStringLiteral("vendor_health"), WidgetType::info, WidgetPriority::medium,
        QStringLiteral("Vendor Health"), 0xE37F,
        QStringLiteral("assets/icons/social-media.svg"), 0xFF201C16, true };
}

ModuleCardFace VendorHealthWidgetProvider::face(const QJsonObject& payload) const
{
    const providerWording::VendorHealth health = providerWording::vendorHealth(payload);
    ModuleCardFace face { health.subtitle };
    face.color = health.color;
    return face;
}
