#include "api_session_fixture.h"
#include "local_service_seeds.h"
#include "test_registry.h"

#include "services/connections/oauth_connection_service.h"
#include "services/http/http_failure.h"
#include "services/service_state_error.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <memory>

namespace {

template <typename T>
QCoro::Task<std::optional<T>> accountsTestCatch(QCoro::Task<T> task, std::shared_ptr<QString> failure)
{
    try {
        T value = co_await std::move(task);
        co_return value;
    } catch (const ServiceStateError& error) {
        *failure = QStringLiteral("state: ") + QString::fromUtf8(error.what());
    } catch (const HttpFailure&) {
        *failure = QStringLiteral("http");
    }
    co_return std::nullopt;
}

} // namespace

class PublishAccountsTest : public QObject {
    Q_OBJECT

private slots:
    void readsSeededAccounts()
    {
        ApiSessionFixture fx;
        seedArtifactActions(fx.service, LocalHost::Auth);
        auto failure = std::make_shared<QString>();
        const auto connections = fx.run(accountsTestCatch(OAuthConnectionService::fetchConnections(), failure));
        QVERIFY2(connections, qPrintable(*failure));
        QCOMPARE(connections->size(), 3);
        QCOMPARE(connections->at(1).provider, QStringLiteral("linkedinCommunity"));
        QVERIFY(connections->at(1).connected);
        QVERIFY(!connections->at(2).connected);
        const auto products = fx.run(accountsTestCatch(OAuthConnectionService::fetchProductConnections(), failure));
        QVERIFY2(products, qPrintable(*failure));
        QCOMPARE(products->size(), 2);
        QCOMPARE(products->at(1).status, QStringLiteral("pending_assets"));
        QVERIFY(fx.service.requests().last().path.startsWith(QStringLiteral("/oauth/product-connections")));
    }

    void answerShapes_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("count");      // -1: a format error
        QTest::newRow("bare list, non-objects dropped") << QByteArray(R"([{"provider":"x","connected":true}, 3, "y"])") << 1;
        QTest::newRow("connections without data") << QByteArray(R"({"connections":[{"provider":"x"},{}]})") << 2;
        QTest::newRow("data wins") << QByteArray(R"({"data":[],"connections":[{"provider":"x"}]})") << 0;
        QTest::newRow("data of another type") << QByteArray(R"({"data":{"provider":"x"}})") << -1;
        QTest::newRow("no list") << QByteArray(R"({"status":"success"})") << -1;
    }
    void answerShapes()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, count);
        ApiSessionFixture fx;
        fx.service.route("GET", QStringLiteral("/oauth/connections"),
                         [body](const StandInRequest&, StandInReply& reply) { reply.send(200, body, "application/json"); });
        auto failure = std::make_shared<QString>();
        const auto connections = fx.run(accountsTestCatch(OAuthConnectionService::fetchConnections(), failure));
        if (count < 0) {
            QVERIFY(!connections);
            QVERIFY2(failure->startsWith(QStringLiteral("state: ")), qPrintable(*failure));
        } else {
            QVERIFY2(connections, qPrintable(*failure));
            QCOMPARE(connections->size(), count);
        }
    }

    void productStatusFallsBackOnFlag()
    {
        const QList<ProductConnection> products = productConnectionsFromList(QJsonArray {
                QJsonObject {{"product", "meta_facebook"}, {"connected", true}},
                QJsonObject {{"product", 7}, {"connected", "true"}, {"status", 4}}});
        QCOMPARE(products.at(0).status, QStringLiteral("connected"));
        QCOMPARE(products.at(1).product, QString());
        QVERIFY(!products.at(1).connected);
        QCOMPARE(products.at(1).status, QStringLiteral("disconnected"));
    }

    void failedRequestRaises()
    {
        ApiSessionFixture fx;
        fx.service.route("GET", QStringLiteral("/oauth/product-connections"),
                         [](const StandInRequest&, StandInReply& reply) { reply.send(503, "down"); });
        auto failure = std::make_shared<QString>();
        QVERIFY(!fx.run(accountsTestCatch(OAuthConnectionService::fetchProductConnections(), failure)));
        QCOMPARE(*failure, QStringLiteral("http"));
        QVERIFY(fx.sink.notices.isEmpty());
    }
};

QUENBY_TEST(PublishAccountsTest)
#include "publish_accounts_test.moc"
