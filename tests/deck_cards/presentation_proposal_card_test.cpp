#include "api_session_fixture.h"
#include "event_helpers.h"
#include "local_service_seeds.h"
#include "log_capture.h"
#include "seed_deck.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "services/media/placement_catalog_service.h"
#include "shell/artifact_panel_calls.h"
#include "state/app_lifecycle.h"
#include "theme/ui/elegant/fields/elegant_segmented_control.h"
#include "theme/ui/elegant/buttons/elegant_dropdown_button.h"
#include "theme/ui/elegant/fields/elegant_select.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"
#include "theme/pressable_widget.h"
#include "widgets/proposals/presentation_proposal_card.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QTest>

#include <memory>

namespace {

QJsonObject deckCardJson(const QByteArray& text)
{
    return QJsonDocument::fromJson(text).object();
}

// A deck with two looks, a refresh handle on the seeded kit, two slides (one without bullets) and three
// effort options.
QByteArray deckCardFixture(const char* kit = kDeckSeedKit)
{
    return QString::fromUtf8(R"({"proposalIndexId":"deck-1","spec":{"title":"Spring plan","placementPreset":"meeting-screen","slides":[
        {"heading":"Where we stand","bullets":["Sales up","Two regulars"],"layout":"split"},
        {"heading":"Next","subheading":"  Three bets  "}]},
        "looks":[{"id":"brand","name":"Your brand","line":"Your colours"},{"id":"bold","name":"Bold","thumbnailUrl":"http:\/\/nowhere.invalid/old.png"}],
        "looksRefresh":{"kitId":"%1","looks":"brand,bold"},
        "effortOptions":[{"id":"low","label":"Quick"},{"id":"medium","label":"Balanced"},{"id":"high","label":"Polished"}],
        "deliver":"PDF","costLine":"  About 5 credits  "})").arg(QLatin1String(kit)).toUtf8();
}

std::unique_ptr<PresentationProposalCard> deckCardMake(const QByteArray& json, std::optional<QString> conversation = QStringLiteral("c1"))
{
    const auto payload = PresentationProposalPayloadV1::fromJson(deckCardJson(json));
    if (!payload)
        return nullptr;
    return std::make_unique<PresentationProposalCard>(*payload, conversation, QStringLiteral("Here's the deck I drafted"));
}

template <typename T>
T* deckCardChild(QWidget* card, const QString& name)
{
    return card->findChild<T*>(name);
}

// A stand-in for the artifact panel: records what the card asks of it.
struct DeckCardPanel {
    QStringList log;
    std::optional<QString> openId;
    std::optional<QString> signedUrl = QStringLiteral("https://files.example/script.md");

    void install()
    {
        ArtifactPanelCalls::reset();
        auto& calls = ArtifactPanelCalls::instance();
        calls.conversationId = [] { return std::optional<QString>("panel-conv"); };
        calls.openBackendArtifactId = [this] { return openId; };
        calls.setVisibility = [this](bool visible) { log << QStringLiteral("visible %1").arg(visible); };
        calls.refreshSignedUrl = [this](QString id, std::optional<QString> conversation) -> QCoro::Task<std::optional<QString>> {
            log << QStringLiteral("signed %1 %2").arg(id, conversation.value_or("-"));
            co_return signedUrl;
        };
        calls.openFromBoundArtifact = [this](QWidget*, BoundArtifact artifact, std::optional<QString> conversation) -> QCoro::Task<> {
            log << QStringLiteral("bound %1 %2").arg(artifact.artifactId, conversation.value_or("-"));
            co_return;
        };
        calls.openFromUrlWithSave = [this](QString url, QString title, std::optional<QString> save, std::optional<QString> format,
                                           std::optional<QString> id, std::optional<QString> conversation) -> QCoro::Task<> {
            log << QStringLiteral("open %1 %2 %3 %4 %5 %6").arg(url, title, save.value_or("-"), format.value_or("-"), id.value_or("-"), conversation.value_or("-"));
            co_return;
        };
    }
};

} // namespace

class PresentationProposalCardTest : public QObject {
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
        ArtifactPanelCalls::reset();
        PlacementCatalogService::instance().reset();
        fx_.reset();
    }

    void showsTheFieldsInOrder()
    {
        auto card = deckCardMake(deckCardFixture());
        QVERIFY(testing_kit::showAt(card.get(), QSize(640, 1400)));
        QTRY_VERIFY(!card->presets().isEmpty());
        QCOMPARE(card->fieldKeys(), (QStringList {"lookChoice", "effort", "slides", "deliver", "theme", "brand", "chrome", "aspectRatio"}));
        // A format in capitals is not one of the two named ones.
        QCOMPARE(PresentationProposalCard::deliverWords("PDF"), QStringLiteral("An editable deck"));
        QCOMPARE(PresentationProposalCard::deliverWords("pptx"), QStringLiteral("A PowerPoint file, beside the deck"));
        QVERIFY(deckCardChild<QWidget>(card.get(), "deckPreset"));
        QCOMPARE(deckCardChild<QLabel>(card.get(), "deckCostLine")->text(), QStringLiteral("About 5 credits"));
        // The slide without bullets has no bullets field, its subheading shows read-only.
        QVERIFY(deckCardChild<QWidget>(card.get(), "deckBullets_0"));
        QVERIFY(!deckCardChild<QWidget>(card.get(), "deckBullets_1"));
        bool subheading = false;
        for (QLabel* label : card->findChildren<QLabel*>())
            subheading = subheading || label->text() == QLatin1String("Three bets");
        QVERIFY(subheading);
    }

    // The refresh GETs the encoded kit's looks and lays the new thumbnails over the old ones.
    void refreshReplacesThumbnails()
    {
        auto card = deckCardMake(deckCardFixture());
        QVERIFY(fx_->service.waitForRequest("GET", "/brand-kits/kit-spring/deck-looks"));
        QTRY_VERIFY(card->looks().at(0).thumbnailUrl.value_or("").endsWith("/deck-looks/brand.png"));
        QCOMPARE(fx_->service.lastRequest("GET", "/brand-kits/kit-spring/deck-looks")->queryItem("looks"), QStringLiteral("brand,bold"));
        // A later answer that maps a look to nothing keeps that look's thumbnail.
        fx_->service.routeData("GET", "/brand-kits/kit-spring/deck-looks",
                               QJsonObject {{"looks", QJsonArray {QJsonObject {{"id", "brand"}}, QJsonObject {{"id", "bold"}, {"thumbnailUrl", "http://x/new.png"}}}}});
        AppLifecycle::instance().report(AppLifecycleState::resumed);
        QTRY_COMPARE(card->looks().at(1).thumbnailUrl, std::optional<QString>("http://x/new.png"));
        QVERIFY(card->looks().at(0).thumbnailUrl.value_or("").endsWith("/deck-looks/brand.png"));
    }

    void brokenKitChangesNothing()
    {
        LogCapture log(QStringLiteral("quenby.service"));
        auto card = deckCardMake(deckCardFixture(kDeckSeedBrokenKit));
        const QList<DeckLookTile> before = card->looks();
        QVERIFY(fx_->service.waitForRequest("GET", "/brand-kits/broken/deck-looks"));
        QTRY_COMPARE(log.texts().filter("[DeckLooksService] refresh failed:").size(), 1);
        QCOMPARE(card->looks(), before);
        QVERIFY(fx_->sink.notices.isEmpty());
    }

    void noLooksNoRefresh()
    {
        auto card = deckCardMake(R"({"proposalIndexId":"d","spec":{"title":"T"},"looks":[],"looksRefresh":{"kitId":"kit-spring","looks":"a"}})");
        QVERIFY(!card->fieldKeys().contains("lookChoice"));
        testing_kit::drainEvents();
        QVERIFY(fx_->service.requestsTo("GET", "/brand-kits/kit-spring/deck-looks").isEmpty());
    }

    void restyleHasNoShapeAndAsksNoPresets()
    {
        auto card = deckCardMake(R"({"proposalIndexId":"d","disposition":"restyle","spec":{"title":"T","placementPreset":"story"}})");
        testing_kit::drainEvents();
        QVERIFY(!card->fieldKeys().contains("aspectRatio"));
        QVERIFY(fx_->service.requestsTo("GET", "/media/placements").isEmpty());
    }

    void firstLookShownButNotSentUntilPicked()
    {
        auto card = deckCardMake(deckCardFixture());
        QVERIFY(testing_kit::showAt(card.get(), QSize(640, 1400)));
        auto* first = deckCardChild<PressableWidget>(card.get(), "deckLook_0");
        QVERIFY(first->isChecked());
        QCOMPARE(first->accessibleName(), QStringLiteral("Your brand. Your colours"));
        QVERIFY(!card->composeEditedPayload().contains("lookChoice"));
        testing_kit::click(deckCardChild<PressableWidget>(card.get(), "deckLook_1"));
        QCOMPARE(card->composeEditedPayload().value("lookChoice").toString(), QStringLiteral("bold"));
        QTRY_VERIFY(deckCardChild<PressableWidget>(card.get(), "deckLook_1") && deckCardChild<PressableWidget>(card.get(), "deckLook_1")->isChecked());
        // The keyboard picks as well: Space on a focused tile.
        auto* first2 = deckCardChild<PressableWidget>(card.get(), "deckLook_0");
        first2->setFocus(Qt::TabFocusReason);
        testing_kit::pressKey(first2, Qt::Key_Space);
        QTRY_COMPARE(card->composeEditedPayload().value("lookChoice").toString(), QStringLiteral("brand"));
    }

    void effortIsAlwaysSentWithOptions_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("effort"); // empty: no key
        QTest::newRow("offered effort") << QByteArray(R"({"proposalIndexId":"d","spec":{"title":"T"},"effort":"high",
            "effortOptions":[{"id":"low","label":"L"},{"id":"medium","label":"M"},{"id":"high","label":"H"}]})") << "high";
        QTest::newRow("medium by default") << QByteArray(R"({"proposalIndexId":"d","spec":{"title":"T"},"effort":"deep",
            "effortOptions":[{"id":"low","label":"L"},{"id":"medium","label":"M"}]})") << "medium";
        QTest::newRow("first otherwise") << QByteArray(R"({"proposalIndexId":"d","spec":{"title":"T"},
            "effortOptions":[{"id":"fast","label":"F"},{"id":"thorough","label":"T"}]})") << "fast";
        QTest::newRow("no options") << QByteArray(R"({"proposalIndexId":"d","spec":{"title":"T"},"effort":"high"})") << "";
    }
    void effortIsAlwaysSentWithOptions()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, effort);
        auto card = deckCardMake(json);
        QCOMPARE(card->composeEditedPayload().value("effort").toString(), effort);
        QCOMPARE(card->composeEditedPayload().contains("effort"), !effort.isEmpty());
        QCOMPARE(card->fieldKeys().contains("effort"), !effort.isEmpty());
    }

    void typingFoldsIntoTheSpec()
    {
        auto card = deckCardMake(deckCardFixture());
        QVERIFY(testing_kit::showAt(card.get(), QSize(640, 1400)));
        deckCardChild<ElegantTextField>(card.get(), "deckBullets_0")->controller()->setText(QStringLiteral("  \n \n"));
        deckCardChild<ElegantTextField>(card.get(), "deckHeading_0")->controller()->setText(QString());
        deckCardChild<ElegantTextField>(card.get(), "deckHeading_1")->controller()->setText(QStringLiteral(" Next steps "));
        const QJsonArray slides = card->composeEditedPayload().value("slides").toArray();
        QCOMPARE(slides.at(0).toObject().value("bullets").toArray(), QJsonArray {});
        QCOMPARE(slides.at(0).toObject().value("heading").toString("absent"), QString());
        QCOMPARE(slides.at(0).toObject().value("layout").toString(), QStringLiteral("split"));
        QCOMPARE(slides.at(1).toObject().value("heading").toString(), QStringLiteral(" Next steps "));
        deckCardChild<ElegantTextField>(card.get(), "deckBullets_0")->controller()->setText(QStringLiteral(" One \n\n Two"));
        QCOMPARE(card->composeEditedPayload().value("slides").toArray().at(0).toObject().value("bullets").toArray(), (QJsonArray {"One", "Two"}));
    }

    void scriptRowInsteadOfSlides()
    {
        auto card = deckCardMake(R"({"proposalIndexId":"d","spec":{"title":"T"},"scriptArtifactId":"s1","slideCount":8})");
        QCOMPARE(card->fieldKeys(), (QStringList {"script", "slideCount", "theme", "brand", "chrome", "aspectRatio"}));
        QCOMPARE(deckCardChild<QWidget>(card.get(), "deckScriptRow")->accessibleName(), QStringLiteral("Open the script"));
        auto withSlides = deckCardMake(R"({"proposalIndexId":"d","spec":{"title":"T","slides":[{"heading":"A"}]},"scriptArtifactId":"s1","slideCount":8})");
        QCOMPARE(withSlides->fieldKeys(), (QStringList {"slides", "theme", "brand", "chrome", "aspectRatio"}));
    }

    void picksReplaceTheSpec()
    {
        auto card = deckCardMake(deckCardFixture());
        QVERIFY(testing_kit::showAt(card.get(), QSize(640, 1400)));
        deckCardChild<ElegantSegmentedControl>(card.get(), "deckBrandMarks")->params().onChanged(int(PresentationBrandMarks::none));
        QCOMPARE(card->composeEditedPayload().value("chrome").toString(), QStringLiteral("none"));
        QCOMPARE(card->composeEditedPayload().value("watermark").toBool(true), false);
        deckCardChild<ElegantSegmentedControl>(card.get(), "deckBrandMarks")->params().onChanged(int(PresentationBrandMarks::full));
        QCOMPARE(card->composeEditedPayload().value("watermark").toBool(false), true);
        deckCardChild<ElegantSegmentedControl>(card.get(), "deckTheme")->params().onChanged(int(PresentationTheme::dark));
        QCOMPARE(card->composeEditedPayload().value("theme").toString(), QStringLiteral("dark"));

        // With the placements loaded, a placement sets its key and its shape; a shape drops the placement.
        QTRY_VERIFY(deckCardChild<ElegantSelect<QString>>(card.get(), "deckPreset"));
        deckCardChild<ElegantSelect<QString>>(card.get(), "deckPreset")->params().onChanged(QStringLiteral("story"));
        QCOMPARE(card->composeEditedPayload().value("placementPreset").toString(), QStringLiteral("story"));
        QCOMPARE(card->composeEditedPayload().value("aspectRatio").toString(), QStringLiteral("9:16"));

        auto plain = deckCardMake(R"({"proposalIndexId":"d","spec":{"title":"T","aspectRatio":"4:3"}})");
        auto* shape = deckCardChild<ElegantSelect<int>>(plain.get(), "deckShape");
        QCOMPARE(shape->params().options.size(), 10);
        QCOMPARE(shape->params().options.at(9).label, QStringLiteral("Portrait (2:3)"));
        shape->params().onChanged(int(PresentationAspectRatio::square));
        QCOMPARE(plain->composeEditedPayload().value("aspectRatio").toString(), QStringLiteral("1:1"));
        QVERIFY(!plain->composeEditedPayload().contains("placementPreset"));
    }

    // With the placements already kept, the card gets them at once, while it is still being made.
    void keptPresetsArriveAtOnce()
    {
        QCOMPARE(fx_->run(PlacementCatalogService::instance().creationPresets()).size(), 3);
        auto card = deckCardMake(deckCardFixture());
        QCOMPARE(card->presets().size(), 3);
        QVERIFY(deckCardChild<QWidget>(card.get(), "deckPreset"));
        QVERIFY(deckCardChild<QWidget>(card.get(), "deckHeading_1"));
    }

    void failedPresetsKeepTheShapePicker()
    {
        fx_->service.route("GET", "/media/placements", [](const StandInRequest&, StandInReply& reply) { reply.sendJson(QJsonObject {}, 500); });
        auto card = deckCardMake(R"({"proposalIndexId":"d","spec":{"title":"T","placementPreset":"story"}})");
        QVERIFY(fx_->service.waitForRequest("GET", "/media/placements"));
        testing_kit::drainEvents();
        QVERIFY(deckCardChild<QWidget>(card.get(), "deckShape"));
        QVERIFY(card->presets().isEmpty());
    }

    // The script opens with a save address only when it is bound to this conversation, its id encoded.
    void openScript_data()
    {
        QTest::addColumn<QJsonArray>("bound");
        QTest::addColumn<QStringList>("log");
        QTest::newRow("not bound: read-only") << QJsonArray {}
                                              << QStringList {"signed script 7 c1", "open https://files.example/script.md Script - markdown script 7 c1"};
        QTest::newRow("bound without a link: saved to its encoded address")
            << QJsonArray {QJsonObject {{"artifactId", "script 7"}, {"kind", "markdown"}, {"fileName", "script.md"}, {"role", "CREATED"}}}
            << QStringList {"signed script 7 c1", "open https://files.example/script.md Script /documents/script%207/content markdown script 7 c1"};
        QTest::newRow("bound with a link: opened as bound")
            << QJsonArray {QJsonObject {{"artifactId", "script 7"}, {"kind", "markdown"}, {"fileName", "script.md"}, {"role", "CREATED"},
                                        {"downloadUrl", "https://files.example/s.md"}}}
            << QStringList {"bound script 7 c1"};
    }
    void openScript()
    {
        QFETCH(QJsonArray, bound);
        fx_->service.routeData("GET", "/conversations/c1/artifacts", QJsonObject {{"artifacts", bound}});
        DeckCardPanel panel;
        panel.install();
        auto card = deckCardMake(R"({"proposalIndexId":"d","spec":{"title":"T"},"scriptArtifactId":"script 7"})");
        fx_->run(card->openScript());
        QTEST(panel.log, "log");
    }

    void scriptAlreadyOpenIsShown()
    {
        DeckCardPanel panel;
        panel.install();
        panel.openId = QStringLiteral("s1");
        auto card = deckCardMake(R"({"proposalIndexId":"d","spec":{"title":"T"},"scriptArtifactId":"s1"})", std::nullopt);
        fx_->run(card->openScript());
        QCOMPARE(panel.log, (QStringList {"visible 1"}));
        panel.openId.reset();
        panel.signedUrl.reset();
        fx_->run(card->openScript());
        // Without a conversation of its own the card works for the panel's; without a link nothing opens.
        QCOMPARE(panel.log.last(), QStringLiteral("signed s1 panel-conv"));
    }

private:
    std::unique_ptr<ApiSessionFixture> fx_;
};

QUENBY_TEST(PresentationProposalCardTest)
#include "presentation_proposal_card_test.moc"
