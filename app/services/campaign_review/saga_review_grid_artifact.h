// The artifact panel's live review of one broadcast campaign (a "saga"): it loads the review, keeps it
// fresh while the panel is shown, holds the operator's selection of posts and carries out every review
// operation. Kind "saga-review-grid", fingerprint "live:saga-review:<saga id>". `proposalId` is the
// assistant's pending question that opened it (may be empty); the view answers it after "Send the rest" or
// "Hold the rest".
//
// Loading: the constructor starts a visible load at once (`isLoading()` true, no response). `refresh`
// never fails: a success stores the response, ends loading and clears the error; a failure is logged
// ("[SagaReviewGridArtifact] refresh failed for <id>: <error>") and, for a visible load, ends loading with
// "Couldn't load this review. Pull to try again."; a quiet refresh that fails changes nothing. Every refresh
// raises a generation: an answer is used only when no later refresh has started meanwhile, so a slow older
// answer never overwrites a newer one (a current answer that fails while a visible load is still shown ends
// that load). After every successful refresh the selection keeps only posts that are still ready, in order.
//
// Polling: `onVisibilityChanged(true)` starts a quiet refresh every 8 s on the clock (the first one 8 s
// later), `false` stops it; a refresh that sees a final campaign status ("COMPLETED", "ABANDONED") stops it
// too. `dispose` stops it and silences the object: work already under way still finishes, and its changes
// reach no listener.
//
// Operations report true on success and false on failure (logged with their tag), never throw, and after
// a success wait for one quiet refresh. Ready posts (models/saga_review.h) are the only ones that can be
// selected. Everything runs on the UI thread; overlapping calls are not refused.
//
// Seams: the clock (tests pass a FakeClock) and the data source (default HttpSagaReviewDataSource).
// Tests: tests/campaign_review/saga_review_artifact_test.cpp.
#pragma once

#include "models/saga_review.h"
#include "services/artifact_panel/artifact_model.h"
#include "services/campaign_review/saga_review_api.h"
#include "toolkit/clock.h"

#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <memory>
#include <optional>

class SagaReviewGridArtifact : public Artifact {
    Q_OBJECT
public:
    static constexpr qint64 kPollIntervalMs = 8000;
    static constexpr const char* kKind = "saga-review-grid";
    static constexpr const char* kLoadFailedText = "Couldn't load this review. Pull to try again.";

    SagaReviewGridArtifact(QString proposalId, QString sagaId, Clock* clock = nullptr,
                           std::shared_ptr<SagaReviewDataSource> source = nullptr, QObject* parent = nullptr);
    ~SagaReviewGridArtifact() override;

    QString kind() const override { return QLatin1String(kKind); }
    QString fingerprint() const override { return QStringLiteral("live:saga-review:") + sagaId_; }
    void onVisibilityChanged(bool visible) override;
    void dispose() override;

    const QString& proposalId() const { return proposalId_; }
    const QString& sagaId() const { return sagaId_; }
    const std::optional<SagaReviewResponse>& response() const { return response_; }
    bool isLoading() const { return loading_; }
    const std::optional<QString>& error() const { return error_; }
    bool isPolling() const { return pollTimer_.isActive(); }
    bool isDisposed() const { return disposed_; }
    int refreshGeneration() const { return generation_; }

    // --- selection (ready posts only)
    bool isSelected(const QString& postId) const { return selected_.contains(postId); }
    // A copy: later changes do not show in it.
    QStringList selectedPostIds() const { return selected_; }
    void toggleSelected(const QString& postId);
    void selectAllUnflagged();
    void clearSelection();

    // --- server operations
    QCoro::Task<> refresh(bool silent = false);
    // `scope` "selected" (with `postIds`), "all-unflagged" (with `canaryCount`) or "remainder".
    QCoro::Task<bool> release(QString scope, std::optional<int> canaryCount = std::nullopt,
                              std::optional<QStringList> postIds = std::nullopt);
    QCoro::Task<bool> cancelRemaining();
    QCoro::Task<bool> skipRow(QString postId);
    QCoro::Task<bool> editRowVariables(QString postId, SagaReviewFields variables);
    QCoro::Task<bool> regenerateSelected(QString guidance);

private:
    void notify();
    QList<SagaReviewRow> allRows() const;
    const SagaReviewRow* findRow(const QString& postId) const;

    QString proposalId_;
    QString sagaId_;
    Clock* clock_;
    SagaReviewApi api_;
    ClockTimer pollTimer_;
    std::optional<SagaReviewResponse> response_;
    bool loading_ = true;
    std::optional<QString> error_;
    QStringList selected_;
    bool disposed_ = false;
    int generation_ = 0;
};
