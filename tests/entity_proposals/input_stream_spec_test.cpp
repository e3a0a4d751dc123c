// The watched-source wire model: exact provider words, lenient kind words, whole minutes, the webhook
// mode, and writing only what is present.
#include "test_registry.h"

#include "models/input_streams/input_stream_spec.h"

#include <QJsonArray>
#include <QTest>

class InputStreamSpecTest : public QObject {
    Q_OBJECT
private slots:
    void readsWireWords()
    {
        QCOMPARE(inputStreamProviderFromWire(QStringLiteral("meta_ads")), InputStreamProvider::metaAds);
        QCOMPARE(inputStreamProviderFromWire(QStringLiteral("META_ADS")), InputStreamProvider::webhookGeneric);
        QCOMPARE(inputStreamProviderFromWire(std::nullopt), InputStreamProvider::webhookGeneric);
        for (const char* word : { "poll", "Poll", "POLL", "sometimes" })
            QCOMPARE(inputStreamKindFromWire(QString::fromLatin1(word)), InputStreamKind::poll);
        QCOMPARE(inputStreamKindFromWire(QStringLiteral("webhook")), InputStreamKind::webhook);
        QCOMPARE(label(InputStreamProvider::rtspCamera), QStringLiteral("RTSP camera"));
        QCOMPARE(sourceNoun(InputStreamProvider::email), QStringLiteral("mailbox"));
        QCOMPARE(describeWithCadence(InputStreamKind::poll, std::nullopt), QStringLiteral("Check on a cadence"));
        QCOMPARE(describeWithCadence(InputStreamKind::clock, 60), QStringLiteral("On schedule"));
    }

    void aBareSpecWritesTheRequiredKeysOnly()
    {
        const InputStreamSpec blueprint = InputStreamSpec::fromJson(QJsonObject { { "name", "N" }, { "source", 5 }, { "kind", "Poll" },
                                                                             { "tags", "one" }, { "subjectId", 3 } });
        QCOMPARE(blueprint.source, QStringLiteral("5"));
        QVERIFY(!blueprint.subjectId);
        QVERIFY(blueprint.tags.isEmpty());
        QStringList keys = blueprint.toJson().keys();
        keys.sort();
        QCOMPARE(keys, (QStringList { "kind", "name", "provider", "source", "tags" }));
        QCOMPARE(blueprint.toJson().value("kind").toString(), QStringLiteral("POLL"));
    }

    void aFullSpecRoundTrips()
    {
        const QJsonObject wire { { "name", "Hooks" }, { "provider", "webhook_generic" }, { "source", "https://example.test/in" },
                                 { "kind", "WEBHOOK" }, { "cadenceMinutes", 15.9 }, { "webhookMode", "realtime" },
                                 { "aggregationWindowMinutes", 30 }, { "subjectId", "s1" }, { "tags", QJsonArray { "a", 1 } },
                                 { "updatesStreamId", "st-1" } };
        const InputStreamSpec blueprint = InputStreamSpec::fromJson(wire);
        QCOMPARE(blueprint.cadenceMinutes, std::optional<qint64>(15));
        QCOMPARE(blueprint.webhookMode, std::optional<InputStreamWebhookMode>(InputStreamWebhookMode::realtime));
        const QJsonObject json = blueprint.toJson();
        QCOMPARE(json.value("webhookMode").toString(), QStringLiteral("REALTIME"));
        QCOMPARE(json.value("cadenceMinutes").toInt(), 15);
        QCOMPARE(json.value("tags").toArray(), (QJsonArray { "a", "1" }));
        QCOMPARE(InputStreamSpec::fromJson(json).toJson(), json);
        // Any mode word but realtime is aggregated.
        QCOMPARE(InputStreamSpec::fromJson(QJsonObject { { "webhookMode", "later" } }).webhookMode,
                 std::optional<InputStreamWebhookMode>(InputStreamWebhookMode::aggregated));
    }
};

QUENBY_TEST(InputStreamSpecTest)

#include "input_stream_spec_test.moc"
