#include "test_registry.h"

#include "api_session_fixture.h"
#include "local_service_seeds.h"
#include "log_capture.h"
#include "seed_messaging.h"
#include "services/http/http_failure.h"
#include "services/messaging/social_messaging_service.h"
#include "services/messaging/whatsapp_messaging_service.h"
#include "services/service_state_error.h"
#include "services/auth/auth_service.h"
#include "services/social/sm_account_service.h"
#include "utils/friendly_error.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <QCoroTask>

namespace {

template <typename T>
struct MessagingCallOutcome {
    QString kind; // "ok", "http", "state"
    int status = 0;
    QJsonValue body;
    QString friendly;
    T value {};
};

template <typename T>
QCoro::Task<MessagingCallOutcome<T>> messagingCallOutcome(QCoro::Task<T> task)
{
    MessagingCallOutcome<T> outcome;
    try {
        outcome.value = co_await std::move(task);
        outcome.kind = QStringLiteral("ok");
    } catch (const HttpFailure& error) {
        outcome.kind = QStringLiteral("http");
        outcome.status = error.status();
        outcome.body = error.body();
        outcome.friendly = friendlyErrorMessage(error);
    } catch (const ServiceStateError&) {
        outcome.kind = QStringLiteral("state");
    }
    co_return outcome;
}

QCoro::Task<bool> messagingCallVoid(QCoro::Task<> task) // a void call as a bool outcome
{
    co_await std::move(task);
    co_return true;
}

} // namespace

// The Messenger, Instagram and WhatsApp inbox clients against the stand-in service.
class SocialMessagingServiceTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>();
        seedMessaging(fx_->service, LocalHost::General);
        fx_->storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 3600 * 1000);
    }
    void cleanup() { fx_.reset(); }

    void conversationListsAskForTheirAccount()
    {
        const auto instagram = fx_->run(messagingCallOutcome(SocialMessagingService::getConversations(
            QString::fromLatin1(seed_messaging::kIgAccountId), seed_messaging::kPageId, QStringLiteral("instagram"))));
        QCOMPARE(instagram.kind, QStringLiteral("ok"));
        QCOMPARE(fx_->service.lastRequest("GET")->rawQuery, QByteArray("platform=instagram&pageId=page-harbour&igAccountId=ig-harbour&limit=25"));
        QCOMPARE(instagram.value.data.size(), 2);
        for (const SocialConversation& row : instagram.value.data) {
            QCOMPARE(row.platform, QStringLiteral("instagram"));
            QCOMPARE(row.pageId, QStringLiteral("page-harbour"));
            QCOMPARE(row.sourceIgAccountId, std::optional<QString>(QStringLiteral("ig-harbour")));
        }
        QCOMPARE(instagram.value.data.first().displayName(), QStringLiteral("sam.loves.latte"));

        const auto facebook = fx_->run(messagingCallOutcome(
            SocialMessagingService::getConversations(std::nullopt, seed_messaging::kPageId, QStringLiteral("facebook"))));
        QCOMPARE(fx_->service.lastRequest("GET")->rawQuery, QByteArray("platform=facebook&pageId=page-harbour&limit=25"));
        QCOMPARE(facebook.value.data.size(), 2);
        QCOMPARE(facebook.value.data.first().recipientId(), std::optional<QString>(QStringLiteral("psid-dana")));
        QVERIFY(!facebook.value.data.first().sourceIgAccountId);

        // The page id goes into the query even when there is none.
        fx_->run(messagingCallOutcome(SocialMessagingService::getConversations(std::nullopt, QString(), QStringLiteral("facebook"))));
        QCOMPARE(fx_->service.lastRequest("GET")->rawQuery, QByteArray("platform=facebook&pageId=&limit=25"));

        const auto whatsapp = fx_->run(messagingCallOutcome(WhatsAppMessagingService::getConversations()));
        QCOMPARE(fx_->service.lastRequest("GET")->rawQuery, QByteArray("limit=25"));
        QCOMPARE(whatsapp.value.data.size(), 2);
        QCOMPARE(whatsapp.value.data.first().pageId, QStringLiteral("self"));
        QCOMPARE(whatsapp.value.data.first().platform, QStringLiteral("whatsapp"));
        QCOMPARE(whatsapp.value.data.first().displayName(), QStringLiteral("Priya Natarajan"));
    }

    // Ids from routes and the server are one encoded path segment; WhatsApp threads ask for 50 messages.
    void threadIdsAreOnePathSegment()
    {
        const auto whatsapp = fx_->run(messagingCallOutcome(WhatsAppMessagingService::getMessages(seed_messaging::kClosedWhatsAppThread)));
        QCOMPARE(whatsapp.kind, QStringLiteral("ok"));
        auto request = fx_->service.lastRequest("GET");
        QCOMPARE(request->rawPath, QByteArray("/whatsapp/messaging/conversations/%2B1%20555%200123/messages"));
        QCOMPARE(request->rawQuery, QByteArray("limit=50"));
        QCOMPARE(whatsapp.value.data.size(), 1);

        fx_->run(messagingCallOutcome(SocialMessagingService::getMessages(QStringLiteral("+1 555/0100"), std::nullopt,
                                                                          QStringLiteral("p 1"), QStringLiteral("facebook"))));
        request = fx_->service.lastRequest("GET");
        QCOMPARE(request->rawPath, QByteArray("/social-messaging/conversations/%2B1%20555%2F0100/messages"));
        QCOMPARE(request->rawQuery, QByteArray("platform=facebook&pageId=p+1&limit=25"));

        const auto thread = fx_->run(messagingCallOutcome(SocialMessagingService::getMessages(
            seed_messaging::kFacebookThread, std::nullopt, seed_messaging::kPageId, QStringLiteral("facebook"))));
        QCOMPARE(thread.value.data.size(), 4);
        QCOMPARE(thread.value.data.first().message, std::optional<QString>(QStringLiteral("And is there parking nearby?")));
    }

    void answerShapes_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("count");
        QTest::newRow("envelope around a list object") << QByteArray(R"({"status":"success","data":{"data":[{"id":"m"}]}})") << "ok" << 1;
        QTest::newRow("list object without envelope reads as a bare list") << QByteArray(R"({"data":[{"id":"m"},{"id":"n"}]})") << "ok" << 0;
        QTest::newRow("envelope around a bare list") << QByteArray(R"({"status":"success","data":[{"id":"m"}]})") << "ok" << 0;
        QTest::newRow("null data reads the body") << QByteArray(R"({"status":"success","data":null})") << "ok" << 0;
        QTest::newRow("empty body") << QByteArray() << "ok" << 0;
        QTest::newRow("bare list fails") << QByteArray(R"([{"id":"m"}])") << "state" << 0;
        QTest::newRow("text fails") << QByteArray("upstream busy") << "state" << 0;
        QTest::newRow("wrong field type fails") << QByteArray(R"({"data":{"data":[{"id":7}]}})") << "state" << 0;
    }
    void answerShapes()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, kind);
        QFETCH(int, count);
        fx_->service.route("GET", "/whatsapp/messaging/conversations/:phone/messages", [body](const StandInRequest&, StandInReply& reply) {
            reply.send(200, body, "application/json");
        });
        LogCapture log(QStringLiteral("quenby.messaging"));
        const auto outcome = fx_->run(messagingCallOutcome(WhatsAppMessagingService::getMessages(QStringLiteral("+1"))));
        QCOMPARE(outcome.kind, kind);
        QCOMPARE(outcome.value.data.size(), count);
        const bool logged = !log.texts().filter(QStringLiteral("[WhatsAppMessagingService] getMessages error: ")).isEmpty();
        QCOMPARE(logged, kind != QLatin1String("ok"));
    }

    // A read keeps the shared error toast unless its caller words the failure itself.
    void failedReadsToastUnlessTheCallerWordsIt()
    {
        fx_->service.route("GET", "/social-messaging/conversations/:cid/messages", [](const StandInRequest&, StandInReply& reply) {
            reply.sendError(500, QStringLiteral("Upstream unavailable"));
        });
        LogCapture log(QStringLiteral("quenby.messaging"));
        const auto loud = fx_->run(messagingCallOutcome(
            SocialMessagingService::getMessages(QStringLiteral("t1"), std::nullopt, QStringLiteral("p"), QStringLiteral("facebook"))));
        QCOMPARE(loud.kind, QStringLiteral("http"));
        QCOMPARE(loud.status, 500);
        QCOMPARE(fx_->sink.notices.size(), 1);
        QVERIFY(!log.texts().filter(QStringLiteral("[SocialMessagingService] getMessages error: ")).isEmpty());

        const auto quiet = fx_->run(messagingCallOutcome(SocialMessagingService::getMessages(
            QStringLiteral("t1"), std::nullopt, QStringLiteral("p"), QStringLiteral("facebook"), true)));
        QCOMPARE(quiet.kind, QStringLiteral("http"));
        QCOMPARE(fx_->sink.notices.size(), 1);
    }

    void repliesPostTheirBodyInOrder()
    {
        QVERIFY(fx_->run(messagingCallVoid(SocialMessagingService::sendReply(QStringLiteral("ig-sam"), QStringLiteral("See you there!"),
                                                                              seed_messaging::kPageId, QStringLiteral("instagram"),
                                                                              QStringLiteral("igsid-sam"), QString::fromLatin1(seed_messaging::kIgAccountId)))));
        auto request = fx_->service.lastRequest("POST");
        QCOMPARE(request->rawPath, QByteArray("/social-messaging/conversations/ig-sam/reply"));
        QCOMPARE(request->body, QByteArray(R"({"platform":"instagram","pageId":"page-harbour","igAccountId":"ig-harbour","recipientId":"igsid-sam","message":"See you there!"})"));
        // The reply is kept: the thread's next read shows it first.
        const auto thread = fx_->run(messagingCallOutcome(SocialMessagingService::getMessages(
            QStringLiteral("ig-sam"), QString::fromLatin1(seed_messaging::kIgAccountId), seed_messaging::kPageId, QStringLiteral("instagram"))));
        QCOMPARE(thread.value.data.first().message, std::optional<QString>(QStringLiteral("See you there!")));

        QVERIFY(fx_->run(messagingCallVoid(WhatsAppMessagingService::sendReply(QStringLiteral("+1 555 0142"), QStringLiteral("Yes, it is free.")))));
        request = fx_->service.lastRequest("POST");
        QCOMPARE(request->rawPath, QByteArray("/whatsapp/messaging/conversations/%2B1%20555%200142/reply"));
        QCOMPARE(request->body, QByteArray(R"({"message":"Yes, it is free."})"));
    }

    // A thread whose reply window has closed refuses with the server's own words and outcome.
    void closedWindowReadsAsItsError()
    {
        const auto outcome = fx_->run(messagingCallOutcome(
            [](QString phone) -> QCoro::Task<bool> { co_await WhatsAppMessagingService::sendReply(phone, QStringLiteral("Hello?")); co_return true; }(
                QString::fromLatin1(seed_messaging::kClosedWhatsAppThread))));
        QCOMPARE(outcome.kind, QStringLiteral("http"));
        QCOMPARE(outcome.status, 422);
        QCOMPARE(outcome.body.toObject().value(QStringLiteral("outcome")).toString(), QStringLiteral("window_closed"));
        QCOMPARE(outcome.friendly, QString::fromLatin1(seed_messaging::kWindowClosedMessage));
    }

    // The accounts of a category, for the signed-in user; a malformed account fails the list.
    void accountsOfTheSignedInUser()
    {
        const auto anonymous = fx_->run(messagingCallOutcome(SMAccountService::getAccounts(QStringLiteral("WHATSAPP"))));
        QCOMPARE(fx_->service.lastRequest("GET")->rawPath, QByteArray("/sm-accounts/"));
        QCOMPARE(anonymous.value.size(), 1);
        QCOMPARE(anonymous.value.first().upperPlatform(), QStringLiteral("WHATSAPP"));

        User user;
        user.id = QStringLiteral("user 1");
        AuthService::instance().setCurrentUser(user);
        const auto social = fx_->run(messagingCallOutcome(SMAccountService::getAccounts(QStringLiteral("SOCIAL"))));
        AuthService::instance().setCurrentUser(std::nullopt);
        auto request = fx_->service.lastRequest("GET");
        QCOMPARE(request->rawPath, QByteArray("/sm-accounts/user%201"));
        QCOMPARE(request->rawQuery, QByteArray("category=SOCIAL"));
        QCOMPARE(social.value.size(), 4);
        QCOMPARE(social.value.at(2).platformUserId, std::optional<QString>(QStringLiteral("ig-harbour")));
        QCOMPARE(social.value.at(2).metadata->value("linkedFacebookPageId").toString(), QStringLiteral("page-harbour"));

        fx_->service.route("GET", "/sm-accounts/", [](const StandInRequest&, StandInReply& reply) {
            reply.sendData(QJsonObject { { "accounts", QJsonArray { QJsonObject { { "platform", "FACEBOOK" } },
                                                                     QJsonObject { { "platform", "FACEBOOK" }, { "display_name", 5 } } } } });
        });
        LogCapture log(QStringLiteral("quenby.service"));
        const auto malformed = fx_->run(messagingCallOutcome(SMAccountService::getAccounts(QStringLiteral("SOCIAL"), true)));
        QCOMPARE(malformed.kind, QStringLiteral("state"));
        QVERIFY(!log.texts().filter(QStringLiteral("[SMAccountService] getAccounts error: ")).isEmpty());
    }

private:
    std::unique_ptr<ApiSessionFixture> fx_;
};

QUENBY_TEST(SocialMessagingServiceTest)
#include "social_messaging_service_test.moc"
