#include "api_session_fixture.h"
#include "local_service_seeds.h"
#include "seed_approvals.h"
#include "seed_pending_detail.h"
#include "test_registry.h"

#include "pages/pending_action/pending_action_detail_host.h"
#include "pages/pending_action/pending_action_screens.h"
#include "utils/pending_action_platform.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

// The detail page's shared text functions, platform readers, screen table and the stand-in's store.
class PendingDetailFrameTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { clearPendingDetailRows(); }

    void truncatesAtEightyCharacters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const QString eighty(80, QLatin1Char('a'));
        QTest::newRow("80 characters unchanged") << eighty << eighty;
        QTest::newRow("81 characters: 79 and an ellipsis") << eighty + QLatin1Char('b') << QString(79, QLatin1Char('a')) + QChar(0x2026);
        QTest::newRow("trailing blanks of the head dropped")
            << QString(77, QLatin1Char('a')) + QStringLiteral("   tail") << QString(77, QLatin1Char('a')) + QChar(0x2026);
        QTest::newRow("empty") << QString() << QString();
    }
    void truncatesAtEightyCharacters()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(PendingActionDetailHost::truncate(text), expected);
    }

    void listsTextsOfAnyValue()
    {
        const QJsonValue list = QJsonDocument::fromJson(R"([" a ", "", null, 3, true, "b"])").array();
        QCOMPARE(PendingActionDetailHost::asStringList(list), (QStringList { " a ", "3", "true", "b" }));
        QVERIFY(PendingActionDetailHost::asStringList(QJsonValue(QStringLiteral("a"))).isEmpty());
    }

    void readsThePlatformOnlyWhereItIsSafe_data()
    {
        QTest::addColumn<QString>("config");
        QTest::addColumn<QString>("web");
        QTest::addColumn<QString>("app");
        QTest::newRow("https and a known app") << R"j({"platformWebUrl":"https://x.test/a","platformAppScheme":"instagram://user?u=1"})j"
                                                << "https://x.test/a" << "instagram://user?u=1";
        QTest::newRow("plain http refused") << R"j({"platformWebUrl":"http://x.test/a"})j" << "" << "";
        QTest::newRow("script and file refused") << R"j({"platformWebUrl":"javascript:alert(1)","platformAppScheme":"file:///etc/passwd"})j"
                                                  << "" << "";
        QTest::newRow("unknown app scheme refused") << R"j({"platformAppScheme":"ms-settings:privacy"})j" << "" << "";
        QTest::newRow("not texts") << R"j({"platformWebUrl":3,"platformAppScheme":true})j" << "" << "";
    }
    void readsThePlatformOnlyWhereItIsSafe()
    {
        QFETCH(QString, config);
        QFETCH(QString, web);
        QFETCH(QString, app);
        const QJsonObject row { { "platformConfig", QJsonDocument::fromJson(config.toUtf8()).object() } };
        QCOMPARE(platformWebUrl(row).value_or(QString()), web);
        QCOMPARE(platformAppScheme(row).value_or(QString()), app);
    }

    void namesThePlatform()
    {
        QCOMPARE(platformName(QJsonObject { { "platform", "instagram" } }), QStringLiteral("INSTAGRAM"));
        QCOMPARE(platformName(QJsonObject { { "platform", "x" }, { "platformConfig", QJsonObject { { "platformName", "" } } } }), QString());
        QCOMPARE(platformName(QJsonObject {}), QStringLiteral("Platform"));
        QVERIFY(supportsApiPosting(QJsonObject { { "platformConfig", QJsonObject { { "supportsApiPosting", true } } } }));
        QVERIFY(!supportsApiPosting(QJsonObject { { "platformConfig", QJsonObject { { "supportsApiPosting", "true" } } } }));
        QCOMPARE(platformColor(QStringLiteral("LinkedIn")), QColor::fromRgba(0xFF0A66C2));
        QCOMPARE(platformColor(QStringLiteral("mastodon")), QColor::fromRgba(0xFF5C5850));
    }

    void screenTableKeepsItsOrderAndEmptySlots()
    {
        const QStringList& types = PendingActionScreens::types();
        QCOMPARE(types.size(), 14);
        QCOMPARE(types.first(), QStringLiteral("COMMENT_REPLY"));
        QCOMPARE(types.last(), QStringLiteral("BROADCAST_POST"));
        QVERIFY(!PendingActionScreens::forType(QStringLiteral("SENDER_CHECK")));
    }

    void storeServesRowsAddedAfterSeedingAndLeavesOtherIdsToOlderRoutes()
    {
        ApiSessionFixture fx;
        fx.storeTokens(QStringLiteral("a"), QStringLiteral("r"), 3600 * 1000);
        seedApprovals(fx.service, LocalHost::General);
        seedPendingDetail(fx.service, LocalHost::General);
        addPendingDetailRows({ QJsonObject { { "id", "late row/1" }, { "actionType", "DM_REPLY" }, { "status", "PENDING" } } });

        HttpResponse answer = fx.get(QStringLiteral("/pending-actions/late%20row%2F1"));
        QVERIFY(answer.isSuccess());
        QCOMPARE(answer.object().value("data").toObject().value("actionType").toString(), QStringLiteral("DM_REPLY"));
        // The chat card's demo row and the lookup by interrupt stay with their own seed.
        QVERIFY(fx.get(QStringLiteral("/pending-actions/") + QLatin1String(kApprovalDemoRowId)).isSuccess());
        QCOMPARE(fx.get(QStringLiteral("/pending-actions/by-interrupt")).status, 400);
        QCOMPARE(fx.get(QStringLiteral("/pending-actions/nobody")).status, 404);
    }
};

QUENBY_TEST(PendingDetailFrameTest)
#include "pending_detail_frame_test.moc"
