#include "test_registry.h"

#include "api_session_fixture.h"
#include "event_helpers.h"
#include "local_service_seeds.h"
#include "models/home_widget.h"
#include "seed_dashboard_stream.h"
#include "services/dashboard/dashboard_areas_service.h"
#include "state/dashboard_area_registry.h"
#include "task_outcome.h"
#include "toolkit/value_notifier.h"
#include "utils/dashboard_area_colors.h"

#include <QTest>

#include <memory>

class DashboardAreasTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        DashboardSectionColors::setOwn({});
        DashboardAreaRegistry::resetForTests();
    }
    void cleanup()
    {
        DashboardSectionColors::setOwn({});
        DashboardAreaRegistry::resetForTests();
        fx_.reset();
    }

    void colourTextsParseStrictly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("lower case") << "#2e9e5b" << true;
        QTest::newRow("upper case") << "#2E9E5B" << true;
        QTest::newRow("five digits") << "#2E9E5" << false;
        QTest::newRow("no hash") << "2E9E5B" << false;
        QTest::newRow("eight digits") << "#FF2E9E5B" << false;
        QTest::newRow("a trailing space") << "#2E9E5B " << false;
    }
    void colourTextsParseStrictly()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        const auto color = dashboardParseHex(text);
        QCOMPARE(color.has_value(), valid);
        if (color) {
            QCOMPARE(*color, QColor(0x2E, 0x9E, 0x5B));
            QCOMPARE(dashboardColorHex(*color), QStringLiteral("#2E9E5B"));
        }
        QCOMPARE(dashboardColorHex(QColor(0x12, 0x34, 0x56, 0x80)), QStringLiteral("#123456"));
    }

    // Cards take their section's colour: the user's own valid one, else the standard one, else the neutral one.
    void cardsTakeTheirSectionsColour()
    {
        const QColor neutral(0x20, 0x1C, 0x16);
        const QColor money = *dashboardParseHex(DashboardAreaRegistry::colorHexFor("money"));
        DashboardSectionColors::setOwn({{"sales", "#ABCDEF"}, {"customers", "red"}});
        const QList<HomeWidget> cards {
            HomeWidget {.id = "none", .metadata = std::nullopt},
            HomeWidget {.id = "empty", .metadata = QJsonObject {{"areaKey", ""}}},
            HomeWidget {.id = "money", .color = money, .metadata = QJsonObject {{"areaKey", "money"}, {"x", 1}}},
            HomeWidget {.id = "own", .metadata = QJsonObject {{"areaKey", "sales"}}},
            HomeWidget {.id = "bad own", .metadata = QJsonObject {{"areaKey", "customers"}}},
            HomeWidget {.id = "unknown", .metadata = QJsonObject {{"areaKey", "weather"}}},
        };
        const QList<HomeWidget> coloured = applyAreaColors(cards);
        QCOMPARE(coloured.size(), cards.size());
        QCOMPARE(coloured.at(0).color, neutral);
        QCOMPARE(coloured.at(1).color, neutral);
        QCOMPARE(coloured.at(2).color, money);
        QCOMPARE(coloured.at(2).metadata, cards.at(2).metadata);
        QCOMPARE(coloured.at(3).color, QColor(0xAB, 0xCD, 0xEF));
        QCOMPARE(coloured.at(4).color, *dashboardParseHex(DashboardAreaRegistry::colorHexFor("customers")));
        QCOMPARE(coloured.at(5).color, neutral);
        QCOMPARE(dashboardAreaColor(std::nullopt), neutral);
        QCOMPARE(dashboardSectionStandardColor("system"), neutral);
    }

    void ownColoursRaiseTheRevisionOnlyOnChange()
    {
        ValueNotifier<int>& revision = DashboardSectionColors::revision();
        const int start = revision.value();
        DashboardSectionColors::setOwn({{"money", "#000000"}});
        DashboardSectionColors::setOwn({{"money", "#000000"}});
        QCOMPARE(revision.value(), start + 1);
        QCOMPARE(DashboardSectionColors::ownHexFor("money"), std::optional<QString>("#000000"));
        DashboardSectionColors::standardChanged();
        QCOMPARE(revision.value(), start + 2);
    }

    void areasFailWithTheirMessages_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("code"); // -1: none
        QTest::newRow("empty list") << 200 << QByteArray(R"({"areas":[]})") << "Dashboard areas response was empty or malformed" << -1;
        QTest::newRow("no list") << 200 << QByteArray(R"({"other":1})") << "Dashboard areas response was empty or malformed" << -1;
        QTest::newRow("a number and a text") << 200 << QByteArray(R"({"areas":[1,"money"]})")
                                             << "Dashboard areas response had no well-formed entries" << -1;
        QTest::newRow("entries all rejected") << 200 << QByteArray(R"({"areas":[{"key":"","label":"x","order":1}]})")
                                              << "Dashboard areas response had no well-formed entries" << -1;
        QTest::newRow("204") << 204 << QByteArray() << "Unexpected response (204)" << 204;
        QTest::newRow("200 with a list") << 200 << QByteArray("[]") << "Unexpected response (200)" << 200;
        QTest::newRow("error with a message") << 503 << QByteArray(R"({"message":"Areas are resting"})") << "Areas are resting" << 503;
        QTest::newRow("error without a body") << 500 << QByteArray() << "Status 500" << 500;
    }
    void areasFailWithTheirMessages()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        QFETCH(int, code);
        fx_ = std::make_unique<ApiSessionFixture>();
        fx_->service.route("GET", "/dashboard/areas", [status, body](const StandInRequest&, StandInReply& reply) {
            reply.send(status, body, "application/json");
        });
        std::optional<DashboardAreasException> failure;
        auto outcome = startVoidTaskOutcome([](std::optional<DashboardAreasException>* out) -> QCoro::Task<void> {
            try {
                DashboardAreasService service;
                co_await service.getAreas();
            } catch (const DashboardAreasException& error) {
                *out = error;
            }
        }(&failure));
        QTRY_VERIFY(outcome->done);
        QVERIFY(failure);
        QCOMPARE(failure->message(), message);
        QCOMPARE(failure->statusCode(), code < 0 ? std::nullopt : std::optional<int>(code));
        QVERIFY(failure->toString().startsWith(QStringLiteral("DashboardAreasException(%1): ")
                                                   .arg(code < 0 ? QStringLiteral("null") : QString::number(code))));
    }

    // Installed, the registry loads the server's list and the section colours repaint.
    void registryLoadsTheServersAreas()
    {
        fx_ = std::make_unique<ApiSessionFixture>();
        fx_->storeTokens(QStringLiteral("a"), QStringLiteral("r"), 3600 * 1000);
        seedLocalService(fx_->service, LocalHost::General);
        DashboardAreasService::install();
        const int start = DashboardSectionColors::revision().value();
        auto outcome = startVoidTaskOutcome(DashboardAreaRegistry::ensureLoaded());
        QTRY_VERIFY(outcome->done);
        QVERIFY(DashboardAreaRegistry::isLoaded());
        QCOMPARE(DashboardAreaRegistry::order().size(), seed_dashboard_stream::areas().size());
        QCOMPARE(DashboardAreaRegistry::colorHexFor("reputation"), std::optional<QString>("#D04A7A"));
        QCOMPARE(DashboardSectionColors::revision().value(), start + 1);
    }

private:
    std::unique_ptr<ApiSessionFixture> fx_;
};

QUENBY_TEST(DashboardAreasTest)
#include "dashboard_areas_test.moc"
