#include "services/campaign_review/saga_review_api.h"

#include "services/http/api_http_client.h"
#include "services/http/http_client.h"
#include "utils/json_writer.h"
#include "utils/url_helpers.h"

#include <QJsonDocument>

namespace {

HttpRequestOptions sagaReviewQuiet()
{
    HttpRequestOptions options;
    options.extras.suppressErrorToast = true;
    return options;
}

ApiResult<ApiDone> sagaReviewDone(const HttpResponse& answer)
{
    if (!answer.isSuccess())
        return ApiError::fromFailedResponse(answer);
    return ApiDone {};
}

ApiResult<SagaReviewResponse> sagaReviewRead(const HttpResponse& answer, const QString& sagaId)
{
    if (!answer.isSuccess())
        return ApiError::fromFailedResponse(answer);
    const QString malformed = QLatin1String(HttpSagaReviewDataSource::kMalformedPrefix) + sagaId;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(answer.body, &parseError);
    const QJsonObject body = document.object();
    const QJsonValue data = body.value(QStringLiteral("data"));
    if (parseError.error != QJsonParseError::NoError || !document.isObject()
        || body.value(QStringLiteral("status")).toString() != QLatin1String("success") || !data.isObject())
        return ApiError::undecodable(answer.status, malformed + QStringLiteral(": ") + QString::fromUtf8(answer.body));
    const JsonKeyOrders orders = jsonKeyOrders(answer.body);
    QString typeError;
    auto response = SagaReviewResponse::fromJson(data.toObject(), &typeError, SagaReviewReadPlace { &orders, QStringLiteral("/data") });
    if (!typeError.isEmpty())
        return ApiError::undecodable(answer.status, typeError);
    if (!response)
        return ApiError::undecodable(answer.status, malformed);
    return std::move(*response);
}

} // namespace

QString HttpSagaReviewDataSource::path(const QString& sagaId, const QString& tail)
{
    return QStringLiteral("/broadcast/saga/") + url::pathSegment(sagaId) + QLatin1Char('/') + tail;
}

QCoro::Task<ApiResult<SagaReviewResponse>> HttpSagaReviewDataSource::fetchReview(QString sagaId, int limit, int offset)
{
    const QString address = url::appendQuery(ApiHttpClient::url(path(sagaId, QStringLiteral("review"))),
                                             { { QStringLiteral("offset"), QString::number(offset) },
                                               { QStringLiteral("limit"), QString::number(limit) } });
    const HttpResponse answer = co_await ApiHttpClient::http().get(address, sagaReviewQuiet());
    co_return sagaReviewRead(answer, sagaId);
}

QCoro::Task<ApiResult<ApiDone>> HttpSagaReviewDataSource::release(QString sagaId, QString scope, std::optional<QStringList> postIds,
                                                                  std::optional<int> canaryCount)
{
    OrderedJsonObject body;
    body.insert(QStringLiteral("scope"), scope);
    if (postIds && !postIds->isEmpty())
        body.insert(QStringLiteral("postIds"), *postIds);
    body.insertIf(QStringLiteral("canaryCount"), canaryCount);
    const HttpResponse answer =
        co_await ApiHttpClient::http().post(ApiHttpClient::url(path(sagaId, QStringLiteral("release"))), body, sagaReviewQuiet());
    co_return sagaReviewDone(answer);
}

QCoro::Task<ApiResult<ApiDone>> HttpSagaReviewDataSource::patchPost(QString sagaId, QString postId,
                                                                    std::optional<SagaReviewFields> variables, std::optional<bool> skip)
{
    OrderedJsonObject body;
    if (variables) {
        OrderedJsonObject fields;
        for (const auto& [name, value] : *variables)
            fields.insert(name, value);
        body.insert(QStringLiteral("fields"), fields);
    }
    body.insertIf(QStringLiteral("skip"), skip);
    const QString address = ApiHttpClient::url(path(sagaId, QStringLiteral("posts/") + url::pathSegment(postId)));
    const HttpResponse answer = co_await ApiHttpClient::http().patch(address, body, sagaReviewQuiet());
    co_return sagaReviewDone(answer);
}

QCoro::Task<ApiResult<ApiDone>> HttpSagaReviewDataSource::cancel(QString sagaId)
{
    const HttpResponse answer =
        co_await ApiHttpClient::http().post(ApiHttpClient::url(path(sagaId, QStringLiteral("cancel"))), HttpBody {}, sagaReviewQuiet());
    co_return sagaReviewDone(answer);
}

QCoro::Task<ApiResult<ApiDone>> HttpSagaReviewDataSource::regenerate(QString sagaId, QStringList postIds, QString guidance)
{
    OrderedJsonObject body;
    body.insert(QStringLiteral("postIds"), postIds);
    body.insert(QStringLiteral("guidance"), guidance);
    const HttpResponse answer =
        co_await ApiHttpClient::http().post(ApiHttpClient::url(path(sagaId, QStringLiteral("regenerate"))), body, sagaReviewQuiet());
    co_return sagaReviewDone(answer);
}

SagaReviewApi::SagaReviewApi(std::shared_ptr<SagaReviewDataSource> source)
    : source_(source ? std::move(source) : std::make_shared<HttpSagaReviewDataSource>())
{
}

QCoro::Task<ApiResult<SagaReviewResponse>> SagaReviewApi::fetchReview(QString sagaId)
{
    return source_->fetchReview(std::move(sagaId), kPageLimit, 0);
}

QCoro::Task<ApiResult<ApiDone>> SagaReviewApi::patchPost(QString sagaId, QString postId, std::optional<SagaReviewFields> variables,
                                                         std::optional<bool> skip)
{
    return source_->patchPost(std::move(sagaId), std::move(postId), std::move(variables), skip);
}
