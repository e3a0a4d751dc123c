#include "test_registry.h"

#include "widgets/proposals/audio_proposal_payload_v1.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

std::optional<AudioProposalPayloadV1> audioRead(const char* text)
{
    return AudioProposalPayloadV1::fromJson(QJsonDocument::fromJson(QByteArray(text).replace('\'', '"')).object());
}

} // namespace

class AudioProposalPayloadTest : public QObject {
    Q_OBJECT

private slots:
    void readsAndWritesOnlyWhatTheUserMayChange()
    {
        const auto payload = audioRead(R"({
          'proposalId': 'a-1', 'text': 'Welcome to the shop.', 'direction': '  warmly ', 'languageCode': 'en-GB',
          'estimatedSec': 3.6, 'summary': '  Shop greeting ', 'why': {'voice': 'Matches your brand'},
          'voiceOptions': [{'id': 'ava', 'label': 'Ava — bright', 'description': 'Bright and clear', 'sampleUrl': 'https://x/a.wav',
                            'languageCode': 'en'},
                           {'id': '', 'label': 'no id'}, 'text', {'id': 'max', 'label': '  ', 'sampleUrl': 3}]
        })");
        QVERIFY(payload);
        QCOMPARE(payload->direction, std::optional<QString>(QStringLiteral("warmly")));
        QCOMPARE(payload->voice, QStringLiteral("ava"));
        QCOMPARE(payload->estimatedSec, std::optional<int>(4));
        QCOMPARE(payload->summary, QStringLiteral("Shop greeting"));
        QCOMPARE(payload->voiceOptions.size(), 2);
        QCOMPARE(payload->voiceOptions.at(1).label, QStringLiteral("max"));
        QVERIFY(!payload->voiceOptions.at(1).sampleUrl);
        QCOMPARE(payload->toJson().toJson(),
                 QByteArray(R"({"proposalId":"a-1","text":"Welcome to the shop.","direction":"warmly","voice":"ava","languageCode":"en-GB"})"));
    }

    void readsStrictKeys_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QByteArray>("written"); // empty: rejected
        QTest::newRow("no text") << QByteArray("{'proposalId': 'a'}") << QByteArray();
        QTest::newRow("null text") << QByteArray("{'text': null}") << QByteArray();
        QTest::newRow("text of another type") << QByteArray("{'text': 4}") << QByteArray();
        QTest::newRow("direction of another type") << QByteArray("{'text': 'x', 'direction': true}") << QByteArray();
        QTest::newRow("summary of another type") << QByteArray("{'text': 'x', 'summary': []}") << QByteArray();
        QTest::newRow("tolerant keys of other types")
            << QByteArray("{'text': 'x', 'voiceOptions': 'ava', 'estimatedSec': 'long', 'why': 2}")
            << QByteArray(R"({"proposalId":"","text":"x","direction":"","voice":""})");
        QTest::newRow("direction of spaces is empty")
            << QByteArray("{'text': '', 'direction': '   '}") << QByteArray(R"({"proposalId":"","text":"","direction":"","voice":""})");
        QTest::newRow("given voice wins over the first option")
            << QByteArray("{'text': 'x', 'voice': 'zed', 'voiceOptions': [{'id': 'ava'}]}")
            << QByteArray(R"({"proposalId":"","text":"x","direction":"","voice":"zed"})");
    }

    void readsStrictKeys()
    {
        QFETCH(QByteArray, json);
        QFETCH(QByteArray, written);
        const auto payload = audioRead(json.constData());
        QCOMPARE(bool(payload), !written.isEmpty());
        if (payload)
            QCOMPARE(payload->toJson().toJson(), written);
    }

    void copiesEdits()
    {
        const auto payload = audioRead("{'text': 'x', 'voiceOptions': [{'id': 'ava'}, {'id': 'max'}], 'summary': 's'}");
        const AudioProposalPayloadV1 edited = payload->copyWith({ .direction = QStringLiteral(" softly"), .voice = QStringLiteral("max") });
        QCOMPARE(edited.text, QStringLiteral("x"));
        QCOMPARE(edited.direction, std::optional<QString>(QStringLiteral(" softly")));
        QCOMPARE(edited.currentVoiceOption()->id, QStringLiteral("max"));
        QCOMPARE(edited.summary, QStringLiteral("s"));
        QCOMPARE(edited.voiceOptions.size(), 2);
    }
};

QUENBY_TEST(AudioProposalPayloadTest)
#include "audio_proposal_payload_test.moc"
