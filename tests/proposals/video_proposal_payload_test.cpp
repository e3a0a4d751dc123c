#include "test_registry.h"

#include "widgets/proposals/video_proposal_payload_v1.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

// JSON written with single quotes, which keeps the fixtures readable in C++ strings.
QJsonObject videoObject(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text).replace('\'', '"')).object();
}

std::optional<VideoProposalPayloadV1> videoRead(const char* text)
{
    return VideoProposalPayloadV1::fromJson(videoObject(text));
}

QByteArray videoWritten(const VideoProposalPayloadV1& payload)
{
    return payload.toJson().toJson();
}

} // namespace

class VideoProposalPayloadTest : public QObject {
    Q_OBJECT

private slots:
    void readsAFullPayloadAndWritesTheChoicesBackInOrder()
    {
        const auto payload = videoRead(R"({
          'proposalId': 'v-1', 'script': 'A tour of the new shop', 'summary': '  Shop tour  ',
          'style': 'avatar', 'durationSec': 29.4, 'aspect': '9:16', 'quality': 'best',
          'visualStyle': 'bold', 'scriptIsProse': true, 'scriptWordCount': 41.6, 'narration': false,
          'backgroundMusic': true, 'kind': 'cinematic', 'purpose': 'promo', 'estimatedUsd': 1.25,
          'purposeOptions': [{'key': 'promo', 'label': 'Promo', 'silent': 'yes', 'lengthSec': {'min': 20, 'max': 10},
                              'output': 'mp4'}, 7, {'key': 'quiet', 'silent': true, 'lengthSec': 'long'}],
          'materials': [{'artifactId': 'a1', 'label': 'Front', 'role': 'look', 'thumbnailUrl': 'https://x/1.png'},
                        {'artifactId': ''}, {'artifactId': 4}, 'nope', {'artifactId': 'a2', 'role': 'music'}],
          'voice': 'ava', 'voiceOptions': [{'id': 'ava', 'label': ' Ava ', 'sampleUrl': 'https://x/ava.wav'}, {'label': 'none'}],
          'scriptArtifactId': 's-9', 'scriptTitle': 'Script', 'scriptHint': 'Edit it in the panel',
          'scriptArtifact': {'artifactId': 's-9', 'fileName': 'script.md', 'downloadUrl': 'https://x/s.md'},
          'frameChoice': {'picked': 'f1', 'suggested': 'f2', 'options': [{'id': 'f1'}, 3, {'id': 'f2', 'shapeFits': true}]},
          'why': {'purpose': ' fits ', 'blank': ' '},
          'unknownKey': 1
        })");
        QVERIFY(payload);
        QCOMPARE(payload->summary, QStringLiteral("Shop tour"));
        QCOMPARE(payload->presenter, QStringLiteral("full"));
        QCOMPARE(payload->durationSec, 29);
        QCOMPARE(payload->scriptWordCount, 42);
        QCOMPARE(payload->covers, QStringLiteral("A tour of the new shop"));
        QCOMPARE(payload->purposeOptions->size(), 2);
        QCOMPARE(payload->purposeOptions->at(0).silent, false);
        QCOMPARE(payload->purposeOptions->at(0).lengthSec, (VideoLengthBoundsV1 { 20, 20 }));
        QCOMPARE(payload->purposeOptions->at(1).silent, true);
        QVERIFY(!payload->purposeOptions->at(1).lengthSec);
        QCOMPARE(payload->materials.size(), 2);
        QCOMPARE(payload->materials.at(1).role, QStringLiteral("subject"));
        QCOMPARE(payload->voiceOptions->size(), 1);
        QCOMPARE(payload->voiceOptions->first().label, QStringLiteral("Ava"));
        QVERIFY(payload->hasScriptDocument());
        QCOMPARE(payload->scriptArtifact->downloadUrl, std::optional<QString>(QStringLiteral("https://x/s.md")));
        QCOMPARE(payload->frameChoice->options.size(), 2);
        QCOMPARE(payload->frameChoice->suggested, std::optional<QString>(QStringLiteral("f2")));
        QCOMPARE(payload->why->value(QStringLiteral("purpose")), QStringLiteral("fits"));
        QVERIFY(!payload->frameOverrideSet);

        QCOMPARE(videoWritten(*payload),
                 QByteArray(R"({"proposalId":"v-1","script":"A tour of the new shop","narrationText":null,)"
                            R"("covers":"A tour of the new shop","summary":"Shop tour","style":"avatar","presenter":"full",)"
                            R"("durationSec":29,"aspect":"9:16","quality":"best","writingStyle":"straightforward",)"
                            R"("visualStyle":"bold","scriptIsProse":true,"scriptWordCount":42,"narration":false,)"
                            R"("backgroundMusic":true,"kind":"cinematic","purpose":"promo",)"
                            R"("materials":[{"artifactId":"a1","label":"Front","role":"look","thumbnailUrl":"https://x/1.png"},)"
                            R"({"artifactId":"a2","label":"","role":"subject"}],"estimatedUsd":1.25,"scriptArtifactId":"s-9",)"
                            R"("scriptTitle":"Script","scriptHint":"Edit it in the panel","voice":"ava"})"));
    }

    void readsDefaultsAndRejects_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("reads");
        QTest::newRow("no script") << QByteArray("{'proposalId': 'x'}") << false;
        QTest::newRow("null script") << QByteArray("{'script': null}") << false;
        QTest::newRow("number script") << QByteArray("{'script': 3}") << false;
        QTest::newRow("empty script reads") << QByteArray("{'script': ''}") << true;
        QTest::newRow("style of another type") << QByteArray("{'script': 's', 'style': 1}") << false;
        QTest::newRow("narration as text") << QByteArray("{'script': 's', 'narration': 'yes'}") << false;
        QTest::newRow("word count as text") << QByteArray("{'script': 's', 'scriptWordCount': '3'}") << false;
        QTest::newRow("purpose label of another type") << QByteArray("{'script': 's', 'purposeOptions': [{'key': 'a', 'label': 2}]}") << false;
        QTest::newRow("length max as text") << QByteArray("{'script': 's', 'purposeOptions': [{'lengthSec': {'max': '9'}}]}") << false;
        QTest::newRow("pick label of another type") << QByteArray("{'script': 's', 'materials': [{'artifactId': 'a', 'label': 5}]}") << false;
        QTest::newRow("dropped pick's label is not read") << QByteArray("{'script': 's', 'materials': [{'artifactId': '', 'label': 5}]}") << true;
        QTest::newRow("frame suggestion of another type") << QByteArray("{'script': 's', 'frameChoice': {'picked': 'a', 'options': [], 'suggested': 1}}") << false;
        QTest::newRow("unusable frame choice is absent") << QByteArray("{'script': 's', 'frameChoice': {'picked': 1, 'suggested': 1}}") << true;
        QTest::newRow("duration as text is tolerated") << QByteArray("{'script': 's', 'durationSec': '30'}") << true;
        QTest::newRow("materials not a list") << QByteArray("{'script': 's', 'materials': 'a'}") << true;
        QTest::newRow("null values count as absent") << QByteArray("{'script': 's', 'style': null, 'voice': null, 'estimatedUsd': null}") << true;
    }

    void readsDefaultsAndRejects()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, reads);
        QCOMPARE(bool(videoRead(json.constData())), reads);
    }

    void fillsDefaults()
    {
        const auto payload = videoRead("{'script': 'Why our bread is different', 'durationSec': '30', 'materials': 'a'}");
        QVERIFY(payload);
        QCOMPARE(payload->style, QStringLiteral("motion"));
        QCOMPARE(payload->presenter, QStringLiteral("none"));
        QCOMPARE(payload->durationSec, 15);
        QCOMPARE(payload->aspect, QStringLiteral("16:9"));
        QCOMPARE(payload->quality, QStringLiteral("good"));
        QCOMPARE(payload->visualStyle, QStringLiteral("expressive"));
        QVERIFY(payload->narration);
        QVERIFY(!payload->purposeOptions);
        QVERIFY(!payload->voiceOptions);
        QVERIFY(payload->materials.isEmpty());
        QCOMPARE(payload->summary, QStringLiteral("Why our bread is different"));
        QVERIFY(videoWritten(*payload).contains(R"("materials":[])"));
        QVERIFY(!videoWritten(*payload).contains("frameOverrideId"));

        const auto presenterKept = videoRead("{'script': 's', 'presenter': 'full', 'style': 'motion', 'durationSec': 14.5}");
        QCOMPARE(presenterKept->presenter, QStringLiteral("full"));
        QCOMPARE(presenterKept->style, QStringLiteral("motion"));
        QCOMPARE(presenterKept->durationSec, 15);
    }

    void buildsTheSummaryFromTheScript_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("summary");
        const QString sixty = QString(59, QLatin1Char('a')) + QLatin1Char(' ');
        QTest::newRow("60 characters unchanged, untrimmed") << sixty << sixty;
        QTest::newRow("61 characters cut, trimmed and marked") << sixty + QLatin1Char('b') << QString(59, QLatin1Char('a')) + QChar(0x2026);
        QTest::newRow("empty") << QString() << QString();
    }

    void buildsTheSummaryFromTheScript()
    {
        QFETCH(QString, script);
        QFETCH(QString, summary);
        QJsonObject json { { QStringLiteral("script"), script }, { QStringLiteral("summary"), QStringLiteral("   ") } };
        QCOMPARE(VideoProposalPayloadV1::fromJson(json)->summary, summary);
    }

    void writesTheFrameOverrideOnlyWhenSet()
    {
        const auto absent = videoRead("{'script': 's'}");
        QVERIFY(!videoWritten(*absent).contains("frameOverrideId"));
        QVERIFY(videoWritten(absent->copyWith({ .frameOverrideId = QStringLiteral("f2") })).endsWith(R"("frameOverrideId":"f2"})"));
        QVERIFY(videoWritten(absent->copyWith({ .clearFrameOverride = true })).endsWith(R"("frameOverrideId":null})"));
        // Clearing wins over an id given at the same time.
        QVERIFY(videoWritten(absent->copyWith({ .clearFrameOverride = true, .frameOverrideId = QStringLiteral("f2") }))
                    .endsWith(R"("frameOverrideId":null})"));

        const auto nullCame = videoRead("{'script': 's', 'frameOverrideId': null}");
        QVERIFY(nullCame->frameOverrideSet);
        QVERIFY(videoWritten(*nullCame).endsWith(R"("frameOverrideId":null})"));
        // An unrelated edit keeps whatever the flag says.
        QVERIFY(!videoWritten(absent->copyWith({ .quality = QStringLiteral("best") })).contains("frameOverrideId"));
    }

    void copiesPresenterWithItsStyle()
    {
        const auto payload = videoRead("{'script': 's', 'style': 'avatar', 'purposeOptions': [{'key': 'a'}], 'why': {'a': 'b'}}");
        const VideoProposalPayloadV1 animated = payload->copyWith({ .presenter = QStringLiteral("none") });
        QCOMPARE(animated.style, QStringLiteral("motion"));
        QCOMPARE(animated.copyWith({ .presenter = QStringLiteral("full") }).style, QStringLiteral("avatar"));
        QCOMPARE(animated.purposeOptions->size(), 1);
        QVERIFY(animated.why);
        QCOMPARE(payload->copyWith({ .quality = QStringLiteral("best") }).style, QStringLiteral("avatar"));
    }

    void neverWritesTheMenus()
    {
        const auto payload = videoRead(R"({'script': 's', 'why': {'a': 'b'}, 'purposeOptions': [{'key': 'a'}],
            'voiceOptions': [{'id': 'v'}], 'frameChoice': {'picked': 'f', 'options': []},
            'scriptArtifact': {'artifactId': 'x'}})");
        const QByteArray written = videoWritten(*payload);
        for (const char* key : { "why", "purposeOptions", "voiceOptions", "frameChoice", "scriptArtifact\"" })
            QVERIFY2(!written.contains(key), key);
    }

    void clampsLengths_data()
    {
        QTest::addColumn<QByteArray>("bounds");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<int>("clamped");
        QTest::newRow("empty bounds read 1..60, 75 gives 60") << QByteArray("{}") << 75 << 60;
        QTest::newRow("empty bounds, 0 gives 1") << QByteArray("{}") << 0 << 1;
        QTest::newRow("max below min is raised") << QByteArray("{'min': 20, 'max': 10}") << 5 << 20;
        QTest::newRow("rounded bounds") << QByteArray("{'min': 4.6, 'max': 8.4}") << 30 << 8;
    }

    void clampsLengths()
    {
        QFETCH(QByteArray, bounds);
        QFETCH(int, seconds);
        QFETCH(int, clamped);
        QCOMPARE(VideoLengthBoundsV1::fromJson(videoObject(bounds.constData()))->clamp(seconds), clamped);
    }
};

QUENBY_TEST(VideoProposalPayloadTest)
#include "video_proposal_payload_test.moc"
