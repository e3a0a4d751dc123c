#include "test_registry.h"

#include "widgets/proposals/video_proposal_rules.h"

#include <QJsonDocument>
#include <QTest>

namespace rules = video_proposal_rules;

namespace {

VideoProposalPayloadV1 rulesVideo(const char* text)
{
    const auto payload = VideoProposalPayloadV1::fromJson(QJsonDocument::fromJson(QByteArray(text).replace('\'', '"')).object());
    Q_ASSERT(payload);
    return *payload;
}

VideoProposalPayloadV1 rulesLength(int seconds)
{
    VideoProposalPayloadV1 part = rulesVideo("{'script': 's'}");
    part.durationSec = seconds;
    return part;
}

} // namespace

class VideoProposalRulesTest : public QObject {
    Q_OBJECT

private slots:
    void offersLengths_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("control");
        QTest::addColumn<QList<int>>("seconds");
        using rules::LengthControl;
        QTest::newRow("no bounds, 20 joins in a select")
            << QByteArray("{'script': 's', 'durationSec': 20}") << int(LengthControl::select) << QList<int> { 15, 20, 30, 45, 60 };
        QTest::newRow("no bounds, 45 is a segmented control")
            << QByteArray("{'script': 's', 'durationSec': 45}") << int(LengthControl::segmented) << QList<int> { 15, 30, 45, 60 };
        QTest::newRow("bounds 5..8 with 30 now")
            << QByteArray("{'script': 's', 'durationSec': 30, 'purpose': 'p', 'purposeOptions': [{'key': 'p', 'lengthSec': {'min': 5, 'max': 8}}]}")
            << int(LengthControl::chips) << QList<int> { 5, 6, 7, 8, 30 };
        QTest::newRow("a range of 30 seconds is still chips")
            << QByteArray("{'script': 's', 'durationSec': 10, 'purpose': 'p', 'purposeOptions': [{'key': 'p', 'lengthSec': {'min': 1, 'max': 30}}]}")
            << int(LengthControl::chips) << [] { QList<int> all; for (int i = 1; i <= 30; ++i) all << i; return all; }();
        QTest::newRow("a wide range is a select in steps")
            << QByteArray("{'script': 's', 'durationSec': 33, 'purpose': 'p', 'purposeOptions': [{'key': 'p', 'lengthSec': {'min': 10, 'max': 120}}]}")
            << int(LengthControl::select)
            << QList<int> { 10, 15, 20, 25, 30, 33, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80, 85, 90, 95, 100, 105, 110, 115, 120 };
        QTest::newRow("spoken words: no control")
            << QByteArray("{'script': 's', 'narrationText': ' Hello there '}") << int(LengthControl::none) << QList<int> {};
    }

    void offersLengths()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, control);
        QFETCH(QList<int>, seconds);
        const rules::LengthChoices choices = rules::lengthChoices(rulesVideo(json.constData()));
        QCOMPARE(int(choices.control), control);
        QCOMPARE(choices.seconds, seconds);
    }

    void keepsAnUnboundedServerRangeSmall()
    {
        for (const qint64 width : { qint64(31), qint64(600), qint64(86400), qint64(2147483646) }) {
            VideoProposalPayloadV1 video = rulesVideo("{'script': 's', 'purpose': 'p', 'purposeOptions': [{'key': 'p'}]}");
            (*video.purposeOptions)[0].lengthSec = VideoLengthBoundsV1 { 1, int(1 + width) };
            const rules::LengthChoices choices = rules::lengthChoices(video);
            QVERIFY2(choices.seconds.size() <= rules::kMaxLengthChips + 1, qPrintable(QString::number(width)));
            QCOMPARE(choices.seconds.first(), 1);
            QCOMPARE(choices.seconds.last(), int(1 + width));
            QCOMPARE(choices.control, rules::LengthControl::select);
        }
    }

    void wordsTheTotal_data()
    {
        QTest::addColumn<QList<int>>("lengths");
        QTest::addColumn<QString>("line");
        QTest::newRow("45 and 30") << QList<int> { 45, 30 } << QStringLiteral("2 parts \u2014 1 minute 15 seconds in total.");
        QTest::newRow("60 and 60") << QList<int> { 60, 60 } << QStringLiteral("2 parts \u2014 2 minutes in total.");
        QTest::newRow("20 and 25") << QList<int> { 20, 25 } << QStringLiteral("2 parts \u2014 45 seconds in total.");
        QTest::newRow("seconds have no singular") << QList<int> { 30, 31 } << QStringLiteral("2 parts \u2014 1 minute 1 seconds in total.");
    }

    void wordsTheTotal()
    {
        QFETCH(QList<int>, lengths);
        QFETCH(QString, line);
        QList<VideoProposalPayloadV1> parts;
        for (int seconds : lengths)
            parts.append(rulesLength(seconds));
        QCOMPARE(rules::partsLine(parts), line);
    }

    void choosesAKindOfFilm()
    {
        const VideoProposalPayloadV1 video = rulesVideo(R"({'script': 's', 'durationSec': 30, 'purpose': 'talk', 'backgroundMusic': true,
            'purposeOptions': [{'key': 'talk'}, {'key': 'mood', 'silent': true, 'kind': 'cinematic'},
                               {'key': 'short', 'lengthSec': {'min': 5, 'max': 8}}, {'key': 'host', 'presenter': 'full'}]})");
        const VideoProposalPayloadV1 silent = rules::choosePurpose(video, QStringLiteral("mood"));
        QVERIFY(!silent.narration);
        QVERIFY(!silent.backgroundMusic);
        QCOMPARE(silent.kind, std::optional<QString>(QStringLiteral("cinematic")));
        QCOMPARE(silent.purpose, std::optional<QString>(QStringLiteral("mood")));

        VideoProposalPayloadV1 quiet = silent;
        quiet.durationSec = 10;
        const VideoProposalPayloadV1 spoken = rules::choosePurpose(quiet, QStringLiteral("talk"));
        QVERIFY(spoken.narration);
        QCOMPARE(spoken.durationSec, 15);

        QCOMPARE(rules::choosePurpose(video, QStringLiteral("short")).durationSec, 8);
        const VideoProposalPayloadV1 host = rules::choosePurpose(video, QStringLiteral("host"));
        QCOMPARE(host.presenter, QStringLiteral("full"));
        QCOMPARE(host.style, QStringLiteral("avatar"));
        QVERIFY(host.narration);
    }

    void offersPurposeChips()
    {
        const VideoProposalPayloadV1 video = rulesVideo(R"({'script': 's', 'purpose': 'other',
            'purposeOptions': [{'key': 'talk', 'label': 'Talk'}, {'key': 'mood', 'silent': true}, {'key': 'calm', 'silent': true}]})");
        using Choices = QList<std::pair<QString, QString>>;
        QCOMPARE(rules::purposeChoices(video, false, std::nullopt),
                 (Choices { { "talk", "Talk" }, { "mood", "mood" }, { "calm", "calm" }, { "other", "other" } }));
        QCOMPARE(rules::purposeChoices(video, true, QStringLiteral("calm")),
                 (Choices { { "talk", "Talk" }, { "calm", "calm" }, { "other", "other" } }));
    }

    void readsSpokenWords_data()
    {
        QTest::addColumn<QString>("narration");
        QTest::addColumn<bool>("spoken");
        QTest::newRow("spaces") << QStringLiteral("   ") << false;
        QTest::newRow("5000 characters") << QString(5000, QLatin1Char('a')) << true;
        QTest::newRow("5001 characters") << QString(5001, QLatin1Char('a')) << false;
    }

    void readsSpokenWords()
    {
        QFETCH(QString, narration);
        QFETCH(bool, spoken);
        VideoProposalPayloadV1 video = rulesLength(30);
        video.narrationText = narration;
        QCOMPARE(bool(rules::spokenWords(video)), spoken);
        QCOMPARE(rules::lengthHint(video).has_value(), spoken);
    }

    void savesScriptsOnlyToThisConversationsOwnDocuments_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("boundRole"); // empty: not bound to the conversation
        QTest::addColumn<QString>("address");   // empty: no saving
        QTest::newRow("created and bound") << QStringLiteral("doc-1") << QStringLiteral("CREATED") << QStringLiteral("/documents/doc-1/content");
        QTest::newRow("id is one path segment") << QStringLiteral("../../users/me?x=1#") << QStringLiteral("DERIVED")
                                                << QStringLiteral("/documents/..%2F..%2Fusers%2Fme%3Fx%3D1%23/content");
        QTest::newRow("not bound here") << QStringLiteral("doc-1") << QString() << QString();
        QTest::newRow("only referenced here") << QStringLiteral("doc-1") << QStringLiteral("REFERENCED") << QString();
    }

    void savesScriptsOnlyToThisConversationsOwnDocuments()
    {
        QFETCH(QString, id);
        QFETCH(QString, boundRole);
        QFETCH(QString, address);
        BoundArtifact script;
        script.artifactId = id;
        script.role = BoundArtifactRole::created; // what the payload claims does not count
        QList<BoundArtifact> bound;
        BoundArtifact other;
        other.artifactId = QStringLiteral("other");
        other.role = BoundArtifactRole::created;
        bound.append(other);
        if (!boundRole.isEmpty()) {
            BoundArtifact mine = script;
            mine.role = *fromWire<BoundArtifactRole>(boundRole);
            bound.append(mine);
        }
        QCOMPARE(rules::scriptSaveAddress(script, bound).value_or(QString()), address);
    }
};

QUENBY_TEST(VideoProposalRulesTest)
#include "video_proposal_rules_test.moc"
