// The review client and artifact against the stand-in service: loading and its failures, the selection's
// ready rule, polling on the fake clock only while shown and until the campaign is final, older answers
// losing to newer ones, the bodies of the operations, and the panel controller opening a review.
#include "api_session_fixture.h"
#include "event_helpers.h"
#include "log_capture.h"
#include "seed_campaign_review.h"
#include "test_registry.h"

#include "services/artifact_panel/artifact_panel_controller.h"
#include "services/campaign_review/saga_review_grid_artifact.h"

#include <QJsonArray>
#include <QPointer>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

const QString kReviewPath = QStringLiteral("/broadcast/saga/s1/review");

QJsonObject artifactRow(const QString& postId, const QString& status = QStringLiteral("PENDING"), bool flagged = false)
{
    QJsonObject row { { "postId", postId }, { "status", status }, { "target", QJsonObject { { "name", postId } } },
                      { "variables", QJsonObject { { "first_name", postId } } } };
    if (flagged)
        row.insert("flags", QJsonArray { QJsonObject { { "code", "c" }, { "message", "Needs a fix" } } });
    return row;
}

QJsonObject artifactCampaign(const QJsonArray& rows, const QString& status = QStringLiteral("AWAITING_REVIEW"))
{
    return { { "saga", QJsonObject { { "id", "s1" }, { "status", status }, { "totalPosts", rows.size() } } },
             { "sections", QJsonArray { QJsonObject { { "channel", "email" }, { "mode", "dm" }, { "rows", rows } } } } };
}

QStringList artifactLogs(const LogCapture& log)
{
    QStringList shown;
    for (const QString& text : log.texts())
        if (text.startsWith(QLatin1String("[SagaReviewGridArtifact]")))
            shown << text;
    return shown;
}

} // namespace

class SagaReviewArtifactTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<ApiSessionFixture> fx_;

    int reviewReads() const { return int(fx_->service.requestsTo("GET", kReviewPath).size()); }

    std::unique_ptr<SagaReviewGridArtifact> loaded(const QString& proposalId = QStringLiteral("i1"))
    {
        auto artifact = std::make_unique<SagaReviewGridArtifact>(proposalId, QStringLiteral("s1"), &fx_->clock);
        if (!QTest::qWaitFor([&] { return !artifact->isLoading(); }, 5000))
            return nullptr;
        return artifact;
    }

private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>();
        fx_->storeTokens("access", "refresh", 3600 * 1000);
        campaignReviewSeedClear();
        seedCampaignReviewRoutes(fx_->service);
        campaignReviewSeedPut("s1", artifactCampaign({ artifactRow("p1"), artifactRow("p2", "PENDING", true), artifactRow("p3", "EXECUTING"),
                                                       artifactRow("p4") }));
    }
    void cleanup()
    {
        ArtifactPanelController::setSagaReviewBuilder({});
        fx_.reset();
        campaignReviewSeedClear();
    }

    void aFailedFirstLoadRecovers()
    {
        LogCapture log(QStringLiteral("quenby.broadcast"));
        campaignReviewSeedFailNext("s1");
        auto artifact = loaded();
        QVERIFY(artifact);
        QVERIFY(!artifact->response());
        QCOMPARE(artifact->error(), std::optional<QString>(QStringLiteral("Couldn't load this review. Pull to try again.")));
        QCOMPARE(artifactLogs(log).size(), 1);
        QVERIFY(artifactLogs(log).first().startsWith(QLatin1String("[SagaReviewGridArtifact] refresh failed for s1: HTTP 500")));
        QCOMPARE(artifact->kind(), QStringLiteral("saga-review-grid"));
        QCOMPARE(artifact->fingerprint(), QStringLiteral("live:saga-review:s1"));
        // The client shows no toast of its own.
        QVERIFY(fx_->sink.notices.isEmpty());

        fx_->run(artifact->refresh());
        QVERIFY(artifact->response());
        QVERIFY(!artifact->error());
        QCOMPARE(artifact->response()->allRows().size(), 4);
        QCOMPARE(fx_->service.lastRequest("GET", kReviewPath)->rawQuery, QByteArray("offset=0&limit=100"));
    }

    void malformedAnswersFailTheLoad_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("logged");
        QTest::newRow("saga without id") << QByteArray(R"({"status":"success","data":{"saga":{"status":"OPEN"}}})")
                                         << "refresh failed for s1: Malformed saga review response for s1";
        QTest::newRow("not a success") << QByteArray(R"({"status":"error","data":{}})")
                                       << R"(refresh failed for s1: Malformed saga review response for s1: {"status":"error","data":{}})";
        QTest::newRow("a type error") << QByteArray(R"({"status":"success","data":{"saga":{"id":"s1","status":"OPEN","totalPosts":"12"}}})")
                                      << "refresh failed for s1: type error: /saga/totalPosts: expected number, got text";
    }
    void malformedAnswersFailTheLoad()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, logged);
        fx_->service.route("GET", "/broadcast/saga/:id/review", [body](const StandInRequest&, StandInReply& reply) {
            reply.send(200, body, "application/json");
        });
        LogCapture log(QStringLiteral("quenby.broadcast"));
        auto artifact = loaded();
        QVERIFY(artifact);
        QVERIFY(!artifact->response());
        QCOMPARE(artifact->error(), std::optional<QString>(QString::fromLatin1(SagaReviewGridArtifact::kLoadFailedText)));
        QCOMPARE(artifactLogs(log), QStringList { QStringLiteral("[SagaReviewGridArtifact] ") + logged });
    }

    void onlyReadyPostsAreSelected()
    {
        auto artifact = loaded();
        QVERIFY(artifact);
        QSignalSpy changed(artifact.get(), &ChangeNotifier::changed);
        for (const QString& postId : { "p2", "p3", "nobody" })
            artifact->toggleSelected(postId);
        QCOMPARE(changed.count(), 0);
        QVERIFY(artifact->selectedPostIds().isEmpty());

        artifact->toggleSelected("p4");
        const QStringList before = artifact->selectedPostIds();
        artifact->toggleSelected("p1");
        QCOMPARE(before, QStringList { "p4" });
        QCOMPARE(artifact->selectedPostIds(), (QStringList { "p4", "p1" }));
        artifact->toggleSelected("p4");
        QCOMPARE(artifact->selectedPostIds(), QStringList { "p1" });
        artifact->selectAllUnflagged();
        QCOMPARE(artifact->selectedPostIds(), (QStringList { "p1", "p4" }));

        // A selected post that starts going out or gains a flag leaves the selection at the next refresh.
        campaignReviewSeedPut("s1", artifactCampaign({ artifactRow("p1", "EXECUTING"), artifactRow("p2", "PENDING", true),
                                                       artifactRow("p3", "EXECUTING"), artifactRow("p4", "PENDING", true), artifactRow("p5") }));
        fx_->run(artifact->refresh(true));
        QVERIFY(artifact->selectedPostIds().isEmpty());
        changed.clear();
        artifact->clearSelection();
        QCOMPARE(changed.count(), 0);
    }

    void pollingRunsOnlyWhileShownAndUntilFinal()
    {
        auto artifact = loaded();
        QVERIFY(artifact);
        QCOMPARE(reviewReads(), 1);
        fx_->clock.advance(20000);
        QVERIFY(testing_kit::drainEvents());
        QCOMPARE(reviewReads(), 1); // not shown yet: no polling

        artifact->onVisibilityChanged(true);
        QVERIFY(artifact->isPolling());
        fx_->clock.advance(SagaReviewGridArtifact::kPollIntervalMs - 1);
        QVERIFY(testing_kit::drainEvents());
        QCOMPARE(reviewReads(), 1);
        testing_kit::AnswerWatch firstPoll(kReviewPath);
        fx_->clock.advance(1);
        QVERIFY(firstPoll.wait(1));
        QCOMPARE(reviewReads(), 2);

        artifact->onVisibilityChanged(false);
        QVERIFY(!artifact->isPolling());
        fx_->clock.advance(30000);
        QVERIFY(testing_kit::drainEvents());
        QCOMPARE(reviewReads(), 2);

        artifact->onVisibilityChanged(true);
        campaignReviewSeedPut("s1", artifactCampaign({ artifactRow("p1", "COMPLETED") }, QStringLiteral("COMPLETED")));
        testing_kit::AnswerWatch answers(kReviewPath);
        fx_->clock.advance(SagaReviewGridArtifact::kPollIntervalMs);
        QVERIFY(answers.wait(1));
        QCOMPARE(artifact->response()->saga.status, QStringLiteral("COMPLETED"));
        QVERIFY(!artifact->isPolling());
        fx_->clock.advance(30000);
        QVERIFY(testing_kit::drainEvents());
        QCOMPARE(reviewReads(), 3);
    }

    void anOlderAnswerNeverWins()
    {
        auto artifact = loaded();
        QVERIFY(artifact);
        int reads = 0;
        fx_->service.route("GET", "/broadcast/saga/:id/review", [&reads](const StandInRequest&, StandInReply& reply) {
            const bool first = reads++ == 0;
            const QJsonObject campaign = artifactCampaign({ artifactRow(first ? QStringLiteral("old") : QStringLiteral("new")) });
            if (first)
                reply.sendLater(300, [campaign](StandInReply& late) { late.sendData(campaign); });
            else
                reply.sendData(campaign);
        });
        testing_kit::AnswerWatch answers(kReviewPath);
        artifact->refresh(true);
        QTRY_COMPARE(reviewReads(), 2); // the first load and the slow poll
        artifact->refresh(true);
        QVERIFY(answers.wait(2));
        QCOMPARE(artifact->response()->allRows().first().postId, QStringLiteral("new"));
    }

    void operationsSendWhatTheyShould()
    {
        auto artifact = loaded();
        QVERIFY(artifact);
        const auto lastBody = [this](const QByteArray& method, const QString& path) {
            const auto request = fx_->service.lastRequest(method, path);
            return request ? request->body : QByteArray("<none>");
        };
        // Redrafting needs a selection and some guidance.
        QVERIFY(!fx_->run(artifact->regenerateSelected(QStringLiteral("Shorter"))));
        artifact->selectAllUnflagged();
        const QStringList selected = artifact->selectedPostIds();
        QVERIFY(!selected.isEmpty());
        QVERIFY(!fx_->run(artifact->regenerateSelected(QStringLiteral("   "))));
        QCOMPARE(fx_->service.requestsTo("POST", "/broadcast/saga/s1/regenerate").size(), 0);
        QVERIFY(fx_->run(artifact->regenerateSelected(QStringLiteral("  Shorter, please "))));
        QCOMPARE(lastBody("POST", "/broadcast/saga/s1/regenerate"),
                 QByteArray("{\"postIds\":[\"") + selected.join(QStringLiteral("\",\"")).toUtf8() + "\"],\"guidance\":\"Shorter, please\"}");

        const QString ready = artifact->selectedPostIds().value(0);
        QVERIFY(!ready.isEmpty());
        QVERIFY(fx_->run(artifact->editRowVariables(ready, { { "first_name", "Bo" }, { "count", "3" } })));
        QCOMPARE(lastBody("PATCH", "/broadcast/saga/s1/posts/" + ready), QByteArray(R"({"fields":{"first_name":"Bo","count":"3"}})"));
        QCOMPARE(artifact->selectedPostIds().value(0), ready); // saving leaves the selection alone
        QVERIFY(fx_->run(artifact->skipRow(ready)));
        QCOMPARE(lastBody("PATCH", "/broadcast/saga/s1/posts/" + ready), QByteArray(R"({"skip":true})"));
        QVERIFY(!artifact->isSelected(ready));

        QVERIFY(fx_->run(artifact->release(QStringLiteral("selected"), std::nullopt, QStringList {})));
        QCOMPARE(lastBody("POST", "/broadcast/saga/s1/release"), QByteArray(R"({"scope":"selected"})"));
        QVERIFY(fx_->run(artifact->release(QStringLiteral("all-unflagged"), 5)));
        QCOMPARE(lastBody("POST", "/broadcast/saga/s1/release"), QByteArray(R"({"scope":"all-unflagged","canaryCount":5})"));
        QVERIFY(artifact->selectedPostIds().isEmpty());
        QVERIFY(fx_->run(artifact->cancelRemaining()));
        QCOMPARE(lastBody("POST", "/broadcast/saga/s1/cancel"), QByteArray());
        QCOMPARE(artifact->response()->saga.status, QStringLiteral("ABANDONED"));
    }

    void aFailedOperationKeepsTheSelection()
    {
        auto artifact = loaded();
        QVERIFY(artifact);
        fx_->service.route("POST", "/broadcast/saga/:id/release", [](const StandInRequest&, StandInReply& reply) {
            reply.sendError(500, QStringLiteral("Queue is down"));
        });
        artifact->toggleSelected("p1");
        LogCapture log(QStringLiteral("quenby.broadcast"));
        QVERIFY(!fx_->run(artifact->release(QStringLiteral("selected"), std::nullopt, artifact->selectedPostIds())));
        QCOMPARE(artifact->selectedPostIds(), QStringList { "p1" });
        QCOMPARE(artifactLogs(log), QStringList { "[SagaReviewGridArtifact] release failed: HTTP 500: Queue is down" });
        QVERIFY(fx_->sink.notices.isEmpty());
    }

    void thePanelOpensAReviewThatPollsWhileShown()
    {
        ArtifactPanelController controller;
        controller.setClock(&fx_->clock);
        ArtifactPanelController::setSagaReviewBuilder([&controller](const QString& ref, const QString& sagaId) -> std::shared_ptr<Artifact> {
            return std::make_shared<SagaReviewGridArtifact>(ref, sagaId, &controller.clock());
        });
        controller.openSagaReview(QStringLiteral("c1"), QStringLiteral("i1"), QStringLiteral("s1"), QStringLiteral("Spring sale"));
        QVERIFY(controller.current());
        auto review = std::dynamic_pointer_cast<SagaReviewGridArtifact>(controller.current()->artifact);
        QVERIFY(review);
        QCOMPARE(review->proposalId(), QStringLiteral("i1"));
        QCOMPARE(controller.current()->openedFromConversationId, std::optional<QString>(QStringLiteral("c1")));
        QVERIFY(review->isPolling());
        controller.setVisibility(false);
        QVERIFY(!review->isPolling());
        controller.setVisibility(true);
        QVERIFY(review->isPolling());

        QPointer<SagaReviewGridArtifact> watched(review.get());
        review.reset();
        controller.close();
        QVERIFY(testing_kit::drainEvents());
        fx_->clock.advance(ArtifactPanelController::kDeferredDisposeMs);
        QVERIFY(testing_kit::drainEvents());
        QVERIFY(!watched || (watched->isDisposed() && !watched->isPolling()));
    }
};

QUENBY_TEST(SagaReviewArtifactTest)
#include "saga_review_artifact_test.moc"
