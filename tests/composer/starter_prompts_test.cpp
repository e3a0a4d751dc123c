#include "test_registry.h"

#include "api_session_fixture.h"
#include "event_helpers.h"
#include "local_service_seeds.h"
#include "log_capture.h"
#include "services/chat/conversation_side_services.h"
#include "task_outcome.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <memory>

namespace {

const QString kStarterPromptsPath = QStringLiteral("/dashboard/starter-prompts");

// An answer with `count` prompts whose labels carry `tag`.
QJsonObject starterPromptsAnswer(const QString& tag, int count, bool refreshing)
{
    QJsonArray prompts;
    for (int i = 1; i <= count; ++i)
        prompts.append(QJsonObject { { "label", QStringLiteral("%1 %2").arg(tag).arg(i) }, { "prompt", QStringLiteral("Question %1?").arg(i) } });
    return QJsonObject { { "prompts", prompts }, { "refreshing", refreshing } };
}

QStringList starterPromptsLabels(StarterPromptsStore& store)
{
    QStringList labels;
    for (const InteractionPreset& preset : store.prompts().value())
        labels.append(preset.label);
    return labels;
}

} // namespace

// The starter prompts: one load until cleared, the one follow-up after a "refreshing" answer, and answers
// that arrive after a clear. Fetched from the stand-in service; time runs on the fixture's fake clock.
class StarterPromptsStoreTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>();
        seedChatComposer(fx_->service, LocalHost::General);
        fx_->storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 3600 * 1000);
        store_ = std::make_unique<StarterPromptsStore>();
        store_->setClock(&fx_->clock);
    }
    void cleanup()
    {
        store_.reset();
        fx_.reset();
    }

    void aRefreshingAnswerIsFollowedUpOnceAfterEightSeconds()
    {
        QCoro::waitFor(store_->load());
        QVERIFY(store_->isLoaded());
        QCOMPARE(starterPromptsLabels(*store_), QStringList({ "Plan my week", "Catch up on messages" }));
        QCOMPARE(fx_->service.requestsTo("GET", kStarterPromptsPath).size(), 1);
        QCOMPARE(fx_->service.lastRequest("GET", kStarterPromptsPath)->header("accept"), QByteArray("application/json"));

        fx_->clock.advance(StarterPromptsStore::kFollowUpDelayMs - 1);
        QVERIFY(testing_kit::drainEvents());
        QCOMPARE(fx_->service.requestsTo("GET", kStarterPromptsPath).size(), 1);
        fx_->clock.advance(1);
        QTRY_COMPARE(store_->prompts().value().size(), 4);
        QCOMPARE(fx_->service.requestsTo("GET", kStarterPromptsPath).size(), 2);
    }

    void aFollowUpNeverSchedulesAnother()
    {
        int answers = 0;
        fx_->service.route("GET", kStarterPromptsPath, [&answers](const StandInRequest&, StandInReply& reply) {
            ++answers;
            reply.sendData(starterPromptsAnswer(QStringLiteral("round %1").arg(answers), 1, true));
        });
        QCoro::waitFor(store_->load());
        fx_->clock.advance(StarterPromptsStore::kFollowUpDelayMs);
        QTRY_COMPARE(starterPromptsLabels(*store_), QStringList({ "round 2 1" }));
        fx_->clock.advance(5 * StarterPromptsStore::kFollowUpDelayMs);
        QVERIFY(testing_kit::drainEvents());
        QCOMPARE(answers, 2);
        // Loaded stays loaded: a plain load fetches nothing; a forced one fetches and may follow up again.
        QCoro::waitFor(store_->load());
        QCOMPARE(answers, 2);
        QCoro::waitFor(store_->load(true));
        QCOMPARE(answers, 3);
        fx_->clock.advance(StarterPromptsStore::kFollowUpDelayMs);
        QTRY_COMPARE(answers, 4);
    }

    void loadsWhileOneRunsShareIt()
    {
        fx_->service.route("GET", kStarterPromptsPath, [](const StandInRequest&, StandInReply& reply) {
            reply.sendLater(50, [](StandInReply& later) { later.sendData(starterPromptsAnswer(QStringLiteral("p"), 6, false)); });
        });
        auto first = startVoidTaskOutcome(store_->load());
        auto second = startVoidTaskOutcome(store_->load());
        auto forced = startVoidTaskOutcome(store_->load(true));
        QTRY_VERIFY(first->done && second->done && forced->done);
        QCOMPARE(fx_->service.requestsTo("GET", kStarterPromptsPath).size(), 1);
        QCOMPARE(store_->prompts().value().size(), 4); // at most four
        QCOMPARE(starterPromptsLabels(*store_).first(), QStringLiteral("p 1"));
    }

    void aClearDropsTheAnswerOnItsWay()
    {
        fx_->service.route("GET", kStarterPromptsPath, [](const StandInRequest&, StandInReply& reply) {
            reply.sendLater(50, [](StandInReply& later) { later.sendData(starterPromptsAnswer(QStringLiteral("old"), 2, true)); });
        });
        auto load = startVoidTaskOutcome(store_->load());
        QVERIFY(fx_->service.waitForRequest("GET", kStarterPromptsPath));
        store_->clear();
        QTRY_VERIFY(load->done);
        QVERIFY(!store_->isLoaded());
        QVERIFY(store_->prompts().value().isEmpty());
        // Nor does its "refreshing" schedule anything.
        fx_->clock.advance(StarterPromptsStore::kFollowUpDelayMs);
        QVERIFY(testing_kit::drainEvents());
        QCOMPARE(fx_->service.requestsTo("GET", kStarterPromptsPath).size(), 1);
    }

    void aClearCancelsThePendingFollowUp()
    {
        QCoro::waitFor(store_->load());
        store_->clear();
        fx_->clock.advance(StarterPromptsStore::kFollowUpDelayMs);
        QVERIFY(testing_kit::drainEvents());
        QCOMPARE(fx_->service.requestsTo("GET", kStarterPromptsPath).size(), 1);
        QVERIFY(store_->prompts().value().isEmpty());
    }

    void aFailureKeepsWhatWasThere()
    {
        LogCapture log(QStringLiteral("quenby.chat"));
        fx_->service.route("GET", kStarterPromptsPath, [](const StandInRequest&, StandInReply& reply) {
            reply.sendError(500, QStringLiteral("down"));
        });
        QCoro::waitFor(store_->load());
        QVERIFY(!store_->isLoaded());
        QVERIFY(log.texts().filter(QStringLiteral("[StarterPrompts] load failed: ")).size() == 1);

        fx_->service.route("GET", kStarterPromptsPath, [](const StandInRequest&, StandInReply& reply) {
            reply.sendJson(starterPromptsAnswer(QStringLiteral("kept"), 2, false)); // read from the top level too
        });
        QCoro::waitFor(store_->load());
        QCOMPARE(starterPromptsLabels(*store_), QStringList({ "kept 1", "kept 2" }));
        fx_->service.route("GET", kStarterPromptsPath, [](const StandInRequest&, StandInReply& reply) { reply.dropConnection(); });
        QCoro::waitFor(store_->load(true));
        QVERIFY(store_->isLoaded());
        QCOMPARE(starterPromptsLabels(*store_), QStringList({ "kept 1", "kept 2" }));
        QVERIFY(fx_->sink.notices.isEmpty());
    }

private:
    std::unique_ptr<ApiSessionFixture> fx_;
    std::unique_ptr<StarterPromptsStore> store_;
};

QUENBY_TEST(StarterPromptsStoreTest)
#include "starter_prompts_test.moc"
