// Reading a strategy draft: which payloads show as a plan and which fall back (and why), what is kept
// of a readable one, the cadence words, and the settings the server answers a cadence change with.
#include "test_registry.h"

#include "models/connection_stream_settings.h"
#include "models/interrupts/strategy_draft_payload_v2.h"
#include "widgets/chat/source_cadence_row.h"
#include "widgets/chat/strategy_draft_card_message.h"

#include <QJsonDocument>
#include <QTest>

namespace {

QJsonObject strategyPayloadOf(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

Message strategyMessageOf(const QString& payloadKind, const QJsonValue& payload)
{
    Message message;
    message.id = QStringLiteral("m1");
    QJsonObject metadata { { "type", "interrupt" }, { "payloadKind", payloadKind } };
    if (!payload.isUndefined())
        metadata.insert("payload", payload);
    message.metadata = metadata;
    return message;
}

} // namespace

class StrategyDraftPayloadTest : public QObject {
    Q_OBJECT
private slots:
    void whatFallsBack_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("payload"); // empty: no payload
        QTest::addColumn<QString>("reason");     // empty: the plan is shown
        QTest::newRow("v2 readable") << "strategy-draft-v2" << QByteArray(R"({"proposedName":"Spring"})") << QString();
        QTest::newRow("v2 empty name is readable") << "strategy-draft-v2" << QByteArray(R"({"proposedName":""})") << QString();
        QTest::newRow("v1 always falls back") << "strategy-draft-v1" << QByteArray(R"({"proposedName":"Spring"})")
                                              << "it was drafted by an older version";
        QTest::newRow("v1 without payload") << "strategy-draft-v1" << QByteArray() << "it's missing its details";
        QTest::newRow("payload a list") << "strategy-draft-v2" << QByteArray("[1]") << "it's missing its details";
        QTest::newRow("no name") << "strategy-draft-v2" << QByteArray(R"({"proposedNarrative":"x"})") << "its details couldn't be read";
        QTest::newRow("null name") << "strategy-draft-v2" << QByteArray(R"({"proposedName":null})") << "its details couldn't be read";
        QTest::newRow("name a number") << "strategy-draft-v2" << QByteArray(R"({"proposedName":3})") << "its details couldn't be read";
        QTest::newRow("tierStrip a list") << "strategy-draft-v2" << QByteArray(R"({"proposedName":"a","tierStrip":[]})")
                                          << "its details couldn't be read";
        QTest::newRow("stream label a number") << "strategy-draft-v2"
                                               << QByteArray(R"({"proposedName":"a","streams":[{"id":"s","label":4}]})")
                                               << "its details couldn't be read";
        QTest::newRow("cadence a fraction") << "strategy-draft-v2"
                                            << QByteArray(R"({"proposedName":"a","streams":[{"id":"s","label":"L","cadenceMinutes":1.5}]})")
                                            << "its details couldn't be read";
        QTest::newRow("cadence text") << "strategy-draft-v2"
                                      << QByteArray(R"({"proposedName":"a","streams":[{"id":"s","label":"L","cadenceMinutes":"60"}]})")
                                      << "its details couldn't be read";
        QTest::newRow("subject name mistyped") << "strategy-draft-v2"
                                               << QByteArray(R"({"proposedName":"a","subjects":[{"id":"s","name":false}]})")
                                               << "its details couldn't be read";
    }
    void whatFallsBack()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, payload);
        QFETCH(QString, reason);
        const QJsonDocument document = QJsonDocument::fromJson(payload);
        const QJsonValue value = payload.isEmpty() ? QJsonValue(QJsonValue::Undefined)
                                                   : (document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object()));
        const std::optional<QString> shown = StrategyDraftCardMessage::fallbackReason(strategyMessageOf(kind, value));
        QCOMPARE(shown.value_or(QString()), reason);
        if (shown)
            QCOMPARE(StrategyDraftCardMessage::fallbackText(*shown), QStringLiteral("(plan card could not be rendered — ") + reason + ")");
    }

    // Incomplete and mistyped elements are skipped; the rest keeps its order.
    void referenceListsKeepWhatIsComplete()
    {
        const auto draft = StrategyDraftPayloadV2::fromJson(strategyPayloadOf(R"({
            "proposedName": "Plan", "proposedNarrative": 7,
            "streams": [ {"id": "a", "label": "Reviews", "provider": "google_business", "cadenceMinutes": 60},
                         {"id": "b"}, 5, {"id": "c", "label": null},
                         {"id": "d", "label": "Shop calendar", "provider": "work-calendar-sync"},
                         {"id": "e", "label": "News"} ],
            "routines": {"id": "r", "name": "not a list"},
            "decisions": [ {"id": "x"} ] })"));
        QVERIFY(draft);
        QCOMPARE(draft->proposedNarrative, QString());
        QCOMPARE(draft->streams.size(), 3);
        QCOMPARE(draft->streams.at(0), (CommittedStreamRef { "a", "Reviews", "google_business", 60, std::nullopt }));
        QVERIFY(draft->streams.at(1).isCalendar());
        QCOMPARE(draft->streams.at(2).provider, QString());
        QVERIFY(!draft->streams.at(2).cadenceMinutes);
        QVERIFY(draft->routines.isEmpty());

        const auto routines = StrategyDraftPayloadV2::fromJson(strategyPayloadOf(
            R"({"proposedName":"P","routines":[{"id":"1","name":"Digest","cadenceLabel":"Mondays"},{"id":"2"},{"id":"3","name":"Replies"}]})"));
        QVERIFY(routines);
        QCOMPARE(routines->routines, (QList<CommittedRoutineRef> { { "1", "Digest", "Mondays" }, { "3", "Replies", "" } }));
    }

    void cadenceWords_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("words");
        QTest::newRow("0") << 0 << "Not checking right now";
        QTest::newRow("-5") << -5 << "Not checking right now";
        QTest::newRow("1") << 1 << "Every 1 minute";
        QTest::newRow("15") << 15 << "Every 15 minutes";
        QTest::newRow("45") << 45 << "Every 45 minutes";
        QTest::newRow("60") << 60 << "Hourly";
        QTest::newRow("90") << 90 << "Every 90 minutes";
        QTest::newRow("120") << 120 << "Every 2 hours";
        QTest::newRow("360") << 360 << "A few times a day";
        QTest::newRow("1440") << 1440 << "Once a day";
        QTest::newRow("2880") << 2880 << "Every 48 hours";
    }
    void cadenceWords()
    {
        QFETCH(int, minutes);
        QFETCH(QString, words);
        QCOMPARE(SourceCadenceRow::displayLabelForMinutes(minutes), words);
    }

    void settingsAnswerReadsLeniently()
    {
        const ConnectionStreamSettings bare = ConnectionStreamSettings::fromJson({});
        QCOMPARE(bare.cadenceMinutes, 60);
        QVERIFY(!bare.cadenceAdjustment);

        const ConnectionStreamSettings adjusted = ConnectionStreamSettings::fromJson(strategyPayloadOf(
            R"({"cadenceMinutes": 60.7, "cadenceAdjustment": {"requested": 15, "message": "Hourly at most", "reason": 3}})"));
        QCOMPARE(adjusted.cadenceMinutes, 60);
        QVERIFY(adjusted.cadenceAdjustment);
        QCOMPARE(*adjusted.cadenceAdjustment, (CadenceAdjustment { 15, 0, QString(), QStringLiteral("Hourly at most") }));

        QVERIFY(!ConnectionStreamSettings::fromJson(strategyPayloadOf(R"({"cadenceAdjustment": "lowered"})")).cadenceAdjustment);
    }
};

QUENBY_TEST(StrategyDraftPayloadTest)
#include "strategy_draft_payload_test.moc"
