// The reply drafts of one messaging thread against the stand-in API host: approve and decline change
// the draft at once and put it back when refused, with the server's wording; the conversations of a
// library document; which bound artifacts are plain images.
#include "assistant_fixture.h"
#include "event_helpers.h"
#include "local_service_seeds.h"
#include "services/chat/conversation_side_services.h"
#include "services/chat/pending_action_api_error.h"
#include "services/http/http_failure.h"
#include "services/service_state_error.h"
#include "test_registry.h"

#include <QJsonArray>
#include <QTest>

#include <QCoroTask>

#include <memory>

namespace {

// What a task ended with: nothing, or the exception it threw (QCoro::waitFor never returns for a throw).
struct ThreadDraftsOutcome {
    std::exception_ptr failure;
};

QCoro::Task<ThreadDraftsOutcome> threadDraftsCaught(QCoro::Task<> task)
{
    ThreadDraftsOutcome outcome;
    try {
        co_await std::move(task);
    } catch (...) {
        outcome.failure = std::current_exception();
    }
    co_return outcome;
}

QString threadDraftsStatus(const PendingActionsForThreadService& drafts, const QString& id)
{
    for (const PendingActionSnapshot& item : drafts.items()) {
        if (item.id == id)
            return item.status;
    }
    return {};
}

} // namespace

class ThreadDraftsTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        fixture_ = std::make_unique<AssistantFixture>();
        fixture_->storeToken();
        seedChatRecovery(fixture_->service, LocalHost::General);
    }

    void cleanup() { fixture_.reset(); }

    void approvingChangesTheDraftAtOnceThenTakesTheServersState()
    {
        PendingActionsForThreadService drafts(QStringLiteral("instagram"), QStringLiteral("thread-demo"));
        QCoro::waitFor(drafts.refresh());
        QVERIFY(drafts.isLoaded());
        QCOMPARE(drafts.items().size(), 2); // the other thread's draft is not among them
        const StandInRequest listed = *fixture_->service.lastRequest("GET", "/pending-actions");
        QCOMPARE(listed.queryItem("actionType"), QStringLiteral("DM_REPLY"));
        QCOMPARE(listed.queryItem("threadId"), QStringLiteral("thread-demo"));
        QCOMPARE(listed.queryItem("limit"), QStringLiteral("10"));

        bool done = false;
        QCoro::connect(threadDraftsCaught(drafts.approve(QStringLiteral("draft-1"))), this, [&](const ThreadDraftsOutcome& outcome) {
            QVERIFY(!outcome.failure);
            done = true;
        });
        QCOMPARE(threadDraftsStatus(drafts, QStringLiteral("draft-1")), QStringLiteral("APPROVED"));
        QVERIFY(drafts.items().first().changedLocally);
        QVERIFY(drafts.isDeciding(QStringLiteral("draft-1")));
        // A second decision on the same draft while the first runs is ignored.
        QCoro::waitFor(drafts.decline(QStringLiteral("draft-1")));
        // An id that is not in the list: no request.
        QCoro::waitFor(drafts.approve(QStringLiteral("draft-3")));

        QTRY_VERIFY(done);
        QCOMPARE(fixture_->service.requestsTo("POST", "/pending-actions/draft-1/approve").size(), 1);
        QVERIFY(fixture_->service.requestsTo("POST", "/pending-actions/draft-1/reject").isEmpty());
        QVERIFY(fixture_->service.requestsTo("POST", "/pending-actions/draft-3/approve").isEmpty());
        QCOMPARE(fixture_->service.requestsTo("GET", "/pending-actions").size(), 2); // refreshed after the approval
        QCOMPARE(threadDraftsStatus(drafts, QStringLiteral("draft-1")), QStringLiteral("APPROVED"));
        QVERIFY(!drafts.items().first().changedLocally);
        QVERIFY(!drafts.isDeciding(QStringLiteral("draft-1")));
    }

    void aRefusedDecisionPutsTheDraftBackWithTheServersWords_data()
    {
        QTest::addColumn<bool>("approving");
        QTest::addColumn<QJsonObject>("answer"); // empty: the connection drops without an answer
        QTest::addColumn<QString>("message");
        QTest::addColumn<QVariant>("outcome");
        QTest::addColumn<QVariant>("status");
        QTest::addColumn<int>("refreshes");
        const QJsonObject blankOperator { { "status", "error" }, { "operatorMessage", "   " },
                                          { "message", "The reply window for this thread has closed." }, { "outcome", "expired" } };
        QTest::newRow("approve, blank operator message") << true << blankOperator << "The reply window for this thread has closed."
                                                         << QVariant("expired") << QVariant(409) << 2;
        const QJsonObject operatorWords { { "operatorMessage", "  Someone on your team already replied. " }, { "message", "conflict" } };
        QTest::newRow("decline, operator message") << false << operatorWords << "Someone on your team already replied." << QVariant()
                                                   << QVariant(409) << 1;
        QTest::newRow("approve, no message") << true << QJsonObject { { "message", "" } } << "Could not approve the draft" << QVariant()
                                             << QVariant(409) << 2;
        QTest::newRow("decline, no answer") << false << QJsonObject() << "Could not decline the draft" << QVariant() << QVariant() << 1;
    }

    void aRefusedDecisionPutsTheDraftBackWithTheServersWords()
    {
        QFETCH(bool, approving);
        QFETCH(QJsonObject, answer);
        QFETCH(QString, message);
        QFETCH(QVariant, outcome);
        QFETCH(QVariant, status);
        QFETCH(int, refreshes);
        const QString path = approving ? QStringLiteral("/pending-actions/:id/approve") : QStringLiteral("/pending-actions/:id/reject");
        fixture_->service.route("POST", path, [answer](const StandInRequest&, StandInReply& reply) {
            if (answer.isEmpty())
                reply.dropConnection();
            else
                reply.sendJson(answer, 409);
        });
        PendingActionsForThreadService drafts(QStringLiteral("instagram"), QStringLiteral("thread-demo"));
        QCoro::waitFor(drafts.refresh());

        const std::exception_ptr failure = QCoro::waitFor(threadDraftsCaught(
            approving ? drafts.approve(QStringLiteral("draft-1")) : drafts.decline(QStringLiteral("draft-1"), QStringLiteral("user-sent-own-message")))).failure;
        QVERIFY(failure);
        try {
            std::rethrow_exception(failure);
        } catch (const PendingActionApiError& refused) {
            QCOMPARE(refused.message, message);
            QCOMPARE(refused.outcome.has_value(), outcome.isValid());
            if (outcome.isValid())
                QCOMPARE(*refused.outcome, outcome.toString());
            QCOMPARE(refused.status.has_value(), status.isValid());
            if (status.isValid())
                QCOMPARE(*refused.status, status.toInt());
        } catch (const std::exception& other) {
            QFAIL(other.what());
        }
        QCOMPARE(threadDraftsStatus(drafts, QStringLiteral("draft-1")), QStringLiteral("PENDING"));
        QVERIFY(!drafts.items().first().changedLocally);
        QVERIFY(!drafts.isDeciding(QStringLiteral("draft-1")));
        if (!approving) {
            const StandInRequest sent = *fixture_->service.lastRequest("POST", "/pending-actions/draft-1/reject");
            QCOMPARE(sent.json().toObject(), (QJsonObject { { "reason", "user-sent-own-message" } }));
        }
        QTRY_COMPARE(fixture_->service.requestsTo("GET", "/pending-actions").size(), refreshes);
        QVERIFY(testing_kit::drainEvents());
        QCOMPARE(fixture_->service.requestsTo("GET", "/pending-actions").size(), refreshes);
        QVERIFY(AssistantFixture::consoleText().contains(approving ? QStringLiteral("[PendingActionsForThreadService] approve failed: ")
                                                                   : QStringLiteral("[PendingActionsForThreadService] decline failed: ")));
    }

    void afterDisposalARefusalPassesOnUnchanged()
    {
        fixture_->service.route("POST", "/pending-actions/:id/reject", [](const StandInRequest&, StandInReply& reply) {
            reply.sendLater(50, [](StandInReply& later) { later.sendError(500, QStringLiteral("down")); });
        });
        PendingActionsForThreadService drafts(QStringLiteral("instagram"), QStringLiteral("thread-demo"));
        QCoro::waitFor(drafts.refresh());
        int notified = 0;
        connect(&drafts, &ChangeNotifier::changed, this, [&] { ++notified; });
        auto pending = threadDraftsCaught(drafts.decline(QStringLiteral("draft-1")));
        QCOMPARE(notified, 1);
        drafts.dispose();
        const std::exception_ptr failure = QCoro::waitFor(std::move(pending)).failure;
        QVERIFY(failure);
        try {
            std::rethrow_exception(failure);
        } catch (const HttpFailure& http) {
            QCOMPARE(http.status(), 500);
        } catch (const std::exception& other) {
            QFAIL(other.what());
        }
        QCOMPARE(notified, 1);
        QCOMPARE(threadDraftsStatus(drafts, QStringLiteral("draft-1")), QStringLiteral("REJECTED")); // frozen as it was
        QCOMPARE(fixture_->service.requestsTo("GET", "/pending-actions").size(), 1);
    }

    void upsertingAppendsANewDraftAndMarksLoaded()
    {
        PendingActionsForThreadService drafts(QStringLiteral("instagram"), QStringLiteral("thread-demo"));
        PendingActionSnapshot first;
        first.id = QStringLiteral("d-9");
        first.status = QStringLiteral("EXECUTED");
        drafts.upsertSnapshot(first);
        QVERIFY(!drafts.isLoaded());
        PendingActionSnapshot second;
        second.id = QStringLiteral("d-10");
        drafts.upsertSnapshot(second);
        QVERIFY(drafts.isLoaded());
        first.status = QStringLiteral("FAILED");
        drafts.upsertSnapshot(first);
        QCOMPARE(drafts.items().size(), 2);
        QCOMPARE(drafts.items().at(0).status, QStringLiteral("FAILED"));
        QCOMPARE(drafts.items().at(1).id, QStringLiteral("d-10"));
    }

    void apiErrorText()
    {
        QCOMPARE(PendingActionApiError(QStringLiteral("No"), QStringLiteral("stale"), 409).toString(),
                 QStringLiteral("PendingActionApiError(status=409, outcome=stale, message=No)"));
        QCOMPARE(PendingActionApiError(QStringLiteral("No")).toString(), QStringLiteral("PendingActionApiError(status=null, outcome=null, message=No)"));
        QCOMPARE(PendingActionApiError::fromHttpError(std::make_exception_ptr(std::runtime_error("x")), QStringLiteral("Fallback")).message,
                 QStringLiteral("Fallback"));
    }

    void aDocumentsConversations()
    {
        fixture_->service.route("GET", "/documents/:id/conversations", [](const StandInRequest& request, StandInReply& reply) {
            if (request.param("id") == QLatin1String("empty"))
                reply.sendJson(QJsonObject { { "status", "success" }, { "data", QJsonObject() } });
            else
                reply.sendData(QJsonArray { QJsonObject { { "conversationId", "c-7" } }, "c-8", QJsonObject { { "conversationId", 9 } },
                                            QJsonObject { { "conversationId", "c-10" } } });
        });
        const QStringList ids = QCoro::waitFor(ConversationArtifactService::conversationsForDocument(QStringLiteral("folder/doc 1")));
        QCOMPARE(ids, (QStringList { QStringLiteral("c-7"), QStringLiteral("c-10") }));
        QCOMPARE(fixture_->service.requestsTo("GET", "/documents/folder/doc 1/conversations").first().rawPath,
                 QByteArray("/documents/folder%2Fdoc%201/conversations"));

        auto failureOf = [](const QString& id) {
            return QCoro::waitFor(threadDraftsCaught([](QString documentId) -> QCoro::Task<> {
                co_await ConversationArtifactService::conversationsForDocument(documentId);
            }(id))).failure;
        };
        try {
            std::rethrow_exception(failureOf(QStringLiteral("empty")));
        } catch (const ServiceStateError& shape) {
            QCOMPARE(QString::fromUtf8(shape.what()), QStringLiteral("Document conversations response missing data."));
        } catch (...) {
            QFAIL("expected a ServiceStateError");
        }
        fixture_->service.route("GET", "/documents/:id/conversations", [](const StandInRequest&, StandInReply& reply) {
            reply.sendError(403, QStringLiteral("not yours"));
        });
        try {
            std::rethrow_exception(failureOf(QStringLiteral("doc-1")));
        } catch (const HttpFailure& http) {
            QCOMPARE(http.status(), 403);
        } catch (...) {
            QFAIL("expected an HttpFailure");
        }
    }

    void plainImages_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QVariant>("downloadUrl");
        QTest::addColumn<QVariant>("recipeFileId");
        QTest::addColumn<bool>("plain");
        QTest::newRow("image with a link") << "image" << QVariant("https://files.example/a.png") << QVariant() << true;
        QTest::newRow("empty link") << "image" << QVariant("") << QVariant() << false;
        QTest::newRow("no link") << "image" << QVariant() << QVariant() << false;
        QTest::newRow("from a recipe") << "image" << QVariant("https://files.example/a.png") << QVariant("r-1") << false;
        QTest::newRow("a document") << "doc" << QVariant("https://files.example/a.md") << QVariant() << false;
    }

    void plainImages()
    {
        QFETCH(QString, kind);
        QFETCH(QVariant, downloadUrl);
        QFETCH(QVariant, recipeFileId);
        QFETCH(bool, plain);
        BoundArtifact artifact;
        artifact.artifactId = QStringLiteral("a-1");
        artifact.kind = kind;
        if (downloadUrl.isValid())
            artifact.downloadUrl = downloadUrl.toString();
        if (recipeFileId.isValid())
            artifact.recipeFileId = recipeFileId.toString();
        QCOMPARE(artifact.isPlainImage(), plain);
    }

private:
    std::unique_ptr<AssistantFixture> fixture_;
};

QUENBY_TEST(ThreadDraftsTest)
#include "thread_drafts_test.moc"
