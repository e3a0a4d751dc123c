#include "test_registry.h"

#include "models/proposals/presentation_proposal_payload_v1.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

std::optional<PresentationProposalPayloadV1> deckPayloadRead(const QByteArray& json)
{
    return PresentationProposalPayloadV1::fromJson(QJsonDocument::fromJson(json).object());
}

} // namespace

class PresentationProposalPayloadTest : public QObject {
    Q_OBJECT

private slots:
    void minimalPayloadParses()
    {
        const auto payload = deckPayloadRead(R"({"spec":{"title":"T"},"proposalIndexId":"p","why":3})");
        QVERIFY(payload);
        QCOMPARE(payload->disposition, QStringLiteral("create"));
        QVERIFY(!payload->isRestyle());
        QVERIFY(!payload->looks && !payload->looksRefresh && !payload->effortOptions && !payload->slideCount);
    }

    void tolerantKeysNeverReject()
    {
        const auto payload = deckPayloadRead(R"({"spec":{"title":"T"},"proposalIndexId":"p","disposition":"restyle","slideCount":12.9,
            "scriptHint":4,"scriptArtifactId":"s1","looks":{"id":"a"},"effortOptions":"x","looksRefresh":{"kitId":"","looks":"a"},
            "deliver":"pdf","costLine":"About 5 credits","effort":"high"})");
        QVERIFY(payload);
        QVERIFY(payload->isRestyle());
        QCOMPARE(payload->slideCount, std::optional<int>(12));
        QVERIFY(!payload->scriptHint);
        QCOMPARE(payload->scriptArtifactId, std::optional<QString>("s1"));
        QVERIFY(!payload->looks && !payload->effortOptions && !payload->looksRefresh);
        QCOMPARE(payload->deliver, std::optional<QString>("pdf"));
        QVERIFY(!deckPayloadRead(R"({"spec":{"title":"T"},"proposalIndexId":"p","slideCount":"8"})")->slideCount);
    }

    void rejections_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("no spec") << QByteArray(R"({"proposalIndexId":"p"})");
        QTest::newRow("spec not a map") << QByteArray(R"({"spec":"T","proposalIndexId":"p"})");
        QTest::newRow("no index id") << QByteArray(R"({"spec":{"title":"T"}})");
        QTest::newRow("spec without title") << QByteArray(R"({"spec":{"theme":"dark"},"proposalIndexId":"p"})");
        QTest::newRow("number summary") << QByteArray(R"({"spec":{"title":"T"},"proposalIndexId":"p","summary":1})");
        QTest::newRow("number disposition") << QByteArray(R"({"spec":{"title":"T"},"proposalIndexId":"p","disposition":1})");
        QTest::newRow("look line a number") << QByteArray(R"({"spec":{"title":"T"},"proposalIndexId":"p","looks":[{"id":"a","name":"A","line":1}]})");
    }
    void rejections()
    {
        QFETCH(QByteArray, json);
        QVERIFY(!deckPayloadRead(json));
    }
};

QUENBY_TEST(PresentationProposalPayloadTest)
#include "presentation_proposal_payload_test.moc"
