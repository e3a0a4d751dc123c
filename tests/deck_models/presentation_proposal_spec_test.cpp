#include "test_registry.h"

#include "models/proposals/presentation_proposal_spec_v1.h"
#include "utils/json_writer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

QJsonObject deckSpecJson(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

} // namespace

class PresentationProposalSpecTest : public QObject {
    Q_OBJECT

private slots:
    void titleOnlySpecWritesTheDefaultsInOrder()
    {
        const auto blueprint = PresentationProposalSpecV1::fromJson(deckSpecJson(R"({"title":"Spring","unknown":1})"));
        QVERIFY(blueprint);
        QCOMPARE(blueprint->theme, PresentationTheme::light);
        QVERIFY(blueprint->watermark);
        QCOMPARE(blueprint->brandMarks, PresentationBrandMarks::full);
        QCOMPARE(blueprint->aspectRatio, PresentationAspectRatio::widescreen);
        QCOMPARE(blueprint->toOrderedJson().toJson(),
                 QByteArray(R"({"title":"Spring","slides":[],"theme":"light","watermark":true,"chrome":"full","aspectRatio":"16:9"})"));
    }

    void setKeysAreWrittenAfterTheFixedOnes()
    {
        const auto blueprint = PresentationProposalSpecV1::fromJson(
            deckSpecJson(R"({"title":"T","lookChoice":"bold","brand":{"name":"Shop"},"placementPreset":"story"})"));
        QVERIFY(blueprint);
        QCOMPARE(blueprint->toOrderedJson().toJson(),
                 QByteArray(R"({"title":"T","slides":[],"theme":"light","watermark":true,"chrome":"full","aspectRatio":"16:9",)"
                            R"("placementPreset":"story","brand":{"name":"Shop"},"lookChoice":"bold"})"));
    }

    void enumerationsFallBack_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<PresentationTheme>("theme");
        QTest::addColumn<PresentationBrandMarks>("marks");
        QTest::addColumn<PresentationAspectRatio>("ratio");
        QTest::newRow("no watermark, no chrome") << QByteArray(R"({"title":"T","watermark":false})") << PresentationTheme::light
                                                 << PresentationBrandMarks::footer << PresentationAspectRatio::widescreen;
        QTest::newRow("string watermark counts as true") << QByteArray(R"({"title":"T","watermark":"no"})") << PresentationTheme::light
                                                         << PresentationBrandMarks::full << PresentationAspectRatio::widescreen;
        QTest::newRow("upper-case none beats watermark") << QByteArray(R"({"title":"T","chrome":"NONE","watermark":true})")
                                                         << PresentationTheme::light << PresentationBrandMarks::none
                                                         << PresentationAspectRatio::widescreen;
        QTest::newRow("Dark in any case") << QByteArray(R"({"title":"T","theme":"DaRk"})") << PresentationTheme::dark
                                          << PresentationBrandMarks::full << PresentationAspectRatio::widescreen;
        QTest::newRow("a4 is not A4") << QByteArray(R"({"title":"T","aspectRatio":"a4"})") << PresentationTheme::light
                                      << PresentationBrandMarks::full << PresentationAspectRatio::widescreen;
        QTest::newRow("A4") << QByteArray(R"({"title":"T","aspectRatio":"A4"})") << PresentationTheme::light << PresentationBrandMarks::full
                            << PresentationAspectRatio::printA4;
        QTest::newRow("unknown theme") << QByteArray(R"({"title":"T","theme":"sepia","aspectRatio":"Letter"})") << PresentationTheme::light
                                       << PresentationBrandMarks::full << PresentationAspectRatio::printLetter;
    }
    void enumerationsFallBack()
    {
        QFETCH(QByteArray, json);
        const auto blueprint = PresentationProposalSpecV1::fromJson(QJsonDocument::fromJson(json).object());
        QVERIFY(blueprint);
        QTEST(blueprint->theme, "theme");
        QTEST(blueprint->brandMarks, "marks");
        QTEST(blueprint->aspectRatio, "ratio");
    }

    void strictKeysRejectTheSpec_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("no title") << QByteArray(R"({"theme":"dark"})");
        QTest::newRow("number title") << QByteArray(R"({"title":3})");
        QTest::newRow("number theme") << QByteArray(R"({"title":"T","theme":1})");
        QTest::newRow("bool chrome") << QByteArray(R"({"title":"T","chrome":true})");
        QTest::newRow("number aspect") << QByteArray(R"({"title":"T","aspectRatio":16})");
        QTest::newRow("number preset") << QByteArray(R"({"title":"T","placementPreset":2})");
        QTest::newRow("list lookChoice") << QByteArray(R"({"title":"T","lookChoice":[]})");
        QTest::newRow("number heading") << QByteArray(R"({"title":"T","slides":[{"heading":4}]})");
    }
    void strictKeysRejectTheSpec()
    {
        QFETCH(QByteArray, json);
        QString error;
        QVERIFY(!PresentationProposalSpecV1::fromJson(QJsonDocument::fromJson(json).object(), &error));
    }

    void slidePassesItsOwnKeysThrough()
    {
        const auto blueprint = PresentationProposalSpecV1::fromJson(
            deckSpecJson(R"({"title":"T","slides":[{"heading":null,"bullets":["a",3,"b"],"layout":"split"},7,{"heading":"Two"}],"brand":"x"})"));
        QVERIFY(blueprint);
        QCOMPARE(blueprint->slides.size(), 2);
        QVERIFY(!blueprint->brand);
        const QJsonObject first = blueprint->slides.first().toJson();
        QCOMPARE(first.value("heading").toString("absent"), QString());
        QCOMPARE(first.value("bullets").toArray(), (QJsonArray {"a", "b"}));
        QCOMPARE(first.value("layout").toString(), QStringLiteral("split"));
        QVERIFY(!first.contains("notes"));
        QVERIFY(!first.contains("subheading"));
    }

    void copyWithFollowsTheMarksRule()
    {
        auto blueprint = *PresentationProposalSpecV1::fromJson(deckSpecJson(R"({"title":"T","placementPreset":"story","watermark":false})"));
        const auto none = blueprint.copyWith({.brandMarks = PresentationBrandMarks::none});
        QVERIFY(!none.watermark);
        QCOMPARE(toWire(none.brandMarks), QStringLiteral("none"));
        QVERIFY(blueprint.copyWith({.brandMarks = PresentationBrandMarks::full}).watermark);
        const auto themed = blueprint.copyWith({.theme = PresentationTheme::dark});
        QCOMPARE(themed.watermark, false);
        QCOMPARE(themed.placementPreset, std::optional<QString>("story"));
        QVERIFY(!blueprint.copyWith({.aspectRatio = PresentationAspectRatio::square, .clearPlacementPreset = true}).placementPreset);
    }

    void copyWithPresetTakesItsShape()
    {
        const auto blueprint = *PresentationProposalSpecV1::fromJson(deckSpecJson(R"({"title":"T","aspectRatio":"4:3"})"));
        const auto story = blueprint.copyWithPreset({"story", "Phone story", "9:16"});
        QCOMPARE(story.aspectRatio, PresentationAspectRatio::vertical);
        QCOMPARE(story.placementPreset, std::optional<QString>("story"));
        const auto odd = blueprint.copyWithPreset({"billboard", "Billboard", "48:14"});
        QCOMPARE(odd.aspectRatio, PresentationAspectRatio::widescreen);
        QCOMPARE(odd.placementPreset, std::optional<QString>("billboard"));
    }

    void brandLabel_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("label");
        QTest::newRow("no brand") << QByteArray(R"({"title":"T"})") << QStringLiteral("Your Brand Kit");
        QTest::newRow("named kit") << QByteArray(R"({"title":"T","brand":{"kitId":"k"}})") << QStringLiteral("A named Brand Kit");
        QTest::newRow("none as string") << QByteArray(R"({"title":"T","brand":{"none":"true","name":"Shop"}})")
                                        << QStringLiteral("A named Brand Kit");
        QTest::newRow("no kit, named") << QByteArray(R"({"title":"T","brand":{"none":true,"name":"  Rosa's  "}})")
                                       << QStringLiteral("No kit \u2014 \"Rosa's\" in the footer");
        QTest::newRow("no kit, blank name") << QByteArray(R"({"title":"T","brand":{"none":true,"name":"  "}})")
                                            << QStringLiteral("No kit \u2014 neutral look");
    }
    void brandLabel()
    {
        QFETCH(QByteArray, json);
        QTEST(PresentationProposalSpecV1::fromJson(QJsonDocument::fromJson(json).object())->brandLabel(), "label");
    }

    void lookTilesAndRefreshHandle()
    {
        bool malformed = false;
        const QJsonArray looks = QJsonDocument::fromJson(R"([{"id":"a","name":"A"},{"id":"","name":""},{"id":1,"name":"x"},"y",
                                                             {"id":"a","name":"Again","line":"l","thumbnailUrl":"u"}])")
                                     .array();
        const QList<DeckLookTile> tiles = DeckLookTile::listFromJson(looks, &malformed);
        QVERIFY(!malformed);
        QCOMPARE(tiles.size(), 3);
        QCOMPARE(tiles.at(2), (DeckLookTile {"a", "Again", QStringLiteral("l"), QStringLiteral("u")}));
        QVERIFY(DeckLookTile::listFromJson(QJsonObject {}).isEmpty());
        DeckLookTile::listFromJson(QJsonArray {QJsonObject {{"id", "a"}, {"name", "A"}, {"line", 2}}}, &malformed);
        QVERIFY(malformed);

        QVERIFY(!DeckLooksRefresh::fromJson(QJsonObject {{"kitId", ""}, {"looks", "a"}}));
        QVERIFY(!DeckLooksRefresh::fromJson(QJsonObject {{"kitId", "k"}}));
        QCOMPARE(*DeckLooksRefresh::fromJson(QJsonObject {{"kitId", "k"}, {"looks", "a,b"}, {"words", 3}}), (DeckLooksRefresh {"k", "a,b", ""}));
    }

    void plainIds_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("plain");
        QTest::newRow("ordinary") << QStringLiteral("kit_12-a:b.c") << true;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("dot dot") << QStringLiteral("..") << false;
        QTest::newRow("slash") << QStringLiteral("../admin") << false;
        QTest::newRow("query") << QStringLiteral("k?x=1") << false;
        QTest::newRow("space") << QStringLiteral("my kit") << false;
        QTest::newRow("too long") << QString(129, QLatin1Char('k')) << false;
    }
    void plainIds()
    {
        QFETCH(QString, id);
        QTEST(deck_ids::isPlainId(id), "plain");
    }
};

QUENBY_TEST(PresentationProposalSpecTest)
#include "presentation_proposal_spec_test.moc"
