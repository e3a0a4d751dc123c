#include "api_session_fixture.h"
#include "log_capture.h"
#include "seed_conversation_refs.h"
#include "local_service_seeds.h"
#include "test_registry.h"

#include "models/conversation_reference.h"
#include "services/chat/conversation_reference_api.h"
#include "services/http/api_http_client.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

Q_DECLARE_METATYPE(QList<ConversationReference>)

namespace {

ConversationReference referenceTestMake(QString kind, QString key, QString label, std::optional<QString> role = std::nullopt)
{
    return { std::move(kind), std::move(key), std::move(label), std::move(role) };
}

// Runs `ConversationReferenceApi::list` to its end.
QList<ConversationReference> referenceTestList(const QString& conversationId)
{
    return QCoro::waitFor(ConversationReferenceApi::list(conversationId));
}

} // namespace

class ConversationReferenceTest : public QObject {
    Q_OBJECT
private slots:
    void readsAList_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QList<ConversationReference>>("expected");
        QTest::newRow("all fields, ids and times not kept")
            << QByteArray(R"([{"id":"r1","kind":"email_thread","refKey":"t1","label":" Re: hours ","role":"OPENED_FROM","boundAt":"2026-01-01T00:00:00Z"}])")
            << true << QList { referenceTestMake("email_thread", "t1", "Re: hours", QStringLiteral("OPENED_FROM")) };
        QTest::newRow("a blank label reads as an e-mail thread whatever the kind")
            << QByteArray(R"([{"kind":"sheet_proposal","refKey":"s1","label":"   "},{"kind":"flow_run","refKey":"f1"}])")
            << true << QList { referenceTestMake("sheet_proposal", "s1", "Email thread"), referenceTestMake("flow_run", "f1", "Email thread") };
        QTest::newRow("an empty or missing key, no kind or no object is dropped, the others stay")
            << QByteArray(R"([{"kind":"email_thread","refKey":""},{"kind":"email_thread"},{"refKey":"k"},"text",3,null,{"kind":"flow_run","refKey":"f2","label":"Run"}])")
            << true << QList { referenceTestMake("flow_run", "f2", "Run") };
        QTest::newRow("nulls count as nothing")
            << QByteArray(R"([{"kind":"flow_run","refKey":"f3","label":null,"role":null,"id":null}])")
            << true << QList { referenceTestMake("flow_run", "f3", "Email thread") };
        QTest::newRow("a numeric id fails the whole list")
            << QByteArray(R"([{"kind":"flow_run","refKey":"f4"},{"id":7,"kind":"email_thread","refKey":"t"}])") << false << QList<ConversationReference> {};
        QTest::newRow("a label that is not text fails the whole list")
            << QByteArray(R"([{"kind":"flow_run","refKey":"f5","label":{"x":1}}])") << false << QList<ConversationReference> {};
        QTest::newRow("even on an element that gives no reference")
            << QByteArray(R"([{"refKey":"","boundAt":12}])") << false << QList<ConversationReference> {};
    }
    void readsAList()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, readable);
        QFETCH(QList<ConversationReference>, expected);
        QString error;
        const auto read = ConversationReference::listFromJson(QJsonDocument::fromJson(json).array(), &error);
        QCOMPARE(read.has_value(), readable);
        QCOMPARE(error.isEmpty(), readable);
        if (read)
            QCOMPARE(*read, expected);
    }

    void routesAndWireForm()
    {
        // Only an e-mail thread has a route; its key is one encoded path segment.
        QCOMPARE(referenceTestMake("email_thread", "a/b c", "x").route(), std::optional<QString>("/emails/a%2Fb%20c"));
        QCOMPARE(referenceTestMake("email_thread", "..", "x").route(), std::optional<QString>("/emails/%252E%252E"));
        QCOMPARE(referenceTestMake("sheet_proposal", "s1", "x").route(), std::nullopt);
        QVERIFY(referenceTestMake("email_thread", "t", "x").isEmailThread());
        QVERIFY(!referenceTestMake("Email_Thread", "t", "x").isEmailThread());

        QCOMPARE(referenceTestMake("flow_run", "f1", "Run").toJson().toJson(), QByteArray(R"({"kind":"flow_run","refKey":"f1","label":"Run"})"));
        QCOMPARE(referenceTestMake("flow_run", "f1", "Run", QStringLiteral("CHILD_OF")).toJson().toJson(),
            QByteArray(R"({"kind":"flow_run","refKey":"f1","label":"Run","role":"CHILD_OF"})"));
        // What is written reads back the same.
        const ConversationReference round = referenceTestMake("email_thread", "t9", "Thread", QStringLiteral("OPENED_FROM"));
        QCOMPARE(ConversationReference::fromJson(QJsonDocument::fromJson(round.toJson().toJson()).object()), std::optional(round));
    }
};

class ConversationReferenceApiTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>();
        seedConversationRefs(fx_->service, LocalHost::General);
    }
    void cleanup() { fx_.reset(); }

    void listsTheSeededReferencesAndBindsNewOnes()
    {
        using namespace seed_conversation_refs;
        QCOMPARE(referenceTestList(kDemoConversationId),
            (QList { referenceTestMake("email_thread", kDemoReferenceKey, kDemoReferenceLabel, QStringLiteral("OPENED_FROM")) }));

        // Binding always sends the role "OPENED_FROM" and the provenance, whatever role the reference had.
        QCoro::waitFor(ConversationReferenceApi::bind(QStringLiteral("c 2/x"),
            referenceTestMake("sheet_proposal", "s-7", "Price sheet", QStringLiteral("CHILD_OF"))));
        const auto posted = fx_->service.lastRequest("POST");
        QVERIFY(posted);
        QCOMPARE(posted->rawPath, QByteArray("/conversations/c%202%2Fx/references"));
        QCOMPARE(posted->body, QByteArray(R"({"kind":"sheet_proposal","refKey":"s-7","label":"Price sheet","role":"OPENED_FROM","provenance":"operator_ask"})"));
        QCOMPARE(referenceTestList(QStringLiteral("c 2/x")),
            (QList { referenceTestMake("sheet_proposal", "s-7", "Price sheet", QStringLiteral("OPENED_FROM")) }));
        QVERIFY(fx_->sink.notices.isEmpty());
    }

    void readsTheAnswersShapes_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("count");
        QTest::newRow("a bare list") << QByteArray(R"([{"kind":"flow_run","refKey":"f"}])") << 1;
        QTest::newRow("a list under data") << QByteArray(R"({"status":"success","data":[{"kind":"flow_run","refKey":"f"},{"kind":"x","refKey":"y"}]})") << 2;
        QTest::newRow("an object under data") << QByteArray(R"({"data":{"references":[]}})") << -1;
        QTest::newRow("not JSON") << QByteArray("<html>") << -1;
        QTest::newRow("an element of the wrong type") << QByteArray(R"([{"kind":"flow_run","refKey":"f","role":true}])") << -1;
    }
    void readsTheAnswersShapes()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, count);
        fx_->service.route("GET", "/conversations/:id/references", [body](const StandInRequest&, StandInReply& reply) {
            reply.send(200, body, "application/json");
        });
        LogCapture log(QStringLiteral("quenby.chat"));
        QCOMPARE(referenceTestList(QStringLiteral("c1")).size(), std::max(count, 0));
        const bool logged = log.texts().filter(QStringLiteral("[ConversationReferenceApi] list failed: ")).size() == 1;
        QCOMPARE(logged, count < 0);
    }

    void failuresAreLoggedNeverRaisedNorToasted()
    {
        fx_->service.route("*", "/conversations/:id/references", [](const StandInRequest&, StandInReply& reply) {
            reply.sendError(500, QStringLiteral("references are down"));
        });
        LogCapture log(QStringLiteral("quenby.chat"));
        QVERIFY(referenceTestList(QStringLiteral("c1")).isEmpty());
        QCoro::waitFor(ConversationReferenceApi::bind(QStringLiteral("c1"), referenceTestMake("flow_run", "f", "Run")));
        const QStringList texts = log.texts();
        QCOMPARE(texts.filter(QStringLiteral("[ConversationReferenceApi] list failed: HTTP 500")).size(), 1);
        QCOMPARE(texts.filter(QStringLiteral("[ConversationReferenceApi] bind failed: HTTP 500")).size(), 1);
        QVERIFY(fx_->sink.notices.isEmpty());

        // An empty id is refused before anything is sent.
        const qsizetype before = fx_->service.requests().size();
        QVERIFY(referenceTestList(QString()).isEmpty());
        QCoro::waitFor(ConversationReferenceApi::bind(QString(), referenceTestMake("flow_run", "f", "Run")));
        QCOMPARE(fx_->service.requests().size(), before);
    }

private:
    std::unique_ptr<ApiSessionFixture> fx_;
};

QUENBY_TEST(ConversationReferenceTest)
QUENBY_TEST(ConversationReferenceApiTest)

#include "conversation_reference_test.moc"
