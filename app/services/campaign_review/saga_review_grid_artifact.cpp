#include "services/campaign_review/saga_review_grid_artifact.h"

#include "toolkit/log_categories.h"

#include <QPointer>

namespace {

QString sagaArtifactErrorText(const ApiError& error)
{
    return error.kind == ApiErrorKind::Undecodable ? error.detail : error.describe();
}

void sagaArtifactLog(const QString& text)
{
    qCDebug(lcBroadcast).noquote() << QStringLiteral("[SagaReviewGridArtifact] ") + text;
}

} // namespace

SagaReviewGridArtifact::SagaReviewGridArtifact(QString proposalId, QString sagaId, Clock* clock,
                                               std::shared_ptr<SagaReviewDataSource> source, QObject* parent)
    : Artifact(parent)
    , proposalId_(std::move(proposalId))
    , sagaId_(std::move(sagaId))
    , clock_(clock ? clock : &Clock::system())
    , api_(std::move(source))
{
    refresh();
}

SagaReviewGridArtifact::~SagaReviewGridArtifact() = default;

void SagaReviewGridArtifact::notify()
{
    if (!disposed_)
        notifyListeners();
}

void SagaReviewGridArtifact::onVisibilityChanged(bool visible)
{
    if (disposed_)
        return;
    if (!visible) {
        pollTimer_.stop();
        return;
    }
    if (pollTimer_.isActive())
        return;
    QPointer<SagaReviewGridArtifact> self(this);
    pollTimer_ = clock_->periodic(kPollIntervalMs, this, [self] {
        if (self)
            self->refresh(true);
    });
}

void SagaReviewGridArtifact::dispose()
{
    pollTimer_.stop();
    disposed_ = true;
}

QList<SagaReviewRow> SagaReviewGridArtifact::allRows() const
{
    return response_ ? response_->allRows() : QList<SagaReviewRow>();
}

const SagaReviewRow* SagaReviewGridArtifact::findRow(const QString& postId) const
{
    if (!response_)
        return nullptr;
    for (const SagaReviewSection& section : response_->sections)
        for (const SagaReviewRow& row : section.rows)
            if (row.postId == postId)
                return &row;
    return nullptr;
}

void SagaReviewGridArtifact::toggleSelected(const QString& postId)
{
    const SagaReviewRow* row = findRow(postId);
    if (!row || !row->isReady())
        return;
    if (!selected_.removeOne(postId))
        selected_.append(postId);
    notify();
}

void SagaReviewGridArtifact::selectAllUnflagged()
{
    selected_.clear();
    for (const SagaReviewRow& row : allRows())
        if (row.isReady() && !selected_.contains(row.postId))
            selected_.append(row.postId);
    notify();
}

void SagaReviewGridArtifact::clearSelection()
{
    if (selected_.isEmpty())
        return;
    selected_.clear();
    notify();
}

QCoro::Task<> SagaReviewGridArtifact::refresh(bool silent)
{
    const int generation = ++generation_;
    const QString sagaId = sagaId_;
    if (!silent) {
        loading_ = true;
        error_.reset();
        notify();
    }
    QPointer<SagaReviewGridArtifact> self(this);
    const std::shared_ptr<SagaReviewDataSource> source = api_.source();
    const ApiResult<SagaReviewResponse> answer = co_await source->fetchReview(sagaId, SagaReviewApi::kPageLimit, 0);
    if (!self)
        co_return;
    if (generation != generation_) {
        sagaArtifactLog(QStringLiteral("dropped an older review answer for ") + sagaId);
        co_return;
    }
    if (!answer) {
        sagaArtifactLog(QStringLiteral("refresh failed for ") + sagaId + QStringLiteral(": ") + sagaArtifactErrorText(answer.error()));
        if (!silent || loading_) {
            loading_ = false;
            error_ = QString::fromLatin1(kLoadFailedText);
            notify();
        }
        co_return;
    }
    response_ = answer.value();
    loading_ = false;
    error_.reset();
    QStringList kept;
    for (const QString& postId : std::as_const(selected_))
        if (const SagaReviewRow* row = findRow(postId); row && row->isReady())
            kept.append(postId);
    selected_ = kept;
    if (response_->saga.isFinal())
        pollTimer_.stop();
    notify();
}

QCoro::Task<bool> SagaReviewGridArtifact::release(QString scope, std::optional<int> canaryCount, std::optional<QStringList> postIds)
{
    QPointer<SagaReviewGridArtifact> self(this);
    const std::shared_ptr<SagaReviewDataSource> source = api_.source();
    const ApiResult<ApiDone> answer = co_await source->release(sagaId_, std::move(scope), std::move(postIds), canaryCount);
    if (!answer) {
        sagaArtifactLog(QStringLiteral("release failed: ") + sagaArtifactErrorText(answer.error()));
        co_return false;
    }
    if (self) {
        self->clearSelection();
        co_await self->refresh(true);
    }
    co_return true;
}

QCoro::Task<bool> SagaReviewGridArtifact::cancelRemaining()
{
    QPointer<SagaReviewGridArtifact> self(this);
    const std::shared_ptr<SagaReviewDataSource> source = api_.source();
    const ApiResult<ApiDone> answer = co_await source->cancel(sagaId_);
    if (!answer) {
        sagaArtifactLog(QStringLiteral("cancel failed: ") + sagaArtifactErrorText(answer.error()));
        co_return false;
    }
    if (self) {
        self->clearSelection();
        co_await self->refresh(true);
    }
    co_return true;
}

QCoro::Task<bool> SagaReviewGridArtifact::skipRow(QString postId)
{
    QPointer<SagaReviewGridArtifact> self(this);
    const std::shared_ptr<SagaReviewDataSource> source = api_.source();
    const ApiResult<ApiDone> answer = co_await source->patchPost(sagaId_, postId, std::nullopt, true);
    if (!answer) {
        sagaArtifactLog(QStringLiteral("skipRow failed: ") + sagaArtifactErrorText(answer.error()));
        co_return false;
    }
    if (self) {
        self->selected_.removeOne(postId);
        co_await self->refresh(true);
    }
    co_return true;
}

QCoro::Task<bool> SagaReviewGridArtifact::editRowVariables(QString postId, SagaReviewFields variables)
{
    QPointer<SagaReviewGridArtifact> self(this);
    const std::shared_ptr<SagaReviewDataSource> source = api_.source();
    const ApiResult<ApiDone> answer = co_await source->patchPost(sagaId_, std::move(postId), std::move(variables), std::nullopt);
    if (!answer) {
        sagaArtifactLog(QStringLiteral("editRowVariables failed: ") + sagaArtifactErrorText(answer.error()));
        co_return false;
    }
    if (self)
        co_await self->refresh(true);
    co_return true;
}

QCoro::Task<bool> SagaReviewGridArtifact::regenerateSelected(QString guidance)
{
    const QString trimmed = guidance.trimmed();
    if (selected_.isEmpty() || trimmed.isEmpty())
        co_return false;
    QPointer<SagaReviewGridArtifact> self(this);
    const std::shared_ptr<SagaReviewDataSource> source = api_.source();
    const ApiResult<ApiDone> answer = co_await source->regenerate(sagaId_, selected_, trimmed);
    if (!answer) {
        sagaArtifactLog(QStringLiteral("regenerate failed: ") + sagaArtifactErrorText(answer.error()));
        co_return false;
    }
    if (self)
        co_await self->refresh(true);
    co_return true;
}
