// The decision wire model and its wordings: enumeration readers, the round trip, place labels, the
// action label and the extend sentence.
#include "test_registry.h"

#include "models/mandates/mandate_spec.h"

#include <QJsonArray>
#include <QTest>

class MandateSpecTest : public QObject {
    Q_OBJECT
private slots:
    void readsAndWritesTheSpec()
    {
        QCOMPARE(mandateSpecPriorityFromString(QStringLiteral("urgent")), MandateSpecPriority::URGENT);
        QCOMPARE(mandateSpecPriorityFromString(QStringLiteral("critical")), MandateSpecPriority::MEDIUM);
        QCOMPARE(mandateActionTypeFromString(QStringLiteral("empty_action")), MandateActionType::EMPTY_ACTION);
        const MandateSpec bare = MandateSpec::fromJson(QJsonObject { { "name", "N" }, { "requiresApproval", "yes" } });
        QCOMPARE(bare.actionType, MandateActionType::NOTIFY);
        QVERIFY(!bare.requiresApproval);
        const QJsonObject json = bare.toJson();
        QCOMPARE(json.value("boundTo").toArray(), QJsonArray());
        QCOMPARE(json.value("actionType").toString(), QStringLiteral("NOTIFY"));
        QCOMPARE(json.value("priority").toString(), QStringLiteral("MEDIUM"));
        QVERIFY(json.value("requiresApproval").isBool());
        QVERIFY(!json.contains("description") && !json.contains("updatesMandateId") && !json.contains("extendsMandateId"));

        const QJsonObject full { { "name", "N" }, { "condition", "C" }, { "action", "A" }, { "description", "D" },
                                 { "boundTo", QJsonArray { "twitter", 3 } }, { "actionType", "ESCALATE" }, { "priority", "LOW" },
                                 { "requiresApproval", true }, { "anchorSubjectIds", QJsonArray { "s" } }, { "updatesMandateId", "m1" },
                                 { "extendsMandateId", "m2" }, { "boundToAddenda", QJsonArray { "news" } } };
        QJsonObject expected = full;
        expected.insert("boundTo", QJsonArray { "twitter", "3" });
        QCOMPARE(MandateSpec::fromJson(full).toJson(), expected);
    }

    void placeLabels_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("shown");
        QTest::newRow("twitter filter") << "twitter.layer2" << "X (filter out)";
        QTest::newRow("youtube alerts") << "YouTube.LAYER3" << "YouTube (alerts)";
        QTest::newRow("other layer") << "rss.layer7" << "Rss (layer7)";
        QTest::newRow("plain") << "news" << "News";
        QTest::newRow("leading dot") << ".hidden" << ".hidden";
        QTest::newRow("extra pieces") << "a.b.c" << "A (b)";
        QTest::newRow("blank") << "  " << "";
    }
    void placeLabels()
    {
        QFETCH(QString, entry);
        QFETCH(QString, shown);
        QCOMPARE(mandate_wording::humanReadableBoundTo(entry), shown);
    }

    void actionLabels_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("shown");
        QTest::newRow("cut, word, length") << "and then draft a polite reply to the customer, cc the owner" << "Then draft a polite reply to the";
        QTest::newRow("first sentence") << "Ping me. Then wait" << "Ping me";
        QTest::newRow("word inside") << "Order the stock" << "Order the stock";
        QTest::newRow("or") << "or escalate to the owner" << "Escalate to the owner";
        QTest::newRow("blank") << "  " << "Notify me";
        QTest::newRow("only a word") << "and " << "And";
    }
    void actionLabels()
    {
        QFETCH(QString, action);
        QFETCH(QString, shown);
        QCOMPARE(mandate_wording::deriveActionLabel(action, MandateActionType::NOTIFY), shown);
    }

    void extendSentences()
    {
        QCOMPARE(mandate_wording::extendSentence(std::nullopt, { "linkedin", "news.layer3" }),
                 QStringLiteral("I'm extending this decision \u2014 adding LinkedIn and News (alerts)."));
        QCOMPARE(mandate_wording::extendSentence(QStringLiteral(" Watch "), {}), QStringLiteral("I'm extending \"Watch\" \u2014 adding a new channel."));
        QCOMPARE(mandate_wording::extendSentence(std::nullopt, { "a", " ", "b", "c" }),
                 QStringLiteral("I'm extending this decision \u2014 adding A, B and C."));
    }
};

QUENBY_TEST(MandateSpecTest)

#include "mandate_spec_test.moc"
