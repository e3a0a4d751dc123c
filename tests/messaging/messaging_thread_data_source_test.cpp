#include "test_registry.h"

#include "api_session_fixture.h"
#include "event_helpers.h"
#include "local_service_seeds.h"
#include "log_capture.h"
#include "seed_messaging.h"
#include "services/chat/conversation_side_services.h"
#include "services/messaging/messaging_thread_conversation_data_source.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <QCoroTask>

#include <memory>

namespace {

constexpr char kThreadMessagesPath[] = "/social-messaging/conversations/:cid/messages";

QJsonObject threadSourceMessage(const QString& id, const QString& fromId, const QString& text, const QString& time)
{
    return QJsonObject { { "id", id }, { "message", text }, { "created_time", time }, { "from", QJsonObject { { "id", fromId }, { "name", fromId } } } };
}

// A thread answer listing `ids` newest first.
QJsonObject threadSourceAnswer(const QStringList& ids)
{
    QJsonArray list;
    for (const QString& id : ids)
        list.append(threadSourceMessage(id, QStringLiteral("c-1"), id, QStringLiteral("2026-03-05T10:00:00+0000")));
    return QJsonObject { { "data", list } };
}

QStringList threadSourceIds(const ConversationDataSource& source)
{
    QStringList ids;
    for (const ConversationMessage& row : source.messages())
        ids.append(row.id);
    return ids;
}

} // namespace

// One direct-message thread as the transcript list reads it, against the stand-in service.
class MessagingThreadDataSourceTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>();
        seedMessaging(fx_->service, LocalHost::General);
        seedChatRecovery(fx_->service, LocalHost::General);
        fx_->storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 3600 * 1000);
        drafts_ = std::make_unique<PendingActionsForThreadService>(QStringLiteral("instagram"), QStringLiteral("thread-demo"));
    }
    void cleanup()
    {
        source_.reset();
        drafts_.reset();
        fx_.reset();
    }

    // The seeded Messenger thread shows oldest first; the page's own messages are outgoing.
    void seededThreadOldestFirst()
    {
        makeSource(seed_messaging::kFacebookThread, QStringLiteral("facebook"));
        QVERIFY(source_->isLoading() == false);
        fx_->run(source_->initialLoad());
        const QList<ConversationMessage> rows = source_->messages();
        QCOMPARE(threadSourceIds(*source_), (QStringList { "fb-dana-m1", "fb-dana-m2", "fb-dana-m3", "fb-dana-m4" }));
        QCOMPARE(rows.first().content, QStringLiteral("Hi! Are you open on Sunday?"));
        QVERIFY(rows.first().createdAt < rows.last().createdAt);
        QCOMPARE(rows.at(0).metadata.value("outgoing"), QJsonValue(false));
        QCOMPARE(rows.at(1).metadata.value("outgoing"), QJsonValue(true));
        QCOMPARE(rows.at(1).metadata.value("fromName").toString(), QStringLiteral("Harbour Lane Coffee"));
        QVERIFY(!source_->isLoading());
        QVERIFY(!source_->errorMessage());
    }

    // Row text and metadata: attachments, unsupported messages, the Instagram account as a sender.
    void rowsOfEveryKindOfMessage()
    {
        fx_->service.route("GET", kThreadMessagesPath, [](const StandInRequest&, StandInReply& reply) {
            reply.sendData(QJsonObject { { "data", QJsonArray {
                QJsonObject { { "id", "m4" }, { "created_time", "2026-03-05T10:04:00+0000" } },
                QJsonObject { { "id", "m3" }, { "unsupported", true }, { "message", "sticker" }, { "created_time", "2026-03-05T10:03:00+0000" } },
                threadSourceMessage("m2", "ig-1", "from the account", "2026-03-05T10:02:00+0000"),
                threadSourceMessage("m1", "c-1", "from the customer", "2026-03-05T10:01:00+0000"),
            } } });
        });
        makeSource(QStringLiteral("t1"), QStringLiteral("instagram"), QStringLiteral("ig-1"));
        fx_->run(source_->initialLoad());
        const QList<ConversationMessage> rows = source_->messages();
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows.at(0).metadata, (QJsonObject { { "fromId", "c-1" }, { "fromName", "c-1" }, { "outgoing", false } }));
        QCOMPARE(rows.at(1).metadata.value("outgoing"), QJsonValue(true));
        QCOMPARE(rows.at(2).content, QString());
        QCOMPARE(rows.at(2).metadata, (QJsonObject { { "outgoing", false }, { "unsupported", true } }));
        QCOMPARE(rows.at(3).content, QStringLiteral("[Attachment]"));
        QVERIFY(!rows.at(3).metadata.contains("unsupported"));
        QVERIFY(!rows.at(3).source);
        // The query names the thread's account.
        QCOMPARE(fx_->service.lastRequest("GET", QStringLiteral("/social-messaging/conversations/t1/messages"))->rawQuery,
                 QByteArray("platform=instagram&pageId=page-1&igAccountId=ig-1&limit=25"));
    }

    // The first load runs once; a refresh always fetches; WhatsApp threads go by phone number.
    void initialLoadFetchesOnce()
    {
        makeSource(seed_messaging::kClosedWhatsAppThread, QStringLiteral("whatsapp"));
        const QString path = QStringLiteral("/whatsapp/messaging/conversations/+1 555 0123/messages");
        auto first = source_->initialLoad();
        auto second = source_->initialLoad();
        fx_->run(std::move(first));
        fx_->run(std::move(second));
        fx_->run(source_->initialLoad());
        QCOMPARE(fx_->service.requestsTo("GET", path).size(), qsizetype(1));
        QCOMPARE(source_->messages().size(), 1);
        fx_->run(source_->refresh());
        QCOMPARE(fx_->service.requestsTo("GET", path).size(), qsizetype(2));
        // The initial load also asks for the thread's drafts.
        QTRY_VERIFY(drafts_->isLoaded());
    }

    // Two loads in flight: the later one decides, whichever answer comes last.
    void lateAnswerOfAnOlderLoadChangesNothing_data()
    {
        QTest::addColumn<bool>("olderFails");
        QTest::newRow("older answer arrives late") << false;
        QTest::newRow("older failure arrives late") << true;
    }
    void lateAnswerOfAnOlderLoadChangesNothing()
    {
        QFETCH(bool, olderFails);
        auto calls = std::make_shared<int>(0);
        fx_->service.route("GET", kThreadMessagesPath, [calls, olderFails](const StandInRequest&, StandInReply& reply) {
            if (++*calls == 1) {
                reply.sendLater(50, [olderFails](StandInReply& later) {
                    if (olderFails)
                        later.sendError(500, QStringLiteral("Upstream unavailable"));
                    else
                        later.sendData(threadSourceAnswer({ "old-2", "old-1" }));
                });
                return;
            }
            reply.sendData(threadSourceAnswer({ "new-2", "new-1" }));
        });
        makeSource(QStringLiteral("t1"), QStringLiteral("facebook"));
        testing_kit::AnswerWatch answers(QStringLiteral("/messages"));
        QCoro::connect(source_->refresh(), this, [] {});
        QVERIFY(fx_->service.waitForRequest("GET", QStringLiteral("/social-messaging/conversations/t1/messages")));
        QCoro::connect(source_->refresh(), this, [] {});
        QVERIFY(answers.wait(2));
        QCOMPARE(threadSourceIds(*source_), (QStringList { "new-1", "new-2" }));
        QVERIFY(!source_->isFetching());
        QVERIFY(!source_->errorMessage());
    }

    // The page words a failure itself: no shared toast, the error only while nothing is held.
    void failuresKeepWhatIsShown()
    {
        auto failing = std::make_shared<bool>(true);
        fx_->service.route("GET", kThreadMessagesPath, [failing](const StandInRequest&, StandInReply& reply) {
            if (*failing)
                reply.sendError(503, QStringLiteral("Try later"));
            else
                reply.sendData(threadSourceAnswer({ "m2", "m1" }));
        });
        makeSource(QStringLiteral("t1"), QStringLiteral("facebook"));
        LogCapture log(QStringLiteral("quenby.messaging"));
        fx_->run(source_->initialLoad());
        QCOMPARE(source_->errorMessage(), std::optional<QString>(QStringLiteral("Failed to load messages")));
        QVERIFY(!source_->isLoading());
        QVERIFY(source_->messages().isEmpty());
        QVERIFY(fx_->sink.notices.isEmpty());
        QVERIFY(!log.texts().filter(QStringLiteral("[MessagingThreadConversationDataSource] fetch failed: ")).isEmpty());

        *failing = false;
        fx_->run(source_->refresh());
        QVERIFY(!source_->errorMessage());
        QCOMPARE(source_->messages().size(), 2);

        *failing = true;
        QSignalSpy changes(source_.get(), &ChangeNotifier::changed);
        fx_->run(source_->refresh());
        QCOMPARE(changes.size(), 2); // loading, then done
        QCOMPARE(source_->messages().size(), 2);
        QVERIFY(!source_->errorMessage());
        QVERIFY(!source_->isLoading()); // a refresh after a success is not a first load
        QVERIFY(fx_->sink.notices.isEmpty());
    }

    // Reply drafts become cells; only PENDING ones dim; answers go to the drafts' service.
    void draftsAsCells()
    {
        makeSource(QStringLiteral("thread-demo"), QStringLiteral("instagram"), QStringLiteral("ig-1"));
        QSignalSpy changes(source_.get(), &ChangeNotifier::changed);
        fx_->run(drafts_->refresh());
        QVERIFY(changes.size() >= 1);
        QList<HitlInterruptCell> cells = source_->hitlCells();
        QCOMPARE(cells.size(), 2);
        QCOMPARE(cells.at(0).id, QStringLiteral("draft-1"));
        QVERIFY(!cells.at(0).payload.contains("dimmed"));
        const std::optional<PendingActionSnapshot> snapshot = MessagingThreadConversationDataSource::snapshotOf(cells.at(0));
        QVERIFY(snapshot);
        QCOMPARE(snapshot->status, QStringLiteral("PENDING"));
        QCOMPARE(snapshot->createdAt, cells.at(0).createdAt);
        QCOMPARE(snapshot->payload.value("text").toString(), QStringLiteral("Thanks for asking! We open at 9 on Saturdays."));

        changes.clear();
        source_->setActivePaDimmed(true);
        source_->setActivePaDimmed(true);
        QCOMPARE(changes.size(), 1);
        cells = source_->hitlCells();
        QCOMPARE(cells.at(0).payload.value("dimmed"), QJsonValue(true));
        QVERIFY(!cells.at(1).payload.contains("dimmed")); // EXECUTED

        fx_->run(source_->handleHitlAction(QStringLiteral("draft-1"), HitlAction::approve));
        QVERIFY(fx_->service.lastRequest("POST", QStringLiteral("/pending-actions/draft-1/approve")));
        QTRY_COMPARE(MessagingThreadConversationDataSource::snapshotOf(source_->hitlCells().at(0))->status, QStringLiteral("APPROVED"));

        // After dispose the drafts' changes no longer reach the source's listeners.
        source_->dispose();
        changes.clear();
        drafts_->notifyListeners();
        QCOMPARE(changes.size(), 0);
    }

    // The user's own words show at once as the page's, until the next fetch replaces the list.
    void optimisticOutgoingUntilTheNextFetch()
    {
        makeSource(seed_messaging::kFacebookThread, QStringLiteral("facebook"));
        fx_->run(source_->initialLoad());
        source_->appendOptimisticOutgoing(QStringLiteral("Yes, oat and almond."));
        const ConversationMessage last = source_->messages().last();
        QCOMPARE(last.id, QStringLiteral("local_%1").arg(fx_->clock.now().toMSecsSinceEpoch()));
        QCOMPARE(last.content, QStringLiteral("Yes, oat and almond."));
        QCOMPARE(last.createdAt, fx_->clock.now());
        QCOMPARE(last.metadata.value("outgoing"), QJsonValue(true));
        QCOMPARE(last.metadata.value("fromName").toString(), QStringLiteral("You"));
        fx_->run(source_->refresh());
        QCOMPARE(source_->messages().size(), 4);
    }

private:
    void makeSource(const QString& conversationId, const QString& platform, std::optional<QString> igAccountId = std::nullopt)
    {
        const QString pageId = conversationId == QLatin1String(seed_messaging::kFacebookThread) ? QString::fromLatin1(seed_messaging::kPageId)
                                                                                                 : QStringLiteral("page-1");
        source_ = std::make_unique<MessagingThreadConversationDataSource>(conversationId, igAccountId, pageId, drafts_.get(), platform,
                                                                          &fx_->clock);
    }

    std::unique_ptr<ApiSessionFixture> fx_;
    std::unique_ptr<PendingActionsForThreadService> drafts_;
    std::unique_ptr<MessagingThreadConversationDataSource> source_;
};

QUENBY_TEST(MessagingThreadDataSourceTest)
#include "messaging_thread_data_source_test.moc"
