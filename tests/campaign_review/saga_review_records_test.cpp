// The review records: which answers read, which drop a record, which fail the whole load, the ready rule
// and the server's key order of a post's variables.
#include "test_registry.h"

#include "models/saga_review.h"

#include <QJsonDocument>
#include <QTest>

namespace {

QJsonObject recordsJson(const QByteArray& json) { return QJsonDocument::fromJson(json).object(); }

// A review whose one section holds `row`, read with the text's own key order.
std::optional<SagaReviewResponse> recordsRead(const QByteArray& json, QString* error)
{
    const JsonKeyOrders orders = jsonKeyOrders(json);
    return SagaReviewResponse::fromJson(recordsJson(json), error, SagaReviewReadPlace { &orders, QString() });
}

QByteArray recordsWithRow(const QByteArray& row)
{
    return R"({"saga":{"id":"s1","status":"AWAITING_REVIEW"},"sections":[{"channel":"email","mode":"dm","rows":[)" + row + "]}]}";
}

} // namespace

class SagaReviewRecordsTest : public QObject {
    Q_OBJECT
private slots:
    void responseOutcomes_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("outcome"); // "read", "none" or "error"
        QTest::addColumn<int>("sections");
        QTest::newRow("saga without id") << QByteArray(R"({"saga":{"status":"OPEN"},"sections":[{"channel":"x","mode":"post"}]})") << "none" << 0;
        QTest::newRow("saga without status") << QByteArray(R"({"saga":{"id":"s1"}})") << "none" << 0;
        QTest::newRow("saga not an object") << QByteArray(R"({"saga":"s1"})") << "none" << 0;
        QTest::newRow("section without mode dropped, empty rows kept")
            << QByteArray(R"({"saga":{"id":"s1","status":"OPEN"},"sections":[{"channel":"x","rows":[{"postId":"p"}]},{"channel":"email","mode":"dm","rows":[]},7]})")
            << "read" << 1;
        QTest::newRow("totalPosts as text") << QByteArray(R"({"saga":{"id":"s1","status":"OPEN","totalPosts":"12"}})") << "error" << 0;
        QTest::newRow("canaryCount as text") << QByteArray(R"({"saga":{"id":"s1","status":"OPEN","canaryCount":"5"}})") << "error" << 0;
        QTest::newRow("counts with a text count") << QByteArray(R"({"saga":{"id":"s1","status":"OPEN","counts":{"failed":"1"}}})") << "error" << 0;
        QTest::newRow("reviewRequired as text is fine") << QByteArray(R"({"saga":{"id":"s1","status":"OPEN","reviewRequired":"true"}})") << "read" << 0;
        QTest::newRow("page limit as text") << QByteArray(R"({"saga":{"id":"s1","status":"OPEN"},"page":{"limit":"100"}})") << "error" << 0;
        QTest::newRow("row status as a number") << recordsWithRow(R"({"postId":"p1","status":3})") << "error" << 0;
        QTest::newRow("routing as a number") << recordsWithRow(R"({"postId":"p1","routing":5})") << "error" << 0;
        QTest::newRow("routing reason as a number") << recordsWithRow(R"({"postId":"p1","routing":{"reason":1}})") << "error" << 0;
        QTest::newRow("script as a list") << QByteArray(R"({"saga":{"id":"s1","status":"OPEN"},"sections":[{"channel":"x","mode":"post","header":{"script":[]}}]})")
                                          << "error" << 0;
    }
    void responseOutcomes()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, outcome);
        QFETCH(int, sections);
        QString error;
        const auto response = recordsRead(json, &error);
        QCOMPARE(response.has_value(), outcome == QLatin1String("read"));
        QCOMPARE(!error.isEmpty(), outcome == QLatin1String("error"));
        if (response)
            QCOMPARE(response->sections.size(), sections);
    }

    void sagaNumbersTruncate()
    {
        QString error;
        const auto response = recordsRead(R"({"saga":{"id":"s1","status":"COMPLETED","totalPosts":12.7,"releasedCount":-3.9}})", &error);
        QVERIFY2(response, qPrintable(error));
        QCOMPARE(response->saga.totalPosts, 12);
        QCOMPARE(response->saga.releasedCount, -3);
        QVERIFY(response->saga.isFinal());
        QVERIFY(response->sections.isEmpty());
    }

    void rowDefaultsAndReadiness()
    {
        QString error;
        const auto response = recordsRead(recordsWithRow(
            R"({"postId":"a","flags":[{"message":"no code"},"text",{"code":"c","message":"Missing phone"}],"target":"Ann","variables":[1,2]},)"
            R"({"postId":"b","flags":[{"message":"only one, without code"}],"media":[{"url":"u"},{"type":"IMAGE","url":"i.png"},3]},)"
            R"({"postId":"c","status":"pending"},)"
            R"({"status":"PENDING"},)"
            R"({"postId":"d","target":{"name":null,"handle":"@dee"},"result":{"transcript":"hi"},"content":{"text":"Hello"}})"), &error);
        QVERIFY2(response, qPrintable(error));
        const QList<SagaReviewRow> rows = response->allRows();
        QCOMPARE(rows.size(), 4); // the row without a post id is dropped
        QCOMPARE(rows.at(0).flags.size(), 1);
        QCOMPARE(rows.at(0).flags.first().message, QStringLiteral("Missing phone"));
        QVERIFY(!rows.at(0).isReady());
        QCOMPARE(rows.at(0).target.name, QStringLiteral("Unnamed"));
        QVERIFY(rows.at(0).variables.isEmpty());
        QVERIFY(rows.at(1).isReady()); // its only flag lacks a code
        QCOMPARE(rows.at(1).media.size(), 1);
        QCOMPARE(rows.at(1).media.first().typeLower(), QStringLiteral("image"));
        QCOMPARE(rows.at(2).status, QStringLiteral("pending"));
        QVERIFY(!rows.at(2).isReady());
        QCOMPARE(rows.at(3).status, QStringLiteral("PENDING"));
        QCOMPARE(rows.at(3).target.name, QStringLiteral("Unnamed"));
        QCOMPARE(rows.at(3).target.handle, std::optional<QString>(QStringLiteral("@dee")));
        QVERIFY(rows.at(3).result && rows.at(3).result->contains(QStringLiteral("transcript")));
        QCOMPARE(response->sections.first().flaggedCount(), 1);
        QCOMPARE(response->sections.first().readyCount(), 2);
    }

    void variablesKeepTheServersOrder()
    {
        const QByteArray json = recordsWithRow(R"({"postId":"p1","variables":{"zeta":"z","first_name":"Ann","count":3,"gone":null}})");
        QString error;
        const auto response = recordsRead(json, &error);
        QVERIFY2(response, qPrintable(error));
        const SagaReviewRow row = response->allRows().first();
        QCOMPARE(row.variables.keys, (QStringList { "zeta", "first_name", "count", "gone" }));
        QCOMPARE(sagaReviewTextForm(row.variables.value("count")), QStringLiteral("3"));
        QCOMPARE(sagaReviewTextForm(row.variables.value("gone"), QStringLiteral("null")), QStringLiteral("null"));
        // Without key orders the keys come as the object holds them.
        const auto plain = SagaReviewResponse::fromJson(recordsJson(json));
        QCOMPARE(plain->allRows().first().variables.keys, (QStringList { "count", "first_name", "gone", "zeta" }));
    }

    void headerPicksWhatItHas()
    {
        const auto header = SagaReviewHeader::fromJson(recordsJson(R"({"script":"Hi","flow":7,"brief":{"goal":"g"}})"));
        QVERIFY(header && header->script && !header->flow && header->brief);
        QVERIFY(SagaReviewHeader::fromJson(std::nullopt)->isEmpty());
        QVERIFY(SagaReviewHeader::fromJson(QJsonObject {})->isEmpty());
    }

    void keyOrderScannerSurvivesHostileText()
    {
        QByteArray deep(100000, '[');
        QVERIFY(jsonKeyOrders(deep).isEmpty());
        const JsonKeyOrders broken = jsonKeyOrders("{\"b\":1,\"a\":{\"y\":\"\\\"}\",\"x\":2},\"c\":");
        QCOMPARE(broken.value(QString()), (QStringList { "b", "a", "c" }));
        QCOMPARE(broken.value(QStringLiteral("/a")), (QStringList { "y", "x" }));
        const JsonKeyOrders escaped = jsonKeyOrders("{\"a\\/b\":{\"\\u00e9\":1,\"k~\":2}}");
        QCOMPARE(escaped.value(QStringLiteral("/a~1b")), (QStringList { QStringLiteral("é"), "k~" }));
    }
};

QUENBY_TEST(SagaReviewRecordsTest)
#include "saga_review_records_test.moc"
