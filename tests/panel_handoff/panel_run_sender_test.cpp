#include "api_session_fixture.h"
#include "async_result.h"
#include "seed_panel_run.h"
#include "test_registry.h"

#include "services/http/api_http_client.h"
#include "services/http/http_failure.h"
#include "services/panel_run_sender.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <memory>

// The background run of a panel instruction against the stand-in's assistant host.
class PanelRunSenderTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void metaEvents_data();
    void metaEvents();
    void bodyKeepsItsKeysAndNulls();
    void runStatus_data();
    void runStatus();
    void busyAndGoneConversationsGetNothingPosted();
    void anUnknownStatusStillPostsWithTheConversationHeader();
    void aNewConversationFromASplitMetaLineIsBound();
    void failedPosts_data();
    void failedPosts();
    void aSilentStreamIsUncertainAfterThirtySeconds();

private:
    std::unique_ptr<ApiSessionFixture> fx_;
};

namespace {

QString prsFailure(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const PanelSendUncertain&) {
        return QStringLiteral("uncertain");
    } catch (const PanelRunRefused& refused) {
        return QString::fromUtf8(refused.what());
    } catch (const HttpFailure&) {
        return QStringLiteral("transport");
    } catch (...) {
        return QStringLiteral("other");
    }
}

BoundArtifact prsArtifact()
{
    BoundArtifact artifact;
    artifact.artifactId = QStringLiteral("doc-7");
    artifact.kind = QStringLiteral("markdown");
    artifact.fileName = QStringLiteral("Plan.md");
    return artifact;
}

} // namespace

void PanelRunSenderTest::init()
{
    fx_ = std::make_unique<ApiSessionFixture>();
    seedPanelRun(fx_->service, LocalHost::Assistant);
    fx_->storeTokens(QStringLiteral("access-1"), QStringLiteral("refresh-1"), 3600 * 1000);
}

void PanelRunSenderTest::cleanup() { fx_.reset(); }

void PanelRunSenderTest::metaEvents_data()
{
    QTest::addColumn<QStringList>("chunks");
    QTest::addColumn<QString>("expected");
    QTest::newRow("split meta line") << QStringList { "data: {\"type\":\"thinking\"}\n\ndata: {\"type\":\"me", "ta\",\"conversationId\":\"c-1\"}\n\n" }
                                     << "c-1";
    QTest::newRow("done first") << QStringList { "data: [DONE]\n", "data: {\"type\":\"meta\",\"conversationId\":\"c-1\"}\n" } << "";
    QTest::newRow("number id skipped") << QStringList { "data: {\"type\":\"meta\",\"conversationId\":5}\n",
                                                        "data:{\"type\":\"meta\",\"conversationId\":\"c-2\"}\n" }
                                       << "c-2";
    QTest::newRow("unfinished last line") << QStringList { "event: meta\n: note\ndata: {\"type\":\"meta\",\"conversationId\":\"c-3\"}" } << "";
    QTest::newRow("bad json and other lines") << QStringList { "id: 1\ndata: {oops\n  data: {\"type\":\"meta\",\"conversationId\":\"c-4\"}  \r\n" }
                                              << "c-4";
}

void PanelRunSenderTest::metaEvents()
{
    QFETCH(QStringList, chunks);
    QFETCH(QString, expected);
    QCOMPARE(PanelRunSender::metaConversationId(chunks).value_or(QString()), expected);
}

void PanelRunSenderTest::bodyKeepsItsKeysAndNulls()
{
    PanelRun fresh;
    fresh.instruction = QStringLiteral("  Convert this to a deck \n");
    fresh.attachedArtifactIds = QStringList {};
    QCOMPARE(PanelRunSender::requestBody(fresh),
             QByteArray(R"({"history":[{"role":"user","content":"Convert this to a deck"}],"command":"Convert this to a deck",)"
                        R"("conversationId":null,"activeArtifactId":null,"fingerprint":null})"));
    PanelRun existing { QStringLiteral("c-9"), QStringLiteral("Publish"), QStringLiteral("doc-7"), QStringLiteral("fp-1"),
                        QStringList { QStringLiteral("a"), QStringLiteral("b") } };
    QCOMPARE(PanelRunSender::requestBody(existing),
             QByteArray(R"({"history":[{"role":"user","content":"Publish"}],"command":"Publish","conversationId":"c-9",)"
                        R"("activeArtifactId":"doc-7","fingerprint":"fp-1","attachedArtifactIds":["a","b"]})"));
}

void PanelRunSenderTest::runStatus_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("state");
    QTest::newRow("404") << kPanelRunGoneId << int(RunState::gone);
    QTest::newRow("active") << kPanelRunBusyId << int(RunState::active);
    QTest::newRow("idle") << kPanelRunIdleId << int(RunState::idle);
    QTest::newRow("500") << kPanelRunBrokenId << int(RunState::unknown);
    QTest::newRow("active is text") << "text-flag" << int(RunState::unknown);
    QTest::newRow("no data") << "no-data" << int(RunState::unknown);
    QTest::newRow("not json") << "not-json" << int(RunState::unknown);
}

void PanelRunSenderTest::runStatus()
{
    QFETCH(QString, id);
    QFETCH(int, state);
    fx_->service.routeWhen(
        "GET", "/conversation/:id/run-status",
        [](const QHash<QString, QString>& params) { return !params.value("id").startsWith(QLatin1String("panel-run-")); },
        [](const StandInRequest& request, StandInReply& reply) {
            if (request.param("id") == QLatin1String("text-flag"))
                reply.sendData(QJsonObject { { "active", "yes" } });
            else if (request.param("id") == QLatin1String("no-data"))
                reply.sendJson(QJsonObject { { "status", "success" } });
            else
                reply.send(200, "active");
        });
    QCOMPARE(int(fx_->run(PanelRunSender::askRunStatus(id))), state);
    const auto request = fx_->service.lastRequest("GET");
    QVERIFY(request);
    QCOMPARE(request->header("Authorization"), QByteArray("Bearer access-1"));
}

void PanelRunSenderTest::busyAndGoneConversationsGetNothingPosted()
{
    routePanelRunRespond(fx_->service, PanelRunRespond::splitMeta);
    for (const auto& [id, expected] : { std::pair { kPanelRunBusyId, PanelSendResult::busyResult() },
                                        std::pair { kPanelRunGoneId, PanelSendResult::goneResult() } }) {
        PanelRunSender sender;
        const auto result = startAsync(sender.send(PanelRun { id, QStringLiteral("Publish") }, prsArtifact()));
        QTRY_VERIFY(result->done);
        QVERIFY(result->value);
        QCOMPARE(*result->value, expected);
    }
    QVERIFY(fx_->service.requestsTo("POST", QStringLiteral("/conversation/respond")).isEmpty());
}

void PanelRunSenderTest::anUnknownStatusStillPostsWithTheConversationHeader()
{
    routePanelRunRespond(fx_->service, PanelRunRespond::splitMeta);
    bool bound = false;
    PanelRunSender sender({ .bindArtifact = [&bound](QString, BoundArtifact) -> QCoro::Task<> {
        bound = true;
        co_return;
    } });
    const auto result = startAsync(sender.send(PanelRun { kPanelRunBrokenId, QStringLiteral(" Publish it ") }, prsArtifact()));
    QTRY_VERIFY(result->done);
    QVERIFY(result->value);
    QCOMPARE(*result->value, PanelSendResult::sent(kPanelRunBrokenId));
    const auto post = fx_->service.lastRequest("POST", QStringLiteral("/conversation/respond"));
    QVERIFY(post);
    QCOMPARE(post->header("x-conversation-id"), kPanelRunBrokenId.toUtf8());
    QCOMPARE(post->header("Accept"), QByteArray("text/event-stream"));
    QCOMPARE(post->json().toObject().value("command").toString(), QStringLiteral("Publish it"));
    // An existing conversation never gets the artifact bound.
    QVERIFY(!bound);
}

void PanelRunSenderTest::aNewConversationFromASplitMetaLineIsBound()
{
    routePanelRunRespond(fx_->service, PanelRunRespond::splitMeta);
    QStringList binds;
    bool failBind = false;
    PanelRunSender sender({ .bindArtifact = [&binds, &failBind](QString conversationId, BoundArtifact artifact) -> QCoro::Task<> {
        binds << conversationId + QLatin1Char('/') + artifact.artifactId;
        if (failBind)
            throw std::runtime_error("refused");
        co_return;
    } });
    auto result = startAsync(sender.send(PanelRun { std::nullopt, QStringLiteral("Convert") }, prsArtifact()));
    QTRY_VERIFY(result->done);
    QVERIFY(result->value);
    QCOMPARE(*result->value, PanelSendResult::sent(kPanelRunNewId));
    QCOMPARE(binds, QStringList { kPanelRunNewId + QStringLiteral("/doc-7") });
    QVERIFY(!fx_->service.lastRequest("POST")->hasHeader("x-conversation-id"));

    failBind = true;
    result = startAsync(sender.send(PanelRun { std::nullopt, QStringLiteral("Convert") }, prsArtifact()));
    QTRY_VERIFY(result->done);
    QVERIFY(result->value);
    QCOMPARE(*result->value, PanelSendResult::sent(kPanelRunNewId, true));
}

void PanelRunSenderTest::failedPosts_data()
{
    QTest::addColumn<int>("variant");
    QTest::addColumn<QString>("failure");
    QTest::newRow("done first") << int(PanelRunRespond::doneFirst) << "uncertain";
    QTest::newRow("503") << int(PanelRunRespond::refused) << "Run was refused: 503";
    QTest::newRow("ends without a meta event") << int(PanelRunRespond::noMeta) << "uncertain";
}

void PanelRunSenderTest::failedPosts()
{
    QFETCH(int, variant);
    QFETCH(QString, failure);
    routePanelRunRespond(fx_->service, PanelRunRespond(variant));
    const auto result = startAsync(PanelRunSender::postAndDetach(PanelRun { kPanelRunIdleId, QStringLiteral("Publish") }));
    QTRY_VERIFY(result->done);
        QVERIFY(result->failure);
    QCOMPARE(prsFailure(result->failure), failure);
}

void PanelRunSenderTest::aSilentStreamIsUncertainAfterThirtySeconds()
{
    routePanelRunRespond(fx_->service, PanelRunRespond::silent);
    auto result = startAsync(PanelRunSender::postAndDetach(PanelRun { std::nullopt, QStringLiteral("Render the video") }));
    QVERIFY(fx_->service.waitForRequest("POST", QStringLiteral("/conversation/respond")));
    QCoreApplication::processEvents();
    fx_->clock.advance(PanelRunSender::kPostTimeoutMs - 1);
    QCoreApplication::processEvents();
    QVERIFY(!result->done);
    fx_->clock.advance(1);
    QTRY_VERIFY(result->done);
    QCOMPARE(prsFailure(result->failure), QStringLiteral("uncertain"));

    // Nothing listens: the transport failure passes unchanged.
    ApiHttpClient::setBaseUrlOverride(MicroserviceHost::Ai, ApiSessionFixture::deadAddress());
    result = startAsync(PanelRunSender::postAndDetach(PanelRun { std::nullopt, QStringLiteral("Render the video") }));
    QTRY_VERIFY(result->done);
        QCOMPARE(prsFailure(result->failure), QStringLiteral("transport"));
}

QUENBY_TEST(PanelRunSenderTest)
#include "panel_run_sender_test.moc"
