#include "test_registry.h"

#include "models/messaging/social_conversation.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

QJsonObject messagingModelsJson(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

} // namespace

// Who a thread is with, and how strictly the inbox and thread answers are read.
class SocialMessagingModelsTest : public QObject {
    Q_OBJECT
private slots:
    void counterpartOfAThread_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("participants");
        QTest::addColumn<QString>("recipientId");
        QTest::addColumn<QString>("displayName");
        QTest::newRow("page and customer: the customer")
            << "facebook" << R"([{"id":"page-1","name":"Shop"},{"id":"c-1","name":"Dana"}])" << "c-1" << "Dana";
        QTest::newRow("customer alone") << "facebook" << R"([{"id":"c-1","name":"Dana"}])" << "c-1" << "Dana";
        QTest::newRow("no participants") << "facebook" << "[]" << "<none>" << "Unknown";
        QTest::newRow("instagram account is one of ours")
            << "instagram" << R"([{"id":"ig-1","username":"shop"},{"id":"c-2","username":"sam"}])" << "c-2" << "sam";
        QTest::newRow("both ours: the first") << "instagram" << R"([{"id":"ig-1","name":"A"},{"id":"page-1","name":"B"}])" << "ig-1"
                                              << "A";
        QTest::newRow("neither name nor username") << "facebook" << R"([{"id":"c-3"}])" << "c-3" << "Unknown";
    }
    void counterpartOfAThread()
    {
        QFETCH(QString, platform);
        QFETCH(QString, participants);
        QFETCH(QString, recipientId);
        QFETCH(QString, displayName);
        const QJsonObject json { { "id", "t1" },
                                 { "participants", QJsonObject { { "data", QJsonDocument::fromJson(participants.toUtf8()).array() } } } };
        const std::optional<QString> ig = platform == QLatin1String("instagram") ? std::optional<QString>(QStringLiteral("ig-1")) : std::nullopt;
        const auto conversation = SocialConversation::fromJson(json, QStringLiteral("page-1"), platform, ig);
        QVERIFY(conversation);
        QCOMPARE(conversation->recipientId().value_or(QStringLiteral("<none>")), recipientId);
        QCOMPARE(conversation->displayName(), displayName);
        QCOMPARE(conversation->pageId, QStringLiteral("page-1"));
        QCOMPARE(conversation->platform, platform);
        QCOMPARE(conversation->sourceIgAccountId, ig);
    }

    // The list reader stamps the request's identity into every row and reads the defaults.
    void listStampsTheRequestIntoEachRow()
    {
        const auto response = SocialConversationsResponse::fromJson(
            messagingModelsJson(R"({"data":[{"id":"a","snippet":"hi","updated_time":"2026-03-05T10:00:00+0000","unread_count":3,
                                   "message_count":7},{}],"paging":{"cursors":{"after":"x"}}})"),
            QStringLiteral("self"), QStringLiteral("whatsapp"));
        QVERIFY(response);
        QCOMPARE(response->data.size(), 2);
        QCOMPARE(response->data.at(0).unreadCount, 3);
        QCOMPARE(response->data.at(0).updatedTime, std::optional<QString>(QStringLiteral("2026-03-05T10:00:00+0000")));
        QCOMPARE(response->data.at(1).id, QString());
        QCOMPARE(response->data.at(1).unreadCount, 0);
        QVERIFY(!response->data.at(1).snippet);
        QCOMPARE(response->data.at(1).pageId, QStringLiteral("self"));
        QCOMPARE(response->data.at(1).platform, QStringLiteral("whatsapp"));
        QVERIFY(SocialConversationsResponse::fromJson({}, QStringLiteral("p"), QStringLiteral("facebook"))->data.isEmpty());
    }

    // A wrong type anywhere that is read fails the whole answer, also in members that are not kept.
    void wrongTypesFailTheWholeAnswer_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("json");
        QTest::newRow("unread count as text") << "conversations" << R"({"data":[{"id":"a"},{"id":"b","unread_count":"2"}]})";
        QTest::newRow("message count as text") << "conversations" << R"({"data":[{"id":"a","message_count":"7"}]})";
        QTest::newRow("participant email as number")
            << "conversations" << R"({"data":[{"participants":{"data":[{"id":"c","email":5}]}}]})";
        QTest::newRow("participants not an object") << "conversations" << R"({"data":[{"participants":[]}]})";
        QTest::newRow("paging cursor as number") << "conversations" << R"({"data":[],"paging":{"cursors":{"after":3}}})";
        QTest::newRow("data not a list") << "conversations" << R"({"data":{"id":"a"}})";
        QTest::newRow("element not an object") << "messages" << R"({"data":["hi"]})";
        QTest::newRow("message text as number") << "messages" << R"({"data":[{"id":"m","message":4}]})";
        QTest::newRow("sender not an object") << "messages" << R"({"data":[{"id":"m","from":"dana"}]})";
        QTest::newRow("recipients list of text") << "messages" << R"({"data":[{"id":"m","to":{"data":["dana"]}}]})";
    }
    void wrongTypesFailTheWholeAnswer()
    {
        QFETCH(QString, kind);
        QFETCH(QString, json);
        const QJsonObject object = messagingModelsJson(json.toUtf8().constData());
        QString error;
        const bool read = kind == QLatin1String("messages")
            ? SocialMessagesResponse::fromJson(object, QDateTime::currentDateTimeUtc(), &error).has_value()
            : SocialConversationsResponse::fromJson(object, QStringLiteral("p"), QStringLiteral("facebook"), std::nullopt, &error).has_value();
        QVERIFY(!read);
        QVERIFY2(!error.isEmpty(), "the failure names the field");
    }

    void messageFields()
    {
        const QDateTime readAt = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000, Qt::UTC);
        const auto response = SocialMessagesResponse::fromJson(
            messagingModelsJson(R"({"data":[
                {"id":"m1","message":"Hello","created_time":"2026-03-05T10:00:00+0000","from":{"id":"c","name":"Dana","email":"d@x"},
                 "to":{"data":[{"id":"p","name":"Shop"}]}},
                {"id":"m2","created_time":"yesterday","unsupported":true},
                {"id":"m3","unsupported":"true"}]})"),
            readAt);
        QVERIFY(response);
        QCOMPARE(response->data.size(), 3);
        const SocialDMMessage& first = response->data.at(0);
        QCOMPARE(first.message, std::optional<QString>(QStringLiteral("Hello")));
        QCOMPARE(first.from->name, QStringLiteral("Dana"));
        QCOMPARE(first.createdAt, QDateTime(QDate(2026, 3, 5), QTime(10, 0), Qt::UTC));
        QVERIFY(!first.unsupported);
        // A time that does not parse places the message at the moment of reading.
        QCOMPARE(response->data.at(1).createdTime, QStringLiteral("yesterday"));
        QCOMPARE(response->data.at(1).createdAt, readAt);
        QVERIFY(response->data.at(1).unsupported);
        QVERIFY(!response->data.at(1).message);
        // Only the JSON value true marks a message unsupported.
        QVERIFY(!response->data.at(2).unsupported);
    }
};

QUENBY_TEST(SocialMessagingModelsTest)
#include "social_messaging_models_test.moc"
