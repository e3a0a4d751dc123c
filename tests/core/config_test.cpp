#include "test_registry.h"

#include "config/app_version.h"
#include "config/brand_config.h"
#include "config/env_config.h"
#include "config/local_store_bootstrap.h"

#include <QTest>

class ConfigTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { BrandConfig::initialize(); }

    void resolvesHostsPerEnvironment_data()
    {
        QTest::addColumn<Environment>("environment");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("badge");
        QTest::newRow("development goes to the local auth port")
            << Environment::Development << QStringLiteral("http://localhost:9998") << QStringLiteral("DEV");
        QTest::newRow("local goes to the local auth port")
            << Environment::Local << QStringLiteral("http://localhost:9998") << QStringLiteral("LOCAL");
        QTest::newRow("production keeps the origin")
            << Environment::Production << QString::fromLatin1(EnvConfig::kAuthOrigin) << QStringLiteral("PROD");
    }
    void resolvesHostsPerEnvironment()
    {
        QFETCH(Environment, environment);
        QFETCH(QString, url);
        QFETCH(QString, badge);
        QCOMPARE(EnvConfig::resolveUrlFor(environment, EnvConfig::kAuthPort, QString::fromLatin1(EnvConfig::kAuthOrigin)), url);
        QCOMPARE(label(environment), badge);
    }

    void productionOriginsHaveNoTrailingSlash()
    {
        for (const char* origin : {EnvConfig::kApiOrigin, EnvConfig::kAuthOrigin, EnvConfig::kAiOrigin, EnvConfig::kSmOrigin}) {
            const QUrl url(QString::fromLatin1(origin));
            QCOMPARE(url.scheme(), QStringLiteral("https"));
            QVERIFY(url.path().isEmpty());
        }
    }

    void brandNamesAndLinks()
    {
        QCOMPARE(BrandConfig::brandKey(), QStringLiteral("quenby"));
        BrandConfig::initialize();
        QCOMPARE(BrandConfig::brandKey(), QStringLiteral("quenby"));
        QCOMPARE(BrandConfig::appName(), QStringLiteral("Quenby Orlo"));
        QCOMPARE(BrandConfig::asset(QStringLiteral("mark.png")), QStringLiteral("assets/quenby/mark.png"));
        QCOMPARE(BrandConfig::displayNameFor(QStringLiteral("FENNWICK")), QStringLiteral("Fennwick"));
        QCOMPARE(BrandConfig::displayNameFor(QStringLiteral("someone-else")), QStringLiteral("Quenby Orlo"));
        QCOMPARE(BrandConfig::storeLink(QStringLiteral("QUENBY")), QString::fromLatin1(BrandConfig::kMainStoreLink));
        QCOMPARE(BrandConfig::storeLink(QStringLiteral("someone-else")), QString::fromLatin1(BrandConfig::kSecondStoreLink));
        QCOMPARE(LocalStoreBootstrap::subdirectory(), QStringLiteral("orlo-quenby-production"));
    }

    void versionDisplayString()
    {
        AppVersion::resetForTesting();
        AppVersion::setReader([](QString* error) -> std::optional<PackageInfo> {
            *error = QStringLiteral("no package");
            return std::nullopt;
        });
        QCoro::waitFor(AppVersion::initialize());
        QCOMPARE(AppVersion::displayString(), QString());
        QVERIFY(!AppVersion::isInitialized());

        AppVersion::setReader([](QString*) { return std::optional<PackageInfo>(PackageInfo {QStringLiteral("2.0.1"), QStringLiteral("57")}); });
        QCoro::waitFor(AppVersion::initialize());
        QCOMPARE(AppVersion::displayString(), QStringLiteral("v2.0.1 (57)"));

        AppVersion::resetForTesting();
        AppVersion::setReader({});
        QCoro::waitFor(AppVersion::initialize());
        QVERIFY(AppVersion::displayString().startsWith(QLatin1Char('v')));
    }
};

QUENBY_TEST(ConfigTest)

#include "config_test.moc"
