// The image proposal payload: defaults and exact keys of a minimal payload, restored envelopes, lists that
// skip unreadable items, strict keys that fail the whole read wherever they stand, effort and designer
// reading, and the frame override that is written only once it came in or was picked or cleared.
#include "test_registry.h"

#include "widgets/proposals/effort_picker.h"
#include "widgets/proposals/image_proposal_payload.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

QJsonObject payloadJson(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

QJsonObject payloadPoster(const QJsonObject& extra = {})
{
    QJsonObject poster { { "family", "offer" }, { "composition", "hero" }, { "mood", "warm" }, { "treatment", "photo" } };
    for (auto it = extra.begin(); it != extra.end(); ++it)
        poster.insert(it.key(), it.value());
    return poster;
}

QJsonObject payloadWithPoster(const QJsonObject& poster)
{
    return QJsonObject { { "creativeBrief", "b" }, { "subject", "s" }, { "poster", poster } };
}

} // namespace

class ImageProposalPayloadTest : public QObject {
    Q_OBJECT
private slots:
    void minimalPayloadTakesTheDefaults()
    {
        const auto payload = ImageProposalPayloadV1::fromJson(payloadJson(R"({"creativeBrief":"A poster","subject":"Tulips"})"));
        QVERIFY(payload);
        QCOMPARE(payload->proposalId, QString());
        QVERIFY(payload->concepts.isEmpty());
        QVERIFY(!payload->selectedConceptId);
        QCOMPARE(payload->aspectRatio, QStringLiteral("square"));
        QVERIFY(payload->useBrandStyle);
        QVERIFY(!payload->includeLogo);
        QCOMPARE(payload->logoCorner, QStringLiteral("bottom-right"));
        QCOMPARE(payload->brandState.logoAsset, QStringLiteral("none"));
        QCOMPARE(payload->creativeDepth, QStringLiteral("quick"));
        QVERIFY(!payload->poster && !payload->effort && payload->effortOptions.isEmpty() && !payload->why);
        const QJsonObject written = payload->toJson();
        QStringList keys = written.keys();
        keys.sort();
        QStringList expected { "proposalId", "creativeBrief", "subject", "concepts", "selectedConceptId", "promptNote", "aspectRatio",
                               "useBrandStyle", "includeLogo", "logoCorner", "brandState", "creativeDepth" };
        expected.sort();
        QCOMPARE(keys, expected);
        QVERIFY(written.value("selectedConceptId").isNull());
        QCOMPARE(written.value("brandState").toObject().keys().size(), 5);
    }

    void requiredAndStrictKeys_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("reads");
        QTest::newRow("no subject") << QByteArray(R"({"creativeBrief":"b"})") << false;
        QTest::newRow("null brief") << QByteArray(R"({"creativeBrief":null,"subject":"s"})") << false;
        QTest::newRow("a number as the note") << QByteArray(R"({"creativeBrief":"b","subject":"s","promptNote":3})") << false;
        QTest::newRow("a string as useBrandStyle") << QByteArray(R"({"creativeBrief":"b","subject":"s","useBrandStyle":"yes"})") << false;
        QTest::newRow("a number as a concept title, even in a skipped concept")
            << QByteArray(R"({"creativeBrief":"b","subject":"s","concepts":[{"title":5}]})") << false;
        QTest::newRow("a number as a frame line deep in the poster")
            << QByteArray(R"({"creativeBrief":"b","subject":"s","poster":{"family":"f","composition":"c","mood":"m","treatment":"t",
                             "frameChoice":{"picked":"a","options":[{"id":"a","line":7}]}}})")
            << false;
        QTest::newRow("a number as effort is no effort") << QByteArray(R"({"creativeBrief":"b","subject":"s","effort":3})") << true;
        QTest::newRow("a list as concepts of another type is empty") << QByteArray(R"({"creativeBrief":"b","subject":"s","concepts":"x"})") << true;
        QTest::newRow("a poster without mood is no poster") << QByteArray(R"({"creativeBrief":"b","subject":"s","poster":{"family":"f"}})") << true;
    }

    void requiredAndStrictKeys()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, reads);
        QCOMPARE(ImageProposalPayloadV1::fromJson(QJsonDocument::fromJson(json).object()).has_value(), reads);
    }

    void conceptsSkipUnreadableItemsAndSelectTheFirstThatSurvived()
    {
        const auto payload = ImageProposalPayloadV1::fromJson(payloadJson(R"({"creativeBrief":"b","subject":"s","concepts":[
            {"conceptId":"a"}, 3, {"conceptId":"b","title":"Bold","copySlots":[{"id":"h","role":"headline","text":"Sale"},{"id":"x"}]}]})"));
        QVERIFY(payload);
        QCOMPARE(payload->concepts.size(), 1);
        QCOMPARE(payload->selectedConceptId, QStringLiteral("b"));
        QCOMPARE(payload->concepts.first().copySlots.size(), 1);
        QVERIFY(payload->concepts.first().feasible);
    }

    void restoredEnvelopes_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("proposalId");
        QTest::addColumn<QString>("subject");
        QTest::newRow("the envelope's id wins") << QByteArray(R"({"proposalId":"env","subject":"old","spec":{"proposalId":"spec","creativeBrief":"b","subject":"new"}})")
                                                << "env" << "new";
        QTest::newRow("a null envelope id gives the spec's") << QByteArray(R"({"proposalId":null,"spec":{"proposalId":"spec","creativeBrief":"b","subject":"s"}})")
                                                             << "spec" << "s";
        QTest::newRow("no envelope id gives the spec's") << QByteArray(R"({"spec":{"proposalId":"spec","creativeBrief":"b","subject":"s"}})")
                                                         << "spec" << "s";
    }

    void restoredEnvelopes()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, proposalId);
        QFETCH(QString, subject);
        const QJsonObject envelope = QJsonDocument::fromJson(json).object();
        QVERIFY(ImageProposalPayloadV1::isRestored(envelope));
        const auto payload = ImageProposalPayloadV1::fromEnvelope(envelope);
        QVERIFY(payload);
        QCOMPARE(payload->proposalId, proposalId);
        QCOMPARE(payload->subject, subject);
    }

    void effortIsWrittenOnlyWithAPosterAndOptions()
    {
        QJsonObject json { { "creativeBrief", "b" }, { "subject", "s" }, { "effort", "high" } };
        QVERIFY(!ImageProposalPayloadV1::fromJson(json)->toJson().contains("effort"));
        json.insert("poster", payloadPoster());
        QVERIFY(!ImageProposalPayloadV1::fromJson(json)->toJson().contains("effort"));
        json.insert("effortOptions", QJsonArray { QJsonObject { { "id", "high" }, { "label", "High" } } });
        QCOMPARE(ImageProposalPayloadV1::fromJson(json)->toJson().value("effort").toString(), QStringLiteral("high"));
        json.insert("effort", "");
        QVERIFY(!ImageProposalPayloadV1::fromJson(json)->effort);
    }

    void effortOptionsKeepTheFirstOfEachId()
    {
        const QList<EffortOption> options = EffortOption::listFromJson(QJsonDocument::fromJson(R"([
            {"id":"low","label":"Quick"},{"id":"low","label":"Again","costLine":"x"},{"id":"","label":"Empty"},7])").array());
        QCOMPARE(options.size(), 1);
        QCOMPARE(options.first(), (EffortOption { "low", "Quick", QString() }));
    }

    void defaultEffort_data()
    {
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QString>("current");   // empty: none
        QTest::addColumn<QString>("expected");  // empty: none
        QTest::newRow("medium when nothing is chosen") << QStringList { "low", "medium", "high" } << "" << "medium";
        QTest::newRow("the current one when offered") << QStringList { "low", "medium", "high" } << "high" << "high";
        QTest::newRow("the first when medium is not offered") << QStringList { "fast", "thorough" } << "medium" << "fast";
        QTest::newRow("none without options") << QStringList {} << "medium" << "";
    }

    void defaultEffort()
    {
        QFETCH(QStringList, ids);
        QFETCH(QString, current);
        QFETCH(QString, expected);
        QList<EffortOption> options;
        for (const QString& id : ids)
            options.append({ id, id.toUpper(), {} });
        const auto effort = EffortPicker::defaultEffort(current.isEmpty() ? std::nullopt : std::optional<QString>(current), options);
        QCOMPARE(effort.value_or(QString()), expected);
        QCOMPARE(effort.has_value(), !expected.isEmpty());
    }

    void posterReading()
    {
        bool bad = false;
        const auto lines = QJsonArray { QJsonObject { { "id", "h" }, { "role", "headline" }, { "text", "A" } },
                                        QJsonObject { { "id", "c" }, { "role", "cta" }, { "text", "B" } } };
        QVERIFY(PosterProposalV1::fromJson(payloadPoster({ { "copySlots", lines } }), bad)->delivered);
        QVERIFY(!PosterProposalV1::fromJson(payloadPoster(), bad)->delivered);
        const auto facts = PosterProposalV1::fromJson(
            payloadPoster({ { "facts", QJsonArray { QJsonObject { { "kind", "count" }, { "value", 12 } },
                                                    QJsonObject { { "kind", "list" }, { "items", QJsonArray { "a", 3, "b" } } } } } }),
            bad)->facts;
        QCOMPARE(facts.at(0).value, QStringLiteral("12"));
        QCOMPARE(facts.at(1).items, (QStringList { "a", "b" }));
        // A designer choice whose options have no label is none; credits round to the nearest whole number.
        QVERIFY(!PosterProposalV1::fromJson(payloadPoster({ { "designer", QJsonObject { { "picked", "a" }, { "options", QJsonArray { QJsonObject { { "id", "a" } } } } } } }),
                                            bad)->designer);
        const auto designed = PosterProposalV1::fromJson(
            payloadPoster({ { "designer", QJsonObject { { "picked", "a" }, { "options", QJsonArray { QJsonObject { { "id", "a" }, { "label", "Orlo" }, { "setCredits", 2.6 } } } } } } }),
            bad);
        QCOMPARE(designed->designer->options.first().setCredits, 3);
        QVERIFY(!bad);
        // Picking a designer on a plan without a designer choice leaves it without one.
        QVERIFY(!PosterProposalV1::fromJson(payloadPoster(), bad)->copyWith({ .designerPicked = QStringLiteral("a") }).designer);
    }

    void frameOverrideIsWrittenOnlyOnceItCameOrWasTouched()
    {
        const auto untouched = ImageProposalPayloadV1::fromJson(payloadWithPoster(payloadPoster()));
        QVERIFY(!untouched->toJson().value("poster").toObject().contains("frameOverrideId"));
        // Came in as null: written back as null.
        const auto cameNull = ImageProposalPayloadV1::fromJson(payloadWithPoster(payloadPoster({ { "frameOverrideId", QJsonValue::Null } })));
        const QJsonObject nullPoster = cameNull->toJson().value("poster").toObject();
        QVERIFY(nullPoster.contains("frameOverrideId") && nullPoster.value("frameOverrideId").isNull());
        // Picked, then cleared: the id, then an explicit null.
        PosterProposalV1 picked = untouched->poster->copyWith({ .frameOverrideId = QStringLiteral("frame-1") });
        QCOMPARE(picked.toJson().value("frameOverrideId").toString(), QStringLiteral("frame-1"));
        const QJsonObject cleared = picked.copyWith({ .clearFrameOverride = true }).toJson();
        QVERIFY(cleared.contains("frameOverrideId") && cleared.value("frameOverrideId").isNull());
        // Other edits keep it out.
        QVERIFY(!untouched->poster->copyWith({ .peopleOnPoster = true }).toJson().contains("frameOverrideId"));
    }

    void roundTripKeepsWhatIsWrittenAndDropsWhy()
    {
        const QJsonObject json = payloadJson(R"({"proposalId":"p","creativeBrief":"b","subject":"s","why":{"aspectRatio":" wide "},
            "brandState":{"kitFound":true,"kitName":"Bloom","colorsAvailable":true,"logoAsset":"logo.png","reason":null},
            "poster":{"family":"offer","composition":"hero","mood":"warm","treatment":"photo","notes":["n"],"motifs":["m"],"design":"bold",
                      "pictureChoice":{"source":"library","picked":"pic-1","options":[{"id":"pic-1","probability":0.5}]}}})");
        const auto payload = ImageProposalPayloadV1::fromJson(json);
        QVERIFY(payload);
        QCOMPARE(payload->why->value("aspectRatio"), QStringLiteral("wide"));
        const QJsonObject written = payload->toJson();
        QVERIFY(!written.contains("why"));
        const auto again = ImageProposalPayloadV1::fromJson(written);
        QVERIFY(again);
        QCOMPARE(again->toJson(), written);
        QCOMPARE(written.value("poster").toObject().value("pictureChoice").toObject().value("options").toArray().first().toObject().value("probability").toDouble(), 0.5);
    }
};

QUENBY_TEST(ImageProposalPayloadTest)
#include "image_proposal_payload_test.moc"
