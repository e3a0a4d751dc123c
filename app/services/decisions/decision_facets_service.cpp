#include "services/decisions/decision_facets_service.h"

#include "services/http/api_http_client.h"
#include "services/http/http_failure.h"
#include "services/service_state_error.h"

QCoro::Task<NodeFacets> DecisionFacetsService::fetch(std::optional<QString> status)
{
    return fetch(ApiHttpClient::http(), std::move(status));
}

QCoro::Task<NodeFacets> DecisionFacetsService::fetch(HttpClient& http, std::optional<QString> status)
{
    HttpRequestOptions options;
    if (status)
        options.query.append({QStringLiteral("status"), *status});
    const HttpResponse answer = co_await http.get(ApiHttpClient::url(QStringLiteral("/decisions/facets")), options);
    HttpFailure::throwIfFailed(answer);
    const QJsonValue body = answer.data();
    const QJsonValue data = body.isObject() ? body.toObject().value(QLatin1StringView("data")) : QJsonValue();
    if (!data.isObject())
        throw ServiceStateError(QStringLiteral("decisions/facets returned no data"));
    co_return NodeFacets::fromBody(data.toObject());
}
