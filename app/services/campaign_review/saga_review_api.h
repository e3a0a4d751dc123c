// The client of a broadcast campaign's review endpoints, under "/broadcast/saga/<saga id>" on the general
// API host (ids are one path segment each). Every request is quiet: no global error toast; failures reach
// the review artifact and its view only.
//
// - fetchReview: GET ".../review?offset=<o>&limit=<l>"; the answer must be a success envelope whose "data"
//   object reads as a SagaReviewResponse (models/saga_review.h, variables in the server's key order). A data
//   object that does not read fails with "Malformed saga review response for <id>" (a type error inside the
//   records fails with its own text); any other answer with "Malformed saga review response for <id>: <body>".
// - release: POST ".../release" {"scope", "postIds" (only when given and not empty), "canaryCount" (only when
//   given)}; patchPost: PATCH ".../posts/<post id>" {"fields" (name to text, only when given), "skip" (only when
//   given)}; cancel: POST ".../cancel" without a body; regenerate: POST ".../regenerate" {"postIds", "guidance"}.
//   Their answers are not read; a transport failure or an error status fails them.
//
// `SagaReviewDataSource` is the interface (tests and the stand-in may give their own), `HttpSagaReviewDataSource`
// its one implementation; `SagaReviewApi` forwards fetchReview (always offset 0, limit 100) and patchPost to one.
//
// Tests: tests/campaign_review/ against the stand-in service.
#pragma once

#include "models/saga_review.h"
#include "services/http/api_result.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <memory>
#include <optional>
#include <utility>

using SagaReviewFields = QList<std::pair<QString, QString>>;

class SagaReviewDataSource {
public:
    virtual ~SagaReviewDataSource() = default;

    virtual QCoro::Task<ApiResult<SagaReviewResponse>> fetchReview(QString sagaId, int limit, int offset) = 0;
    virtual QCoro::Task<ApiResult<ApiDone>> release(QString sagaId, QString scope, std::optional<QStringList> postIds,
                                                    std::optional<int> canaryCount) = 0;
    virtual QCoro::Task<ApiResult<ApiDone>> patchPost(QString sagaId, QString postId, std::optional<SagaReviewFields> variables,
                                                      std::optional<bool> skip) = 0;
    virtual QCoro::Task<ApiResult<ApiDone>> cancel(QString sagaId) = 0;
    virtual QCoro::Task<ApiResult<ApiDone>> regenerate(QString sagaId, QStringList postIds, QString guidance) = 0;
};

class HttpSagaReviewDataSource final : public SagaReviewDataSource {
public:
    static constexpr const char* kMalformedPrefix = "Malformed saga review response for ";

    QCoro::Task<ApiResult<SagaReviewResponse>> fetchReview(QString sagaId, int limit, int offset) override;
    QCoro::Task<ApiResult<ApiDone>> release(QString sagaId, QString scope, std::optional<QStringList> postIds,
                                            std::optional<int> canaryCount) override;
    QCoro::Task<ApiResult<ApiDone>> patchPost(QString sagaId, QString postId, std::optional<SagaReviewFields> variables,
                                              std::optional<bool> skip) override;
    QCoro::Task<ApiResult<ApiDone>> cancel(QString sagaId) override;
    QCoro::Task<ApiResult<ApiDone>> regenerate(QString sagaId, QStringList postIds, QString guidance) override;

    // The path of `tail` ("review", "release", "posts/<id>"...) under the campaign, ids encoded.
    static QString path(const QString& sagaId, const QString& tail);
};

class SagaReviewApi {
public:
    static constexpr int kPageLimit = 100;

    explicit SagaReviewApi(std::shared_ptr<SagaReviewDataSource> source = nullptr);

    const std::shared_ptr<SagaReviewDataSource>& source() const { return source_; }
    QCoro::Task<ApiResult<SagaReviewResponse>> fetchReview(QString sagaId);
    QCoro::Task<ApiResult<ApiDone>> patchPost(QString sagaId, QString postId, std::optional<SagaReviewFields> variables = std::nullopt,
                                              std::optional<bool> skip = std::nullopt);

private:
    std::shared_ptr<SagaReviewDataSource> source_;
};
