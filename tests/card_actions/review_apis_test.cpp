#include "api_session_fixture.h"
#include "local_service_seeds.h"
#include "seed_card_actions.h"
#include "test_registry.h"

#include "services/dashboard/feed_placement_service.h"
#include "services/dashboard/memory_review_api.h"
#include "services/dashboard/tracking_health_api.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <memory>

// The small clients of the review sheets that open from home cards: memory captures kept or dropped,
// trackers paused or reported, and where a feed belongs.
class ReviewApisTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ApiSessionFixture> fx_;

    // Runs a call whose result has no empty state to its end.
    template <typename T>
    T settle(QCoro::Task<T> task)
    {
        auto wrapped = [](QCoro::Task<T> inner) -> QCoro::Task<std::optional<T>> { co_return co_await std::move(inner); };
        return *fx_->run(wrapped(std::move(task)));
    }

    static QList<QString> keysOf(const QList<FeedPlacementChoice>& choices)
    {
        QList<QString> keys;
        for (const FeedPlacementChoice& choice : choices)
            keys.append(choice.key);
        return keys;
    }

private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>(false);
        fx_->storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 3600 * 1000);
        seedCardActions(fx_->service, LocalHost::General);
    }
    void cleanup() { fx_.reset(); }

    void memoryApproveSendsTheEditedCapture_data()
    {
        QTest::addColumn<QString>("edited"); // "<none>": absent
        QTest::addColumn<QString>("body");
        QTest::newRow("absent") << "<none>" << "{}";
        QTest::newRow("blanks") << " \n\t " << "{}";
        QTest::newRow("words trimmed") << "  Prefers calls before noon  "
                                       << R"({"editedPayload": {"captures": [{"content": "Prefers calls before noon"}]}})";
    }
    void memoryApproveSendsTheEditedCapture()
    {
        QFETCH(QString, edited);
        QFETCH(QString, body);
        const MemoryReviewApi api;
        const auto result = settle(api.approve(QStringLiteral("card-act-m1"),
                                                 edited == QLatin1String("<none>") ? std::nullopt : std::optional<QString>(edited)));
        QVERIFY(result.ok());
        const auto sent = fx_->service.lastRequest("POST", QStringLiteral("/pending-actions/card-act-m1/approve"));
        QVERIFY(sent);
        QCOMPARE(sent->json().toObject(), QJsonDocument::fromJson(body.toUtf8()).object());
    }

    void requestsGoToOneSegmentAndFailuresComeBack()
    {
        const MemoryReviewApi memory;
        const TrackingHealthApi tracking;

        QVERIFY(settle(memory.reject(QStringLiteral("card-act-m2"))).ok());
        QVERIFY(fx_->service.lastRequest("POST", QStringLiteral("/pending-actions/card-act-m2/reject"))->body.isEmpty());

        QVERIFY(settle(tracking.pause(QStringLiteral("card-act-s/1"))).ok());
        const auto paused = fx_->service.lastRequest("PATCH", QStringLiteral("/orlo/input-streams/card-act-s/1"));
        QVERIFY(paused);
        QCOMPARE(paused->rawPath, QByteArray("/orlo/input-streams/card-act-s%2F1"));
        QCOMPARE(paused->json().toObject(), (QJsonObject { { "status", "PAUSED" } }));

        QVERIFY(settle(tracking.reportBroken(QStringLiteral("card-act-s2"))).ok());
        QVERIFY(fx_->service.lastRequest("POST", QStringLiteral("/orlo/input-streams/card-act-s2/report-broken")));

        // The server refuses: the caller gets the error, with its status.
        const auto refused = settle(memory.approve(QString::fromUtf16(seed_card_actions::kUnsupportedId)));
        QVERIFY(!refused.ok());
        QCOMPARE(refused.error().httpStatus, 501);

        // An empty id is never sent.
        const int before = fx_->service.requests().size();
        QVERIFY(!settle(tracking.pause(QString())).ok());
        QCOMPARE(fx_->service.requests().size(), before);
    }

    void feedQuestionReadsTheChoices()
    {
        const FeedPlacementService feeds;
        const FeedPlacementResult result = fx_->run(feeds.question(QString::fromUtf16(seed_card_actions::kFeedWithQuestion)));
        QVERIFY(result.ok);
        QVERIFY(result.question);
        QCOMPARE(result.question->text, QStringLiteral("Where does this feed belong?"));
        QCOMPARE(keysOf(result.question->choices), (QList<QString> { "sales", "support" }));
        QCOMPARE(result.question->moreChoices.size(), 1);
        QCOMPARE(result.question->moreChoices.first().group, std::optional<QString>(QStringLiteral("Outreach")));
        QCOMPARE(result.question->somethingElseLabel, QStringLiteral("Somewhere else"));
        QCOMPARE(fx_->service.lastRequest("GET", QStringLiteral("/feeds/placement/question"))->queryItem(QStringLiteral("feedId")),
                 QString::fromUtf16(seed_card_actions::kFeedWithQuestion));
    }

    void feedAnswersBelow500AreReadWithoutAToast()
    {
        const FeedPlacementService feeds;
        const FeedPlacementResult gone = fx_->run(feeds.question(QStringLiteral("card-act-gone")));
        QVERIFY(!gone.ok);
        QVERIFY(!gone.question);
        QCOMPARE(gone.message, std::optional<QString>(QString::fromUtf16(seed_card_actions::kGoneFeedSentence)));

        const FeedPlacementResult stored = fx_->run(feeds.answer(QStringLiteral("card-act-feed"), QStringLiteral("sales")));
        QVERIFY(stored.ok);
        QVERIFY(!stored.question);
        QCOMPARE(fx_->service.lastRequest("POST", QStringLiteral("/feeds/placement/answer"))->json().toObject(),
                 (QJsonObject { { "feedId", "card-act-feed" }, { "choice", "sales" } }));

        const FeedPlacementResult refused = fx_->run(feeds.answer(QStringLiteral("card-act-feed"), QString()));
        QVERIFY(!refused.ok);
        QCOMPARE(refused.message, std::optional<QString>(QStringLiteral("Pick one of the answers.")));
        QVERIFY(fx_->sink.notices.isEmpty());
    }

    void feedFailuresGiveTheClientsSentence()
    {
        const FeedPlacementService feeds;
        fx_->service.route("GET", "/feeds/placement/question",
                           [](const StandInRequest&, StandInReply& reply) { reply.sendError(503, QStringLiteral("down")); });
        fx_->service.route("POST", "/feeds/placement/answer",
                           [](const StandInRequest&, StandInReply& reply) { reply.send(200, "not json"); });
        const FeedPlacementResult load = fx_->run(feeds.question(QStringLiteral("f")));
        QVERIFY(!load.ok);
        QCOMPARE(load.message, std::optional<QString>(QStringLiteral("I couldn't load that just now.")));
        const FeedPlacementResult save = fx_->run(feeds.answer(QStringLiteral("f"), QStringLiteral("k")));
        QVERIFY(!save.ok);
        QCOMPARE(save.message, std::optional<QString>(QStringLiteral("I couldn't save that just now.")));
        QVERIFY(fx_->sink.notices.isEmpty());
    }

    void feedBodiesReadLeniently_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("hasQuestion");
        QTest::addColumn<QStringList>("choices");
        QTest::addColumn<QString>("somethingElse");
        QTest::newRow("ok not boolean") << R"({"ok": "true", "question": {}})" << false << false << QStringList() << "";
        QTest::newRow("question not an object") << R"({"ok": true, "question": []})" << true << false << QStringList() << "";
        QTest::newRow("empty key or label left out")
            << R"({"ok": true, "question": {"choices": [{"key": "", "label": "A"}, {"key": "b", "label": ""}, {"key": "c", "label": "C"}, 7]}})"
            << true << true << QStringList { "c" } << "Something else";
        QTest::newRow("more choices not a list, something else without label")
            << R"({"ok": true, "question": {"moreChoices": {"key": "x"}, "somethingElse": {}}})" << true << true << QStringList()
            << "Something else";
    }
    void feedBodiesReadLeniently()
    {
        QFETCH(QString, body);
        QFETCH(bool, ok);
        QFETCH(bool, hasQuestion);
        QFETCH(QStringList, choices);
        QFETCH(QString, somethingElse);
        const FeedPlacementResult result = FeedPlacementService::read(QJsonDocument::fromJson(body.toUtf8()).object());
        QCOMPARE(result.ok, ok);
        QCOMPARE(result.question.has_value(), hasQuestion);
        if (!hasQuestion)
            return;
        QCOMPARE(keysOf(result.question->choices), choices);
        QVERIFY(result.question->moreChoices.isEmpty());
        QCOMPARE(result.question->somethingElseLabel, somethingElse);
    }
};

QUENBY_TEST(ReviewApisTest)
#include "review_apis_test.moc"
