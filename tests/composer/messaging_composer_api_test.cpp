#include "test_registry.h"

#include "api_session_fixture.h"
#include "local_service_seeds.h"
#include "log_capture.h"
#include "services/chat/messaging_composer_api.h"
#include "services/http/http_failure.h"
#include "services/service_state_error.h"

#include <QJsonObject>
#include <QTest>

#include <QCoroTask>

namespace {

struct ComposerApiOutcome {
    QString kind; // "ok", "coldStart", "state", "http"
    QString text;
    int status = 0;
    PendingActionSnapshot snapshot;
};

// How a call ended, by the kind of its error (QCoro::waitFor does not carry exceptions out of its loop).
QCoro::Task<ComposerApiOutcome> composerApiOutcome(QCoro::Task<PendingActionSnapshot> task)
{
    ComposerApiOutcome outcome;
    try {
        outcome.snapshot = co_await std::move(task);
        outcome.kind = QStringLiteral("ok");
    } catch (const ColdStartNoSeedError& error) {
        outcome.kind = QStringLiteral("coldStart");
        outcome.text = error.toString();
    } catch (const ServiceStateError& error) {
        outcome.kind = QStringLiteral("state");
        outcome.text = QString::fromUtf8(error.what());
    } catch (const HttpFailure& error) {
        outcome.kind = QStringLiteral("http");
        outcome.status = error.status();
    }
    co_return outcome;
}

} // namespace

// The reply-draft requests of messaging threads against the stand-in service.
class MessagingComposerApiTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>();
        seedChatComposer(fx_->service, LocalHost::General);
        fx_->storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 3600 * 1000);
    }
    void cleanup() { fx_.reset(); }

    void draftForThreadSendsOnlyWhatIsGiven_data()
    {
        QTest::addColumn<QString>("accountId");
        QTest::addColumn<QString>("guidance");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("guidance and account trimmed")
            << " acc-1 " << "  keep it short \n" << QByteArray(R"({"platform":"WHATSAPP","guidance":"keep it short","platformAccountId":"acc-1"})");
        QTest::newRow("blank guidance and account are left out") << "   " << " \t " << QByteArray(R"({"platform":"WHATSAPP"})");
        QTest::newRow("no guidance") << "acc-2" << "" << QByteArray(R"({"platform":"WHATSAPP","platformAccountId":"acc-2"})");
    }
    void draftForThreadSendsOnlyWhatIsGiven()
    {
        QFETCH(QString, accountId);
        QFETCH(QString, guidance);
        QFETCH(QByteArray, body);
        // A phone number as the thread id stays one path segment.
        const QString thread = QStringLiteral("+1 555/0100");
        const ComposerApiOutcome outcome = QCoro::waitFor(
            composerApiOutcome(MessagingComposerApi::draftForThread(thread, QStringLiteral("WHATSAPP"), accountId, guidance)));
        QCOMPARE(outcome.kind, QStringLiteral("ok"));
        const auto request = fx_->service.lastRequest("POST", QStringLiteral("/pending-actions/threads/+1 555/0100/draft"));
        QVERIFY(request);
        QCOMPARE(request->rawPath, QByteArray("/pending-actions/threads/%2B1%20555%2F0100/draft"));
        QCOMPARE(request->param(QStringLiteral("threadId")), thread);
        QCOMPARE(request->body, body);
        QCOMPARE(outcome.snapshot.id, QStringLiteral("pa-draft-1"));
        QCOMPARE(outcome.snapshot.status, QStringLiteral("PENDING"));
        QCOMPARE(outcome.snapshot.payload.value(QStringLiteral("threadId")).toString(), thread);
    }

    void regenerateDraftPostsTheGuidanceOrNothing()
    {
        const ComposerApiOutcome plain = QCoro::waitFor(composerApiOutcome(MessagingComposerApi::regenerateDraft(QStringLiteral("pa/7"))));
        QCOMPARE(plain.kind, QStringLiteral("ok"));
        auto request = fx_->service.lastRequest("POST");
        QCOMPARE(request->rawPath, QByteArray("/pending-actions/pa%2F7/regenerate-draft"));
        QCOMPARE(request->body, QByteArray("{}"));
        QCOMPARE(plain.snapshot.id, QStringLiteral("pa/7"));

        const ComposerApiOutcome guided = QCoro::waitFor(
            composerApiOutcome(MessagingComposerApi::regenerateDraft(QStringLiteral("pa-7"), QStringLiteral(" mention Friday "))));
        QCOMPARE(guided.kind, QStringLiteral("ok"));
        QCOMPARE(fx_->service.lastRequest("POST")->body, QByteArray(R"({"guidance":"mention Friday"})"));
        QCOMPARE(guided.snapshot.payload.value(QStringLiteral("draftText")).toString(), QStringLiteral("Thanks for your message! mention Friday"));
    }

    void coldStartBecomesItsOwnError()
    {
        LogCapture log(QStringLiteral("quenby.chat"));
        const ComposerApiOutcome seeded = QCoro::waitFor(
            composerApiOutcome(MessagingComposerApi::draftForThread(QStringLiteral("new-1"), QStringLiteral("INSTAGRAM"))));
        QCOMPARE(seeded.kind, QStringLiteral("coldStart"));
        QCOMPARE(seeded.text, QStringLiteral("There are no messages in this thread to reply to yet."));
        QVERIFY(log.texts().contains(
            QStringLiteral("[MessagingComposerApi] cold_start_no_seed: There are no messages in this thread to reply to yet.")));
        // With guidance the server has something to draft from.
        const ComposerApiOutcome guided = QCoro::waitFor(composerApiOutcome(
            MessagingComposerApi::draftForThread(QStringLiteral("new-1"), QStringLiteral("INSTAGRAM"), {}, QStringLiteral("say hello"))));
        QCOMPARE(guided.kind, QStringLiteral("ok"));

        // Without words of its own the error says what happened.
        fx_->service.route("POST", "/pending-actions/:id/regenerate-draft", [](const StandInRequest&, StandInReply& reply) {
            reply.sendJson(QJsonObject { { "status", "error" }, { "message", "" }, { "code", "cold_start_no_seed" } }, 409);
        });
        const ComposerApiOutcome bare = QCoro::waitFor(composerApiOutcome(MessagingComposerApi::regenerateDraft(QStringLiteral("pa-1"))));
        QCOMPARE(bare.kind, QStringLiteral("coldStart"));
        QCOMPARE(bare.text, QStringLiteral("cold_start_no_seed: no thread context and no guidance"));
        QCOMPARE(ColdStartNoSeedError().toString(), bare.text);
    }

    void answersOfAnotherShape_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("data is a list") << 200 << QByteArray(R"({"status":"success","data":[1,2]})") << "state"
                                        << R"(Composer endpoint returned an unexpected body shape: {"data":[1,2],"status":"success"})";
        QTest::newRow("a refusal inside a 200") << 200 << QByteArray(R"({"status":"error","message":"no"})") << "state"
                                                << R"(Composer endpoint returned an unexpected body shape: {"message":"no","status":"error"})";
        QTest::newRow("not an object") << 200 << QByteArray(R"(["pa-1"])") << "state" << "Composer endpoint returned non-object body";
        QTest::newRow("plain text") << 200 << QByteArray("done") << "state" << "Composer endpoint returned non-object body";
        QTest::newRow("another refusal stays an HTTP failure")
            << 422 << QByteArray(R"({"status":"error","message":"Thread closed","code":"thread_closed"})") << "http" << "";
        QTest::newRow("a server failure") << 502 << QByteArray("Bad gateway") << "http" << "";
    }
    void answersOfAnotherShape()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QString, kind);
        QFETCH(QString, text);
        fx_->service.route("POST", "/pending-actions/threads/:threadId/draft", [status, answer](const StandInRequest&, StandInReply& reply) {
            reply.send(status, answer, answer.startsWith('{') || answer.startsWith('[') ? "application/json" : "text/plain");
        });
        const ComposerApiOutcome outcome = QCoro::waitFor(
            composerApiOutcome(MessagingComposerApi::draftForThread(QStringLiteral("t1"), QStringLiteral("FACEBOOK"))));
        QCOMPARE(outcome.kind, kind);
        QCOMPARE(outcome.text, text);
        if (kind == QLatin1String("http"))
            QCOMPARE(outcome.status, status);
        QVERIFY(fx_->sink.notices.isEmpty()); // the composer words the failure itself
    }

    void anEmptyIdIsRefusedBeforeSending()
    {
        const ComposerApiOutcome thread = QCoro::waitFor(
            composerApiOutcome(MessagingComposerApi::draftForThread(QString(), QStringLiteral("WHATSAPP"))));
        QCOMPARE(thread.kind, QStringLiteral("state"));
        const ComposerApiOutcome action = QCoro::waitFor(composerApiOutcome(MessagingComposerApi::regenerateDraft(QString())));
        QCOMPARE(action.kind, QStringLiteral("state"));
        QVERIFY(fx_->service.requestsTo("POST", QStringLiteral("/pending-actions/threads//draft")).isEmpty());
        QVERIFY(!fx_->service.lastRequest("POST"));
    }

private:
    std::unique_ptr<ApiSessionFixture> fx_;
};

QUENBY_TEST(MessagingComposerApiTest)
#include "messaging_composer_api_test.moc"
