#include "widgets/home_v2/tracking_health_section.h"

#include "toolkit/log_categories.h"
#include "toolkit/router.h"

#include <QLoggingCategory>
#include <QPointer>

namespace {

std::optional<QString> trackingHealthMeta(const HomeWidgetPreviewItem& item, const char* key)
{
    if (!item.meta || !item.meta->value(QLatin1String(key)).isString())
        return std::nullopt;
    return item.meta->value(QLatin1String(key)).toString();
}

} // namespace

TrackingHealthSection::TrackingHealthSection(HomeSectionParams params, QWidget* parent)
    : HomeRowSection(QStringLiteral("Tracking Health"), QStringLiteral("tracking-health-"), std::move(params), parent)
{
}

QCoro::Task<> TrackingHealthSection::onTap(HomeWidgetPreviewItem item)
{
    QPointer<TrackingHealthSection> self(this);
    const auto kind = trackingHealthMeta(item, "kind");
    const auto feedId = trackingHealthMeta(item, "feedId");
    const auto doorRoute = trackingHealthMeta(item, "pickDoorRoute");
    const HomeSectionSheets& sheets = HomeSectionSheets::hooks();

    if (kind == QStringLiteral("feed-unplaced") && feedId) {
        if (!sheets.feedPlacement) {
            qCWarning(lcUi) << "[TrackingHealthSection] no placement sheet is wired";
            co_return;
        }
        const bool placed = co_await sheets.feedPlacement(this, *feedId, item.title);
        if (self && placed)
            dealWith(item.id);
        co_return;
    }
    if (kind == QStringLiteral("never-lived") && doorRoute) {
        if (Router* router = Router::of(this))
            co_await router->push(*doorRoute);
        co_return;
    }
    if (!sheets.trackingHealth) {
        qCWarning(lcUi) << "[TrackingHealthSection] no check-in sheet is wired";
        co_return;
    }
    TrackingHealthRequest request;
    request.lastError = trackingHealthMeta(item, "lastError");
    request.severity = trackingHealthMeta(item, "severity").value_or(QStringLiteral("quiet"));
    request.streamId = item.id;
    request.subtitle = item.subtitle.value_or(QString());
    request.title = item.title;
    const std::optional<TrackingHealthDecision> decision = co_await sheets.trackingHealth(this, request);
    if (self && decision)
        dealWith(item.id);
}
