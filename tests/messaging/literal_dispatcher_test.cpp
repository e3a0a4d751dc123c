#include "test_registry.h"

#include "api_session_fixture.h"
#include "local_service_seeds.h"
#include "log_capture.h"
#include "seed_messaging.h"
#include "services/http/http_failure.h"
#include "services/messaging/literal_dispatcher.h"

#include <QTest>

#include <QCoroTask>

namespace {

struct LiteralSendOutcome {
    QString kind; // "ok", "http", "refused"
    int status = 0;
    std::optional<LiteralSendError::Kind> refusal;
    QString message;
};

QCoro::Task<LiteralSendOutcome> literalSendOutcome(LiteralSendBinding binding, QString text, std::optional<QList<Attachment>> files)
{
    LiteralSendOutcome outcome;
    try {
        co_await LiteralDispatcher::send(std::move(binding), std::move(text), std::move(files));
        outcome.kind = QStringLiteral("ok");
    } catch (const HttpFailure& error) {
        outcome.kind = QStringLiteral("http");
        outcome.status = error.status();
    } catch (const LiteralSendError& error) {
        outcome.kind = QStringLiteral("refused");
        outcome.refusal = error.kind();
        outcome.message = QString::fromUtf8(error.what());
    }
    co_return outcome;
}

Attachment literalTestFile(const QString& id)
{
    Attachment file;
    file.id = id;
    file.fileName = id + QStringLiteral(".pdf");
    return file;
}

} // namespace

// Verbatim sends to direct-message channels against the stand-in service.
class LiteralDispatcherTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>();
        seedMessaging(fx_->service, LocalHost::General);
        fx_->storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 3600 * 1000);
    }
    void cleanup() { fx_.reset(); }

    void targetKeysSortTheirIdentifiers_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whatsapp") << LiteralSendBinding::whatsappDm(QStringLiteral("+1 555"), QStringLiteral("Dana")).targetKey()
                                  << "whatsapp_dm:contactPhone=+1 555";
        QTest::newRow("messenger without a page id")
            << LiteralSendBinding::fbDm(QStringLiteral("c1"), std::nullopt, QStringLiteral("r1"), QStringLiteral("Dana")).targetKey()
            << "fb_dm:conversationId=c1;pageId=null;recipientId=r1";
        QTest::newRow("instagram sorts by name")
            << LiteralSendBinding::igDm(QStringLiteral("c1"), QStringLiteral("p1"), QStringLiteral("a1"), QStringLiteral("r1"), QStringLiteral("Dana")).targetKey()
            << "ig_dm:conversationId=c1;igAccountId=a1;pageId=p1;recipientId=r1";
        QTest::newRow("page owned") << LiteralSendBinding::pageOwned(QStringLiteral("Mail"), QStringLiteral("Sam"), QStringLiteral("t9")).targetKey()
                                    << "page_owned:id=t9";
    }
    void targetKeysSortTheirIdentifiers()
    {
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QCOMPARE(key, expected);
    }

    void addresseeAndLabelDoNotNameTheTarget()
    {
        auto one = LiteralSendBinding::igDm(QStringLiteral("c1"), QStringLiteral("p1"), QStringLiteral("a1"), QStringLiteral("r1"), QStringLiteral("Dana"));
        auto two = LiteralSendBinding::igDm(QStringLiteral("c1"), QStringLiteral("p1"), QStringLiteral("a1"), QStringLiteral("r1"), QStringLiteral("Dana Kim"));
        two.label = QStringLiteral("Other");
        QCOMPARE(one.targetKey(), two.targetKey());
        // The identifiers keep the constructor's order for the senders.
        QCOMPARE(one.params.at(1).first, QStringLiteral("pageId"));
        QCOMPARE(one.params.at(2).first, QStringLiteral("igAccountId"));
    }

    void eachChannelPostsItsBody_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("instagram with an account")
            << 0 << QByteArray("/social-messaging/conversations/ig-sam/reply")
            << QByteArray(R"({"platform":"instagram","pageId":"page-harbour","igAccountId":"ig-harbour","recipientId":"igsid-sam","message":"  See you there! "})");
        QTest::newRow("instagram without an account leaves the key out")
            << 1 << QByteArray("/social-messaging/conversations/ig-sam/reply")
            << QByteArray(R"({"platform":"instagram","pageId":"page-harbour","recipientId":"igsid-sam","message":"  See you there! "})");
        QTest::newRow("messenger") << 2 << QByteArray("/social-messaging/conversations/fb-dana/reply")
                                   << QByteArray(R"({"platform":"facebook","pageId":"page-harbour","recipientId":"psid-dana","message":"  See you there! "})");
        QTest::newRow("whatsapp: the phone is one encoded segment")
            << 3 << QByteArray("/whatsapp/messaging/conversations/%2B1%20555%200142/reply") << QByteArray(R"({"message":"  See you there! "})");
    }
    void eachChannelPostsItsBody()
    {
        QFETCH(int, channel);
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, body);
        QStringList sent;
        const auto onSent = [&sent](const QString& text) { sent.append(text); };
        const QString page = QString::fromLatin1(seed_messaging::kPageId);
        const LiteralSendBinding bindings[] = {
            LiteralSendBinding::igDm(QStringLiteral("ig-sam"), page, QString::fromLatin1(seed_messaging::kIgAccountId), QStringLiteral("igsid-sam"), QStringLiteral("Sam"), onSent),
            LiteralSendBinding::igDm(QStringLiteral("ig-sam"), page, std::nullopt, QStringLiteral("igsid-sam"), QStringLiteral("Sam"), onSent),
            LiteralSendBinding::fbDm(QString::fromLatin1(seed_messaging::kFacebookThread), page, QStringLiteral("psid-dana"), QStringLiteral("Dana"), onSent),
            LiteralSendBinding::whatsappDm(QStringLiteral("+1 555 0142"), QStringLiteral("Lee"), onSent),
        };
        const auto outcome = fx_->run(literalSendOutcome(bindings[channel], QStringLiteral("  See you there! "), QList<Attachment>()));
        QCOMPARE(outcome.kind, QStringLiteral("ok"));
        const auto request = fx_->service.lastRequest("POST");
        QVERIFY(request);
        QCOMPARE(request->rawPath, path);
        QCOMPARE(request->body, body);
        // The words go unchanged, and the page hears of them once, after the post.
        QCOMPARE(sent, QStringList { QStringLiteral("  See you there! ") });
    }

    // Refusals happen before any request and never report the words as sent.
    void refusalsPostNothing_data()
    {
        QTest::addColumn<int>("binding");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("files");
        QTest::addColumn<int>("refusal");
        QTest::addColumn<QString>("inMessage");
        QTest::newRow("page-owned target") << 0 << "hello" << 0 << int(LiteralSendError::Kind::unsupported) << "kind=page_owned";
        QTest::newRow("messenger without a page id") << 1 << "hello" << 0 << int(LiteralSendError::Kind::missingValue) << "pageId";
        QTest::newRow("files on a direct message") << 2 << "hello" << 2 << int(LiteralSendError::Kind::attachments) << "WhatsApp";
        QTest::newRow("files alone never post an empty message") << 2 << "" << 1 << int(LiteralSendError::Kind::attachments) << "WhatsApp";
        QTest::newRow("blank words") << 2 << "  \n" << 0 << int(LiteralSendError::Kind::emptyText) << "nothing to send";
    }
    void refusalsPostNothing()
    {
        QFETCH(int, binding);
        QFETCH(QString, text);
        QFETCH(int, files);
        QFETCH(int, refusal);
        QFETCH(QString, inMessage);
        int sent = 0;
        const auto onSent = [&sent](const QString&) { ++sent; };
        LiteralSendBinding bindings[] = {
            LiteralSendBinding::pageOwned(QStringLiteral("Mail"), QStringLiteral("Sam"), QStringLiteral("t9")),
            LiteralSendBinding::fbDm(QStringLiteral("fb-dana"), std::nullopt, QStringLiteral("psid-dana"), QStringLiteral("Dana"), onSent),
            LiteralSendBinding::whatsappDm(QStringLiteral("+1 555 0142"), QStringLiteral("Lee"), onSent),
        };
        QList<Attachment> attached;
        for (int i = 0; i < files; ++i)
            attached.append(literalTestFile(QStringLiteral("f%1").arg(i)));
        const auto outcome = fx_->run(literalSendOutcome(bindings[binding], text, attached));
        QCOMPARE(outcome.kind, QStringLiteral("refused"));
        QCOMPARE(int(*outcome.refusal), refusal);
        QVERIFY2(outcome.message.contains(inMessage), qPrintable(outcome.message));
        QVERIFY(!fx_->service.lastRequest("POST"));
        QCOMPARE(sent, 0);
    }

    // A server refusal passes through as the service's failure; onSent does not run.
    void aFailedPostIsNotReportedAsSent()
    {
        int sent = 0;
        LogCapture log(QStringLiteral("quenby.messaging"));
        const auto outcome = fx_->run(literalSendOutcome(
            LiteralSendBinding::whatsappDm(QString::fromLatin1(seed_messaging::kClosedWhatsAppThread), QStringLiteral("Lee"),
                                           [&sent](const QString&) { ++sent; }),
            QStringLiteral("Hello?"), std::nullopt));
        QCOMPARE(outcome.kind, QStringLiteral("http"));
        QCOMPARE(outcome.status, 422);
        QCOMPARE(sent, 0);
        QVERIFY(!log.texts().filter(QStringLiteral("[WhatsAppMessagingService] sendReply error: ")).isEmpty());
    }

private:
    std::unique_ptr<ApiSessionFixture> fx_;
};

QUENBY_TEST(LiteralDispatcherTest)
#include "literal_dispatcher_test.moc"
