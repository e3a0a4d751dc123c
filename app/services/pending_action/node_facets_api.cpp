#include "services/pending_action/node_facets_api.h"

#include "services/http/api_http_client.h"
#include "toolkit/log_categories.h"

namespace NodeFacetsApi {

QCoro::Task<std::optional<NodeFacets>> read()
{
    HttpRequestOptions options;
    options.extras.suppressErrorToast = true; // the counts are an aid; the queue works without them
    const HttpResponse answer = co_await ApiHttpClient::http().get(ApiHttpClient::url(QStringLiteral("/decisions/facets")), options);
    if (!answer.isSuccess()) {
        qCWarning(lcService).noquote() << QStringLiteral("[NODE_FACETS] Read failed: ") + answer.failureText();
        co_return std::nullopt;
    }
    const QJsonValue data = answer.object().value(QLatin1StringView("data"));
    if (!data.isObject())
        co_return std::nullopt;
    co_return NodeFacets::fromBody(data.toObject());
}

} // namespace NodeFacetsApi
