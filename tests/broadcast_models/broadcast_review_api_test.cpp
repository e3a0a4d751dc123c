#include "api_session_fixture.h"
#include "seed_broadcast_screens.h"
#include "test_registry.h"

#include "services/broadcast_review/broadcast_review_api.h"
#include "services/http/api_http_client.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QUrl>

#include <memory>

namespace {

QString reviewFileText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<missing>");
}

} // namespace

class BroadcastReviewApiTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<ApiSessionFixture> fx_;

    QString base() const { return fx_->service.url().toString(); }
    QJsonObject media(const QString& name, const QJsonValue& filename) const
    {
        QJsonObject item { { "url", base() + "/broadcast-media/" + name } };
        if (!filename.isUndefined())
            item.insert("filename", filename);
        return item;
    }

private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>();
        fx_->storeTokens("access", "refresh", 3600 * 1000);
        seedBroadcastScreenRoutes(fx_->service);
        broadcastSeedPutRows(broadcastSeedDemoRows(base()));
    }
    void cleanup() { fx_.reset(); }

    void marksAManualPostWithAUtcMoment()
    {
        fx_->service.route("POST", "/broadcast/pending-actions/:id/approve", [](const StandInRequest&, StandInReply& reply) {
            reply.sendData(QJsonObject {});
        });
        const QDateTime now(QDate(2026, 12, 17), QTime(9, 30), QTimeZone("America/New_York"));
        const HttpResponse answer = fx_->run(BroadcastReviewApi::markPosted("bc/manual", now));
        QVERIFY(answer.isSuccess());
        const auto request = fx_->service.lastRequest("POST");
        QCOMPARE(request->rawPath, QByteArray("/broadcast/pending-actions/bc%2Fmanual/approve"));
        QCOMPARE(request->body, QByteArray(R"({"manuallyPosted":true,"postedAt":"2026-12-17T14:30:00.000Z"})"));
    }

    // The hash of the list the operator saw is checked by the server; a changed list is refused.
    void approvesAllOnlyForTheListShown()
    {
        const HttpResponse summary = fx_->run(BroadcastReviewApi::recipientsSummary("rp-21"));
        const QJsonObject data = summary.object().value("data").toObject();
        QCOMPARE(data.value("totalCount").toInt(), 21);
        QCOMPARE(data.value("channelMix").toObject(), (QJsonObject { { "sms", 4 }, { "whatsapp", 17 } }));
        const QString shownHash = data.value("recipientsHash").toString();

        QJsonObject changed = broadcastSeedRow("rp-21");
        QJsonObject payload = changed.value("payload").toObject();
        QJsonArray recipients = payload.value("recipients").toArray();
        recipients.removeLast();
        payload.insert("recipients", recipients);
        changed.insert("payload", payload);
        broadcastSeedPutRows({ changed });

        const HttpResponse refused = fx_->run(BroadcastReviewApi::approveAll("rp-21", shownHash));
        QCOMPARE(refused.status, 409);
        QCOMPARE(fx_->service.lastRequest("POST")->body, QByteArray("{\"recipientsHash\":\"" + shownHash.toUtf8() + "\"}"));
        QCOMPARE(broadcastSeedRow("rp-21").value("status").toString(), QStringLiteral("PENDING"));

        const HttpResponse withoutHash = fx_->run(BroadcastReviewApi::approveAll("rp-20", std::nullopt));
        QVERIFY(withoutHash.isSuccess());
        QCOMPARE(fx_->service.lastRequest("POST")->body, QByteArray("{}"));
        QCOMPARE(broadcastSeedRow("rp-20").value("status").toString(), QStringLiteral("EXECUTED"));
    }

    void approvesTheSelectionInOrder()
    {
        const HttpResponse answer = fx_->run(BroadcastReviewApi::approveRecipients("rp-21", { "s3", "s1" }));
        QVERIFY(answer.isSuccess());
        QCOMPARE(fx_->service.lastRequest("POST")->body, QByteArray(R"({"recipientIds":["s3","s1"]})"));
        const QJsonArray recipients = broadcastSeedRow("rp-21").value("payload").toObject().value("recipients").toArray();
        QVERIFY(recipients.at(0).toObject().value("approved").toBool());
        QVERIFY(!recipients.at(1).toObject().value("approved").toBool());
    }

    void namesDownloadedFilesSafely_data()
    {
        QTest::addColumn<QJsonValue>("filename");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << QJsonValue("a.jpg") << "a.jpg";
        QTest::newRow("folder parts dropped") << QJsonValue("photos/2026/a.jpg") << "a.jpg";
        QTest::newRow("backslash parts dropped") << QJsonValue("..\\..\\evil.exe") << "evil.exe";
        QTest::newRow("climbing out refused") << QJsonValue("../..") << "";
        QTest::newRow("dot refused") << QJsonValue(".") << "";
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << "file_1700";
        QTest::newRow("not text") << QJsonValue(42) << "file_1700";
        QTest::newRow("only a folder") << QJsonValue("photos/") << "file_1700";
    }
    void namesDownloadedFilesSafely()
    {
        QFETCH(QJsonValue, filename);
        QTEST(media_download::safeFileName(filename, 1700).value_or(QString()), "name");
    }

    void fetchesOnlySafeAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("mayFetch");
        QTest::addColumn<bool>("skipAuth");
        QTest::newRow("https elsewhere, without credentials") << "https://cdn.example.com/a.jpg" << true << true;
        QTest::newRow("plain http elsewhere refused") << "http://cdn.example.com/a.jpg" << false << true;
        QTest::newRow("file address refused") << "file:///etc/passwd" << false << true;
        QTest::newRow("no host refused") << "https:///a.jpg" << false << true;
        QTest::newRow("the API host keeps the session") << "{base}/broadcast-media/a.jpg" << true << false;
    }
    void fetchesOnlySafeAddresses()
    {
        QFETCH(QString, address);
        const QUrl url(address.replace("{base}", base()));
        QTEST(media_download::mayFetch(url), "mayFetch");
        QTEST(media_download::fetchOptions(url).extras.skipAuthInterceptor, "skipAuth");
    }

    void downloadsEachItemWithoutReplacingFiles()
    {
        QTemporaryDir folder;
        QFile existing(folder.filePath("rally.jpg"));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.write("mine");
        existing.close();

        const QList<QJsonObject> items {
            media("rally.jpg", "rally.jpg"),
            QJsonObject { { "filename", "no-address.jpg" } },
            media("stage.jpg", "photos/stage.jpg"),
            media("missing-1.jpg", "gone.jpg"),
            media("x.jpg", ".."),
            QJsonObject { { "url", "http://cdn.example.invalid/p.jpg" }, { "filename", "p.jpg" } },
            media("rally.jpg", "rally.jpg"),
            media("speech.mp4", QJsonValue(QJsonValue::Undefined)),
        };
        const MediaDownloadTally tally = fx_->run(BroadcastReviewApi::downloadAll(items, folder.path(), 1700));
        QCOMPARE(tally.downloaded, 4);
        QCOMPARE(tally.failed, 4);
        QCOMPARE(tally.files, (QStringList { folder.filePath("rally (1).jpg"), folder.filePath("stage.jpg"),
                                             folder.filePath("rally (2).jpg"), folder.filePath("file_1700") }));
        QCOMPARE(reviewFileText(folder.filePath("rally.jpg")), QStringLiteral("mine"));
        QCOMPARE(reviewFileText(folder.filePath("rally (1).jpg")), QStringLiteral("bytes of rally.jpg"));
        QCOMPARE(reviewFileText(folder.filePath("file_1700")), QStringLiteral("bytes of speech.mp4"));
        QVERIFY(!QFile::exists(folder.filePath("gone.jpg")));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), 5);
        // The refused and address-less items never reached the network.
        QCOMPARE(fx_->service.requestsTo("GET", "/broadcast-media/x.jpg").size(), 0);
        QCOMPARE(fx_->service.requestsTo("GET", "/broadcast-media/rally.jpg").size(), 2);
    }
};

QUENBY_TEST(BroadcastReviewApiTest)
#include "broadcast_review_api_test.moc"
