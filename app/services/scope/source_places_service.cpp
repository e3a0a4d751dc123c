#include "services/scope/source_places_service.h"

#include "models/model_field_rules.h"
#include "services/http/api_http_client.h"
#include "services/http/http_failure.h"
#include "services/service_state_error.h"
#include "utils/json_writer.h"

#include <QJsonArray>
#include <QJsonValue>

#include <cmath>
#include <limits>

namespace {

UnassignedSources sourcePlacesRead(const QJsonObject& object)
{
    UnassignedSources sources;
    const QJsonValue total = object.value(QLatin1StringView("total"));
    if (total.isDouble()) {
        const double whole = std::trunc(total.toDouble());
        if (std::isfinite(whole) && std::abs(whole) <= std::numeric_limits<int>::max())
            sources.total = static_cast<int>(whole);
    }
    for (const QJsonObject& entry : ModelFieldRules::objectList(object, QLatin1StringView("places"))) {
        OperatorPlace place = OperatorPlace::fromJson(entry);
        if (place.isUsable())
            sources.places.append(std::move(place));
    }
    for (const QJsonObject& entry : ModelFieldRules::objectList(object, QLatin1StringView("items"))) {
        UnassignedSource row = UnassignedSource::fromJson(entry);
        if (!row.streamId.isEmpty())
            sources.items.append(std::move(row));
    }
    return sources;
}

} // namespace

std::optional<UnassignedSources> UnassignedSources::fromJson(const QJsonObject& object, QString* error)
{
    return modelFieldsRead([&object] { return sourcePlacesRead(object); }, error);
}

SourcePlacesService::SourcePlacesService()
    : http_(&ApiHttpClient::http())
{
}

SourcePlacesService::SourcePlacesService(HttpClient& http)
    : http_(&http)
{
}

QCoro::Task<UnassignedSources> SourcePlacesService::fetchUnassigned()
{
    HttpClient& http = *http_;
    HttpRequestOptions options;
    options.query.append({QStringLiteral("limit"), QStringLiteral("200")});
    const HttpResponse answer = co_await http.get(ApiHttpClient::url(QStringLiteral("/orlo/source-places/unassigned")), options);
    HttpFailure::throwIfFailed(answer);
    const QJsonValue body = answer.data();
    const QJsonValue data = body.isObject() ? body.toObject().value(QLatin1StringView("data")) : QJsonValue();
    UnassignedSources sources;
    if (data.isObject()) {
        QString error;
        std::optional<UnassignedSources> read = UnassignedSources::fromJson(data.toObject(), &error);
        if (!read)
            throw ServiceStateError(QStringLiteral("unexpected response: ") + error);
        sources = std::move(*read);
    }
    co_return sources;
}

QCoro::Task<> SourcePlacesService::assign(QStringList streamIds, std::optional<QString> placeId)
{
    HttpClient& http = *http_;
    OrderedJsonObject body;
    body.insert(QStringLiteral("streamIds"), streamIds);
    body.insert(QStringLiteral("placeId"), placeId ? OrderedJsonValue(*placeId) : OrderedJsonValue());
    const HttpResponse answer = co_await http.put(ApiHttpClient::url(QStringLiteral("/orlo/source-places")), body);
    HttpFailure::throwIfFailed(answer);
}
