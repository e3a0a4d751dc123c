#include "test_registry.h"

#include "shared_models_fixtures.h"

#include "models/notification_model.h"
#include "models/notification_prefs.h"
#include "toolkit/fake_clock.h"

#include <QTest>

class NotificationModelsTest : public QObject {
    Q_OBJECT
private slots:
    void readsRows()
    {
        FakeClock clock;
        clock.setNow(QDateTime(QDate(2024, 5, 1), QTime(9, 30), Qt::UTC));

        const NotificationModel bare = NotificationModel::fromJson(smJson("{'title': 'Hi'}"), clock).value();
        QCOMPARE(bare.timestamp, clock.now());
        QVERIFY(!bare.id); // never the text "null"
        QVERIFY(!bare.read);
        QCOMPARE(bare.toJson().toJson(), QByteArray("{\"title\":\"Hi\",\"body\":\"\",\"timestamp\":\"2024-05-01T09:30:00.000Z\",\"read\":false}"));

        const NotificationModel numeric = NotificationModel::fromJson(
            smJson("{'id': 42, 'createdAt': '2024-04-30T08:00:00Z', 'readAt': '2024-04-30T09:00:00Z'}"), clock).value();
        QCOMPARE(*numeric.id, QStringLiteral("42"));
        QCOMPARE(numeric.timestamp, QDateTime(QDate(2024, 4, 30), QTime(8, 0), Qt::UTC));
        QVERIFY(numeric.read); // readAt alone marks it read

        const NotificationModel unread = NotificationModel::fromJson(smJson("{'read': false, 'readAt': '2024-04-30T09:00:00Z'}"), clock).value();
        QVERIFY(!unread.read);
        QVERIFY(NotificationModel::fromJson(smJson("{'isRead': true}"), clock).value().read);
    }

    void typeAndRoutingData()
    {
        const NotificationModel row = NotificationModel::fromJson(
            smJson("{'data': {'notificationType': 'DM', 'target': 'old', 'threadId': 't1', 'quiet': true}, 'target': 7}")).value();
        QCOMPARE(*row.type, QStringLiteral("DM"));
        const QJsonObject routing = row.routingData();
        QCOMPARE(routing.value(QLatin1StringView("notificationType")).toString(), QStringLiteral("DM"));
        QCOMPARE(routing.value(QLatin1StringView("target")).toString(), QStringLiteral("7"));
        QCOMPARE(routing.value(QLatin1StringView("threadId")).toString(), QStringLiteral("t1"));
        QVERIFY(row.quiet());
        QVERIFY(!row.suppressed());

        QCOMPARE(*NotificationModel::fromJson(smJson("{'data': {'type': 'NEWS'}}")).value().type, QStringLiteral("NEWS"));
        QCOMPARE(*NotificationModel::fromJson(smJson("{'type': 'A', 'data': {'notificationType': 'B'}}")).value().type, QStringLiteral("A"));
    }

    void foldingAndStories_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("foldedRows");
        QTest::addColumn<int>("foldedCount");
        QTest::newRow("count above the rows wins") << QByteArray("{'folded': [{}, {}], 'foldedCount': 5}") << 2 << 5;
        QTest::newRow("count below the rows is raised") << QByteArray("{'folded': [{}, {}], 'foldedCount': 1}") << 2 << 2;
        QTest::newRow("count as text is ignored") << QByteArray("{'folded': [{}, {}], 'foldedCount': '9'}") << 2 << 2;
        QTest::newRow("non-object folded entries are skipped") << QByteArray("{'folded': ['x', {'title': 'y'}]}") << 1 << 1;
        QTest::newRow("folded not a list") << QByteArray("{'folded': 'x'}") << 0 << 0;
        QTest::newRow("fractional count takes its whole part") << QByteArray("{'folded': [{}], 'foldedCount': 3.9}") << 1 << 3;
    }
    void foldingAndStories()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, foldedRows);
        QFETCH(int, foldedCount);
        const NotificationModel row = NotificationModel::fromJson(smJson(json)).value();
        QCOMPARE(row.folded.size(), foldedRows);
        QCOMPARE(row.foldedCount, foldedCount);
    }

    void storyIdSkipsEmptyCanonicalId()
    {
        QCOMPARE(NotificationModel::fromJson(smJson("{'data': {'canonicalEventId': '', 'documentRootId': 'd1'}}")).value().storyId(),
                 QStringLiteral("d1"));
        QCOMPARE(NotificationModel::fromJson(smJson("{'data': {'canonicalEventId': 'c1', 'documentRootId': 'd1'}}")).value().storyId(),
                 QStringLiteral("c1"));
        QCOMPARE(NotificationModel::fromJson(smJson("{'data': {'canonicalEventId': 5}}")).value().storyId(), std::nullopt);
    }

    void copyWithChangesOnlyItsFields()
    {
        const NotificationModel row = NotificationModel::fromJson(smJson("{'id': 'n1', 'title': 'T', 'folded': [{}]}")).value();
        const NotificationModel read = row.copyWith({ true, std::nullopt, std::nullopt });
        QVERIFY(read.read);
        QCOMPARE(read.folded.size(), 1);
        QCOMPARE(read.title, QStringLiteral("T"));
        QCOMPARE(read.copyWith({ std::nullopt, QList<NotificationModel>(), 0 }).folded.size(), 0);
        QVERIFY(read.copyWith({}).read);
    }

    void badRowsFailWithAModelError_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("timestamp a number") << QByteArray("{'timestamp': 17}");
        QTest::newRow("timestamp not a date") << QByteArray("{'timestamp': 'yesterday'}");
        QTest::newRow("createdAt not a date") << QByteArray("{'createdAt': '2024-13-45'}");
        QTest::newRow("title a number") << QByteArray("{'title': 1}");
        QTest::newRow("body a list") << QByteArray("{'body': []}");
        QTest::newRow("read as text") << QByteArray("{'read': 'yes'}");
        QTest::newRow("isRead a number") << QByteArray("{'isRead': 1}");
        QTest::newRow("data a list") << QByteArray("{'data': [1]}");
        QTest::newRow("a bad folded row") << QByteArray("{'folded': [{'title': 3}]}");
    }
    void badRowsFailWithAModelError()
    {
        QFETCH(QByteArray, json);
        QVERIFY(!NotificationModel::fromJson(smJson(json)));
    }

    void prefsRoundTrip()
    {
        const NotificationPrefs prefs = NotificationPrefs::fromJson(smJson(
            "{'version': 2.8, 'categories': {'news': {'email': true, 'minRelevanceScore': 0.7}, 'broken': 5, 'dm': {}},"
            " 'digest': {'morningHour': 7}}")).value();
        QCOMPARE(prefs.version, 2);
        QCOMPARE(prefs.categories.keys(), (QStringList { QStringLiteral("dm"), QStringLiteral("news") }));
        QCOMPARE(prefs.categories.value(QStringLiteral("news")).minRelevanceScore, 0);
        QCOMPARE(prefs.toJson().toJson(),
                 QByteArray("{\"version\":2,\"categories\":{\"dm\":{\"push\":true,\"email\":false,\"inApp\":true},"
                            "\"news\":{\"push\":true,\"email\":true,\"inApp\":true,\"minRelevanceScore\":0}},"
                            "\"digest\":{\"emailEnabled\":true,\"morningHour\":7,\"middayHour\":13,\"eveningHour\":19}}"));

        const NotificationPrefs empty = NotificationPrefs::fromJson(smJson("{'categories': 'none'}")).value();
        QCOMPARE(empty.version, 1);
        QVERIFY(empty.categories.isEmpty());
        QCOMPARE(empty.digest, DigestPrefs());

        const CategoryPrefs scored = CategoryPrefs::fromJson(smJson("{'minRelevanceScore': 3}")).value();
        QCOMPARE(scored.copyWith({ false, std::nullopt, std::nullopt, std::nullopt }).minRelevanceScore, 3);
        QVERIFY(!scored.copyWith({ false, std::nullopt, std::nullopt, std::nullopt }).push);
        QCOMPARE(prefs.copyWith(QMap<QString, CategoryPrefs>()).version, 2);
    }

    void badPrefsFail_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("version as text") << QByteArray("{'version': '2'}");
        QTest::newRow("digest a list") << QByteArray("{'digest': []}");
        QTest::newRow("digest hour as text") << QByteArray("{'digest': {'middayHour': 'noon'}}");
        QTest::newRow("category flag as text") << QByteArray("{'categories': {'news': {'push': 'on'}}}");
        QTest::newRow("category score as text") << QByteArray("{'categories': {'news': {'minRelevanceScore': 'high'}}}");
    }
    void badPrefsFail()
    {
        QFETCH(QByteArray, json);
        QVERIFY(!NotificationPrefs::fromJson(smJson(json)));
    }
};

QUENBY_TEST(NotificationModelsTest)
#include "notification_models_test.moc"
