#include "api_session_fixture.h"
#include "local_service_seeds.h"
#include "log_capture.h"
#include "seed_deck.h"
#include "test_registry.h"

#include "models/proposals/presentation_proposal_spec_v1.h"
#include "services/media/deck_looks_service.h"
#include "services/media/placement_catalog_service.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <memory>

class DeckLooksServiceTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>();
        seedDeck(fx_->service, LocalHost::General);
        PlacementCatalogService::instance().reset();
    }
    void cleanup()
    {
        PlacementCatalogService::instance().reset();
        fx_.reset();
    }

    void refreshReadsTheThumbnails()
    {
        const auto thumbnails = fx_->run(DeckLooksService::refreshTiles({kDeckSeedKit, "brand,bold", ""}));
        QCOMPARE(thumbnails.size(), 2);
        QVERIFY(thumbnails.value("bold").value_or("").endsWith("/deck-looks/bold.png"));
        const StandInRequest request = *fx_->service.lastRequest("GET", "/brand-kits/kit-spring/deck-looks");
        QCOMPARE(request.queryItem("looks"), QStringLiteral("brand,bold"));
        QVERIFY(!request.query().hasQueryItem("words"));
    }

    void refreshSendsWordsWhenSet()
    {
        fx_->run(DeckLooksService::refreshTiles({kDeckSeedKit, "brand", "spring sale"}));
        QCOMPARE(fx_->service.lastRequest("GET", "/brand-kits/kit-spring/deck-looks")->queryItem("words"), QStringLiteral("spring sale"));
    }

    void refreshReadsEachItem()
    {
        fx_->service.routeData("GET", "/brand-kits/k/deck-looks",
                               QJsonObject {{"looks", QJsonArray {QJsonObject {{"id", "a"}, {"thumbnailUrl", ""}}, QJsonObject {{"id", 3}},
                                                                  QJsonObject {{"id", "b"}, {"thumbnailUrl", "one"}},
                                                                  QJsonObject {{"id", "b"}, {"thumbnailUrl", "two"}}}}});
        const auto thumbnails = fx_->run(DeckLooksService::refreshTiles({"k", "a,b", ""}));
        QCOMPARE(thumbnails.size(), 2);
        QVERIFY(thumbnails.contains("a") && !thumbnails.value("a"));
        QCOMPARE(thumbnails.value("b"), std::optional<QString>("two"));
        fx_->service.routeData("GET", "/brand-kits/k/deck-looks", QJsonObject {{"looks", "none"}});
        QVERIFY(fx_->run(DeckLooksService::refreshTiles({"k", "a", ""})).isEmpty());
    }

    void brokenKitGivesNothingAndLogsOnce()
    {
        LogCapture log(QStringLiteral("quenby.service"));
        QVERIFY(fx_->run(DeckLooksService::refreshTiles({kDeckSeedBrokenKit, "brand", ""})).isEmpty());
        QCOMPARE(log.texts().filter("[DeckLooksService] refresh failed:").size(), 1);
        QVERIFY(fx_->sink.notices.isEmpty());
    }

    void kitIdThatIsNoIdSendsNothing()
    {
        LogCapture log(QStringLiteral("quenby.service"));
        const int before = fx_->service.requests().size();
        QVERIFY(fx_->run(DeckLooksService::refreshTiles({"../users/me", "brand", ""})).isEmpty());
        QCOMPARE(fx_->service.requests().size(), before);
        QCOMPARE(log.texts().filter("[DeckLooksService] refresh failed:").size(), 1);
    }

    void presetsAreReadOnceAndShared()
    {
        auto& catalog = PlacementCatalogService::instance();
        auto first = catalog.creationPresets();
        auto second = catalog.creationPresets();
        const auto a = fx_->run(std::move(first));
        const auto b = fx_->run(std::move(second));
        QCOMPARE(a.size(), 3);
        QCOMPARE(a, b);
        QCOMPARE(a.at(1), (PlacementPreset {"story", "Phone story", "9:16"}));
        fx_->run(catalog.creationPresets());
        QCOMPARE(fx_->service.requestsTo("GET", "/media/placements").size(), 1);
    }

    void failedPresetsAreAskedAgain()
    {
        fx_->service.route("GET", "/media/placements", [](const StandInRequest&, StandInReply& reply) { reply.sendJson(QJsonObject {}, 503); });
        auto& catalog = PlacementCatalogService::instance();
        QVERIFY(fx_->run(catalog.creationPresets()).isEmpty());
        fx_->service.routeData("GET", "/media/placements",
                               QJsonObject {{"placements", QJsonArray {QJsonObject {{"key", "k"}, {"label", 4}, {"creationAspect", "1:1"}},
                                                                       QJsonObject {{"key", "sq"}, {"label", "Square"}, {"creationAspect", "1:1"}}}}});
        QCOMPARE(fx_->run(catalog.creationPresets()), (QList<PlacementPreset> {{"sq", "Square", "1:1"}}));
        QCOMPARE(fx_->service.requestsTo("GET", "/media/placements").size(), 2);
    }

private:
    std::unique_ptr<ApiSessionFixture> fx_;
};

QUENBY_TEST(DeckLooksServiceTest)
#include "deck_looks_service_test.moc"
