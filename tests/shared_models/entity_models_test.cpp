#include "test_registry.h"

#include "shared_models_fixtures.h"

#include "models/connection_account.h"
#include "models/decision_row_dto.h"
#include "models/goal_library_entry.h"
#include "models/node_facet.h"
#include "models/notification_model.h"
#include "models/notification_prefs.h"
#include "models/project_context_file.h"
#include "models/subject.h"
#include "models/supporter_of.h"
#include "models/unassigned_source.h"

#include <QTest>

#include <functional>

namespace {

// Every reader of a model, keyed by the model's name.
const QHash<QString, std::function<bool(const QJsonObject&)>>& entityReaders()
{
    static const QHash<QString, std::function<bool(const QJsonObject&)>> readers {
        { QStringLiteral("Subject"), [](const QJsonObject& o) { const auto s = Subject::fromJson(o); return s && !s->toJson().toJson().isEmpty(); } },
        { QStringLiteral("ConnectionAccount"), [](const QJsonObject& o) { return ConnectionAccount::fromJson(o).has_value(); } },
        { QStringLiteral("AccountOffer"), [](const QJsonObject& o) { return AccountOffer::fromJson(o).has_value(); } },
        { QStringLiteral("ProductConnectionAccount"), [](const QJsonObject& o) { return ProductConnectionAccount::fromJson(o).has_value(); } },
        { QStringLiteral("SupporterOf"), [](const QJsonObject& o) { return SupporterOf::fromJson(o).has_value(); } },
        { QStringLiteral("DecisionRowDto"), [](const QJsonObject& o) { return DecisionRowDto::fromJson(o).has_value(); } },
        { QStringLiteral("GoalLibraryEntry"), [](const QJsonObject& o) { GoalLibraryEntry::fromJson(o); return true; } },
        { QStringLiteral("NodeFacet"), [](const QJsonObject& o) { NodeFacet::tryFromJson(o); return true; } },
        { QStringLiteral("UnassignedSource"), [](const QJsonObject& o) { UnassignedSource::fromJson(o); return true; } },
        { QStringLiteral("ProjectContextFile"), [](const QJsonObject& o) { return ProjectContextFile::fromJson(o).has_value(); } },
        { QStringLiteral("NotificationModel"), [](const QJsonObject& o) { const auto n = NotificationModel::fromJson(o); return n && !n->toJson().toJson().isEmpty(); } },
        { QStringLiteral("NotificationPrefs"), [](const QJsonObject& o) { const auto p = NotificationPrefs::fromJson(o); return p && !p->toJson().toJson().isEmpty(); } },
    };
    return readers;
}

} // namespace

class EntityModelsTest : public QObject {
    Q_OBJECT
private slots:
    void subjectReading()
    {
        const Subject s = Subject::fromJson(smJson(
            "{'id': 12, 'name': 'Acme', 'unitKind': '   ', 'aliases': 'Acme Ltd', 'startedOn': ' 2024-01-01 ',"
            " 'relationship': 'SELF', 'metadata': {'a': 1}}")).value();
        QCOMPARE(s.id, QStringLiteral("12"));
        QCOMPARE(s.category, QStringLiteral("OTHER"));
        QVERIFY(!s.unitKind);
        QVERIFY(s.aliases.isEmpty());
        QCOMPARE(*s.startedOn, QStringLiteral("2024-01-01"));
        QVERIFY(s.isSelf());
        QCOMPARE(s.toJson().toJson(),
                 QByteArray("{\"id\":\"12\",\"name\":\"Acme\",\"category\":\"OTHER\",\"canonicalId\":null,\"metadata\":{\"a\":1},\"aliases\":[]}"));
        const Subject withAliases = s.copyWith({ QStringLiteral("A") });
        QCOMPARE(withAliases.aliases, QStringList { QStringLiteral("A") });
        QCOMPARE(withAliases.startedOn, s.startedOn);
        QCOMPARE(Subject::fromJson(smJson("{'aliases': ['x', 3, null]}")).value().aliases,
                 (QStringList { QStringLiteral("x"), QStringLiteral("3") }));
    }

    void connectionAccounts()
    {
        const ConnectionAccount live = ConnectionAccount::fromJson(smJson(
            "{'id': 'a1', 'provider': 'mail', 'isActive': true, 'recordStatus': 'ACTIVE',"
            " 'offers': [{'identity': 'x__y', 'label': 'Inbox', 'on': true, 'isMailbox': 'yes'}, 'junk']}")).value();
        QVERIFY(live.isLive());
        QCOMPARE(live.offers.size(), 1);
        QVERIFY(live.offers.first().on);
        QVERIFY(!live.offers.first().isMailbox);
        QVERIFY(!ConnectionAccount::fromJson(smJson("{'isActive': true, 'recordStatus': 'active'}")).value().isLive());
        QVERIFY(!ConnectionAccount::fromJson(smJson("{'isActive': 'true', 'recordStatus': 'ACTIVE'}")).value().isActive);
    }

    void decisionRows_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("decisionId"); // empty: none
        QTest::addColumn<QString>("severity");
        QTest::newRow("defaults") << QByteArray("{}") << QString() << QStringLiteral("routine");
        QTest::newRow("existing row takes the id from its key")
            << QByteArray("{'existing': true, 'rowKey': 'existing:d-9', 'severity': 'urgent'}") << QStringLiteral("d-9") << QStringLiteral("urgent");
        QTest::newRow("not marked existing takes none") << QByteArray("{'rowKey': 'existing:d-9'}") << QString() << QStringLiteral("routine");
        QTest::newRow("key with nothing after the prefix") << QByteArray("{'existing': true, 'rowKey': 'existing:'}") << QString() << QStringLiteral("routine");
        QTest::newRow("present empty decisionId stays none")
            << QByteArray("{'existing': true, 'rowKey': 'existing:d-9', 'decisionId': ''}") << QString() << QStringLiteral("routine");
        QTest::newRow("sent decisionId wins") << QByteArray("{'existing': true, 'rowKey': 'existing:d-9', 'decisionId': 'd-1'}")
                                              << QStringLiteral("d-1") << QStringLiteral("routine");
    }
    void decisionRows()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, decisionId);
        QFETCH(QString, severity);
        const DecisionRowDto row = DecisionRowDto::fromJson(smJson(json)).value();
        QCOMPARE(row.decisionId.value_or(QString()), decisionId);
        QCOMPARE(row.severity, severity);
        QVERIFY(row.ticked && row.editable);
    }

    void facetsAndSmallRecords()
    {
        const QList<NodeFacet> facets = NodeFacet::listFromJson(smJsonValue(
            "[{'node': 'n1', 'label': 'One', 'count': 4.7, 'area': 3}, {'node': 'n2', 'label': 'Two', 'count': '4'},"
            " {'node': '', 'label': 'x', 'count': 1}, 'text']"));
        QCOMPARE(facets.size(), 1);
        QCOMPARE(facets.first().count, 4);
        QCOMPARE(facets.first().area, QStringLiteral("3"));
        QVERIFY(NodeFacet::listFromJson(smJsonValue("{'node': 'n'}")).isEmpty());

        QVERIFY(!UnassignedSource::fromJson(smJson("{'streamId': 5, 'detail': '   '}")).detail);
        QCOMPARE(UnassignedSource::fromJson(smJson("{'streamId': 5}")).streamId, QStringLiteral("5"));
        QCOMPARE(ProjectContextFile::fromJson(smJson("{'id': {'x': 1}}")).value().name, QStringLiteral("Unnamed file"));
        QCOMPARE(GoalLibraryEntry::fromJson(smJson("{'tag': 7, 'title': 'Grow'}")).tag, QStringLiteral("7"));
        QCOMPARE(SupporterOf::fromJson(smJson("{'operatorId': 'op'}")).value().toJson().toJson(), QByteArray("{\"operatorId\":\"op\"}"));
    }

    // A malformed field either fails the read (nullopt) or takes a default; nothing may escape a reader.
    void malformedFieldsNeverCrashAReader_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("fails");
        const auto row = [](const char* model, const char* json, bool fails) {
            QTest::addRow("%s %s", model, json) << QString::fromLatin1(model) << QByteArray(json) << fails;
        };
        row("Subject", "{'name': 5}", true);
        row("Subject", "{'category': ['x']}", true);
        row("Subject", "{'canonicalId': {}}", true);
        row("Subject", "{'id': {'deep': [1, 2]}, 'metadata': 'x', 'aliases': {'a': 1}, 'unitKind': 4, 'insideId': true}", false);
        row("Subject", "{'id': null, 'name': null, 'aliases': [null, {}, []]}", false);
        row("ConnectionAccount", "{'provider': 12}", true);
        row("ConnectionAccount", "{'product': false}", true);
        row("ConnectionAccount", "{'serves': [{'node': 1}]}", true);
        row("ConnectionAccount", "{'needsALook': {'reason': []}}", true);
        row("ConnectionAccount", "{'offers': [{'identity': 3}]}", true);
        row("ConnectionAccount", "{'offers': 'x', 'serves': 'y', 'needsALook': 1, 'connectedAt': 5, 'isCalendar': 'no'}", false);
        row("AccountOffer", "{'streamId': 1}", true);
        row("AccountOffer", "{'kindLabel': 2}", true);
        row("AccountOffer", "{'on': 'yes', 'isCalendar': 7}", false);
        row("ProductConnectionAccount", "{'accountLabel': 1}", true);
        row("ProductConnectionAccount", "{'id': 5}", true);
        row("SupporterOf", "{'operatorId': []}", true);
        row("DecisionRowDto", "{'streams': ['a', 1]}", true);
        row("DecisionRowDto", "{'actions': 'a'}", true);
        row("DecisionRowDto", "{'ticked': 'no'}", true);
        row("DecisionRowDto", "{'existing': 1, 'rowKey': 'existing:x'}", true);
        row("DecisionRowDto", "{'posture': 3, 'merged': 'true', 'decisionId': 4}", false);
        row("GoalLibraryEntry", "{'tag': [], 'title': {}, 'intent': null}", false);
        row("NodeFacet", "{'node': 'n', 'label': 'l', 'count': 1e300}", false);
        row("NodeFacet", "{'node': 'n', 'label': 'l', 'count': -1e300}", false);
        row("UnassignedSource", "{'label': [1], 'detail': {}}", false);
        row("ProjectContextFile", "{'sizeBytes': '12'}", true);
        row("ProjectContextFile", "{'mimeType': 1}", true);
        row("ProjectContextFile", "{'name': 2}", true);
        row("ProjectContextFile", "{'sizeBytes': 1e300}", false);
        row("NotificationModel", "{'timestamp': '2024-02-30T00:00:00Z'}", true);
        row("NotificationModel", "{'id': [1], 'type': {}, 'target': 1.5, 'group': true, 'foldedCount': 1e300}", false);
        row("NotificationModel", "{'foldedCount': -1e300, 'folded': [null, 1, []]}", false);
        row("NotificationPrefs", "{'version': 1e300, 'categories': {'a': {'minRelevanceScore': -1e300}}}", false);
        row("NotificationPrefs", "{'categories': {'a': {'inApp': null}}, 'digest': null}", false);
    }
    void malformedFieldsNeverCrashAReader()
    {
        QFETCH(QString, model);
        QFETCH(QByteArray, json);
        QFETCH(bool, fails);
        const auto read = entityReaders().value(model);
        QVERIFY(read);
        const QJsonObject object = smJson(json);
        QVERIFY2(!object.isEmpty(), "fixture did not parse");
        bool parsed = false;
        try {
            parsed = read(object);
        } catch (...) {
            QFAIL("a reader let an exception escape");
        }
        QCOMPARE(parsed, !fails);
    }
};

QUENBY_TEST(EntityModelsTest)
#include "entity_models_test.moc"
