#include "services/media/deck_looks_service.h"

#include "models/proposals/presentation_proposal_spec_v1.h"
#include "services/http/api_http_client.h"
#include "toolkit/log_categories.h"
#include "utils/exception_text.h"
#include "utils/url_helpers.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonObject>

namespace {

DeckLooksService::Thumbnails deckLooksFailed(const QString& error)
{
    qCDebug(lcService).noquote() << QStringLiteral("[DeckLooksService] refresh failed: ") + error;
    return {};
}

} // namespace

QCoro::Task<DeckLooksService::Thumbnails> DeckLooksService::refreshTiles(DeckLooksRefresh refresh)
{
    if (!deck_ids::isPlainId(refresh.kitId))
        co_return deckLooksFailed(QStringLiteral("not a kit id"));
    HttpRequestOptions options;
    options.extras.suppressErrorToast = true;
    options.query.append({QStringLiteral("looks"), refresh.looks});
    if (!refresh.words.isEmpty())
        options.query.append({QStringLiteral("words"), refresh.words});
    const QString path = QStringLiteral("/brand-kits/") + url::pathSegment(refresh.kitId) + QStringLiteral("/deck-looks");
    HttpResponse response;
    try {
        response = co_await ApiHttpClient::http().get(ApiHttpClient::url(path), options);
    } catch (...) {
        co_return deckLooksFailed(exceptionText(std::current_exception()));
    }
    if (!response.isSuccess())
        co_return deckLooksFailed(response.failureText());
    const QJsonValue data = response.object().value(QStringLiteral("data"));
    const QJsonValue looks = data.toObject().value(QStringLiteral("looks"));
    if (!data.isObject() || !looks.isArray())
        co_return Thumbnails {};
    Thumbnails thumbnails;
    for (const QJsonValue& item : looks.toArray()) {
        const QJsonValue id = item.toObject().value(QStringLiteral("id"));
        if (!item.isObject() || !id.isString())
            continue;
        const QJsonValue url = item.toObject().value(QStringLiteral("thumbnailUrl"));
        thumbnails.insert(id.toString(), url.isString() && !url.toString().isEmpty() ? std::optional<QString>(url.toString()) : std::nullopt);
    }
    co_return thumbnails;
}
