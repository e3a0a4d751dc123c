#include "test_registry.h"

#include "models/pending_action/broadcast_post.h"
#include "utils/json_writer.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <QTimeZone>

namespace {

QJsonObject postRow(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text).replace('\'', '"')).object();
}

QStringList postFilenames(const QList<QJsonObject>& items)
{
    QStringList names;
    for (const QJsonObject& item : items)
        names << item.value("filename").toString();
    return names;
}

} // namespace

class BroadcastPostTest : public QObject {
    Q_OBJECT

private slots:
    void readsThePostText_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("text");
        QTest::newRow("text wins") << "{'content':{'text':'Hello','caption':'Cap'}}" << "Hello";
        QTest::newRow("caption when text is null") << "{'content':{'text':null,'caption':'Cap'}}" << "Cap";
        QTest::newRow("an empty text stays empty") << "{'content':{'text':'','caption':'Cap'}}" << "";
        QTest::newRow("content given as a string") << "{'content':'Plain words'}" << "Plain words";
        QTest::newRow("no content") << "{}" << "";
    }
    void readsThePostText()
    {
        QFETCH(QString, row);
        QFETCH(QString, text);
        QCOMPARE(broadcast_post::contentText(postRow(row.toUtf8())), text);
    }

    void sortsMediaByExactType()
    {
        const QJsonObject row = postRow(
            "{'content':{'media':[{'type':'IMAGE','filename':'a'},'junk',{'type':'image','filename':'lower'},"
            "{'type':'VIDEO','filename':'v'},{'type':'IMAGE','filename':'b'}],'documents':[{'filename':'d'},3]}}");
        QCOMPARE(broadcast_post::mediaItems(row).size(), 4);
        QCOMPARE(postFilenames(broadcast_post::imageItems(row)), (QStringList { "a", "b" }));
        QCOMPARE(postFilenames(broadcast_post::videoItems(row)), (QStringList { "v" }));
        QCOMPARE(postFilenames(broadcast_post::documentItems(row)), (QStringList { "d" }));
        QVERIFY(broadcast_post::imageItems(postRow("{'content':'text only'}")).isEmpty());
        QVERIFY(broadcast_post::mediaItems(postRow("{'content':{'media':{'type':'IMAGE'}}}")).isEmpty());
    }

    void picksTilesAndDocumentLabels()
    {
        QCOMPARE(broadcast_post::imageTileAddress(postRow("{'url':'u','thumbnailUrl':'t'}")), QStringLiteral("t"));
        QCOMPARE(broadcast_post::imageTileAddress(postRow("{'url':'u'}")), QStringLiteral("u"));
        QCOMPARE(broadcast_post::videoTileAddress(postRow("{'url':'u'}")), QString());
        QCOMPARE(broadcast_post::documentLabel(postRow("{'filename':'brief.pdf'}"), 1), QStringLiteral("brief.pdf"));
        QCOMPARE(broadcast_post::documentLabel(postRow("{'url':'x'}"), 2), QStringLiteral("Document 2"));
    }

    void wordsTheSummary_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("meta");
        QTest::newRow("leader, every meta part")
            << "{'leaderName':'Dana','invokingUserId':'u1','action':'post','campaignName':'Spring','status':'PENDING'}"
            << "Dana is requesting your approval" << "POST • Spring • PENDING";
        QTest::newRow("invoking user when no leader") << "{'invokingUserId':'u1','status':'FAILED'}"
                                                      << "u1 is requesting your approval" << "FAILED";
        QTest::newRow("empty leader is used as it is") << "{'leaderName':'','invokingUserId':'u1','campaignName':''}"
                                                       << "Approval requested" << "";
    }
    void wordsTheSummary()
    {
        QFETCH(QString, row);
        QFETCH(QString, heading);
        QFETCH(QString, meta);
        QCOMPARE(broadcast_post::requesterHeading(postRow(row.toUtf8())), heading);
        QCOMPARE(broadcast_post::metaLine(postRow(row.toUtf8())), meta);
    }

    void wordsThePanelAndDownloads()
    {
        QVERIFY(broadcast_post::needsReconnect(postRow("{'reason':'no_oauth_credentials'}")));
        QVERIFY(!broadcast_post::needsReconnect(postRow("{'reason':'other'}")));
        QCOMPARE(broadcast_post::manualPostHint("Instagram"),
                 QStringLiteral("Once you have posted this on Instagram, mark it done here so I can track it."));
        QCOMPARE(broadcast_post::manualPostHint(""),
                 QStringLiteral("Once you have posted this on the platform, mark it done here so I can track it."));
        QCOMPARE(broadcast_post::downloadButtonLabel("documents", 2), QStringLiteral("Download Documents (2)"));
        QCOMPARE(broadcast_post::downloadToastText(3, 0, "videos"), QStringLiteral("Downloaded 3 videos"));
        QCOMPARE(broadcast_post::downloadToastText(2, 1, "images"), QStringLiteral("Downloaded 2 images (1 failed)"));
    }

    void sendsThePostedMomentInUtc()
    {
        const QDateTime local(QDate(2026, 12, 17), QTime(16, 5, 9, 42), QTimeZone("Europe/Berlin"));
        QCOMPARE(broadcast_post::manualPostBody(local).toJson(),
                 QByteArray(R"({"manuallyPosted":true,"postedAt":"2026-12-17T15:05:09.042Z"})"));
    }
};

QUENBY_TEST(BroadcastPostTest)
#include "broadcast_post_test.moc"
