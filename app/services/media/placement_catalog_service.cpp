#include "services/media/placement_catalog_service.h"

#include "services/http/api_http_client.h"
#include "toolkit/completer.h"
#include "toolkit/log_categories.h"
#include "utils/exception_text.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonObject>

struct PlacementCatalogService::Flight {
    Completer<QList<PlacementPreset>> done;
};

namespace {

QList<PlacementPreset> placementCatalogRead(const QJsonObject& body)
{
    QJsonValue list = body.value(QStringLiteral("placements"));
    if (!list.isArray())
        list = body.value(QStringLiteral("data")).toObject().value(QStringLiteral("placements"));
    QList<PlacementPreset> presets;
    for (const QJsonValue& item : list.toArray()) {
        const QJsonObject object = item.toObject();
        const QJsonValue key = object.value(QStringLiteral("key"));
        const QJsonValue label = object.value(QStringLiteral("label"));
        const QJsonValue aspect = object.value(QStringLiteral("creationAspect"));
        if (key.isString() && label.isString() && aspect.isString())
            presets.append(PlacementPreset {key.toString(), label.toString(), aspect.toString()});
    }
    return presets;
}

QCoro::Task<QList<PlacementPreset>> placementCatalogFetch()
{
    HttpRequestOptions options;
    options.extras.suppressErrorToast = true;
    HttpResponse response;
    try {
        response = co_await ApiHttpClient::http().get(ApiHttpClient::url(QStringLiteral("/media/placements")), options);
    } catch (...) {
        qCDebug(lcService).noquote() << QStringLiteral("[PlacementCatalogService] presets failed: ") + exceptionText(std::current_exception());
        co_return QList<PlacementPreset> {};
    }
    if (!response.isSuccess()) {
        qCDebug(lcService).noquote() << QStringLiteral("[PlacementCatalogService] presets failed: ") + response.failureText();
        co_return QList<PlacementPreset> {};
    }
    co_return placementCatalogRead(response.object());
}

} // namespace

PlacementCatalogService& PlacementCatalogService::instance()
{
    static PlacementCatalogService service;
    return service;
}

void PlacementCatalogService::reset()
{
    presets_.clear();
    flight_.reset();
}

QCoro::Task<QList<PlacementPreset>> PlacementCatalogService::creationPresets()
{
    if (!presets_.isEmpty())
        co_return presets_;
    if (flight_) {
        const std::shared_ptr<Flight> shared = flight_;
        const QList<PlacementPreset> answer = co_await shared->done.wait();
        co_return answer;
    }
    const auto flight = std::make_shared<Flight>();
    flight_ = flight;
    const QList<PlacementPreset> presets = co_await placementCatalogFetch();
    if (flight_ == flight) {
        flight_.reset();
        if (!presets.isEmpty())
            presets_ = presets;
    }
    flight->done.complete(presets);
    co_return presets;
}
