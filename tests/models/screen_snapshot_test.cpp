#include "test_registry.h"

#include "models/model_json.h"
#include "models/screen_snapshot.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

// JSON written with single quotes, which keeps the fixtures readable in C++ strings.
QJsonObject snapshotJson(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text).replace('\'', '"')).object();
}

} // namespace

class ScreenSnapshotTest : public QObject {
    Q_OBJECT
private slots:
    void envelopeLosesOnlyItsActionRefs()
    {
        const QJsonObject envelope = snapshotJson("{"
            " 'actions': ['a'],"
            " 'actionQueue': {'items': [{'id': 1, 'actions': ['b'], 'nested': {'actions': ['c']}}, 7], 'actions': ['d']},"
            " 'decisions': [{'actions': ['e']}, 'f'],"
            " 'rows': [{'actions': ['g']}]}");
        const QJsonObject before = envelope;
        ScreenSnapshotModule module { "tasks.list", "Tasks", 2, std::nullopt, envelope };
        const QJsonObject written = module.toJson().value("envelope").toObject();
        QCOMPARE(written, snapshotJson("{"
            " 'actionQueue': {'items': [{'id': 1, 'nested': {'actions': ['c']}}, 7], 'actions': ['d']},"
            " 'decisions': [{}, 'f'],"
            " 'rows': [{'actions': ['g']}]}"));
        QCOMPARE(module.envelope, before);
        QCOMPARE(envelope, before);
    }

    void envelopeOfOtherShapesIsWrittenUnchanged_data()
    {
        QTest::addColumn<QByteArray>("envelope");
        QTest::newRow("actionQueue items not a list") << QByteArray("{'actionQueue': {'items': {'actions': 1}, 'actions': 2}}");
        QTest::newRow("actionQueue not a map") << QByteArray("{'actionQueue': [{'actions': 1}]}");
        QTest::newRow("decisions a map") << QByteArray("{'decisions': {'actions': 1}}");
    }
    void envelopeOfOtherShapesIsWrittenUnchanged()
    {
        QFETCH(QByteArray, envelope);
        const QJsonObject json = snapshotJson(envelope);
        QCOMPARE(ScreenSnapshotModule::withoutActionRefs(json), json);
    }

    void writesOptionalKeysOnlyWhenSet()
    {
        ScreenSnapshot bare { "page", "2024-05-01T10:00:00.000Z", {}, {}, {}, {} };
        QCOMPARE(bare.toJson().keys(), (QStringList { "capturedAt", "modules", "source" }));
        QCOMPARE(bare.toJson().value("modules"), QJsonValue(QJsonArray {}));

        ScreenSnapshot full = bare;
        full.intent = ScreenIntent::editGoalRestructure;
        full.targetEntityId = "g-1";
        full.page = ScreenPageInfo { "/goals/:id", "Goal", std::nullopt };
        full.modules = { { "goals.entry", "Goal", 1, QStringLiteral("on track"), {} } };
        const QJsonObject json = full.toJson();
        QCOMPARE(json.value("intent").toString(), QStringLiteral("edit_goal_restructure"));
        QCOMPARE(json.value("page").toObject(), snapshotJson("{'route': '/goals/:id', 'title': 'Goal'}"));
        QCOMPARE(json.value("modules").toArray().first().toObject(),
                 snapshotJson("{'moduleId': 'goals.entry', 'title': 'Goal', 'itemCount': 1, 'summary': 'on track', 'envelope': {}}"));
        // And back again.
        const ScreenSnapshot read = ScreenSnapshot::fromJson(json);
        QCOMPARE(read.toJson(), json);
    }

    void readsLeniently_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QByteArray>("rewritten");
        QTest::newRow("empty map gives the dashboard defaults")
            << QByteArray("{}") << QByteArray("{'source': 'dashboard', 'capturedAt': '', 'modules': []}");
        QTest::newRow("null source and capturedAt take the defaults")
            << QByteArray("{'source': null, 'capturedAt': null, 'page': 3}")
            << QByteArray("{'source': 'dashboard', 'capturedAt': '', 'modules': []}");
        QTest::newRow("non-map modules skipped, module defaults")
            << QByteArray("{'modules': [1, {'moduleId': 'a'}, 'x']}")
            << QByteArray("{'source': 'dashboard', 'capturedAt': '', 'modules': [{'moduleId': 'a', 'title': '', 'itemCount': 0, 'envelope': {}}]}");
        QTest::newRow("modules not a list give none")
            << QByteArray("{'modules': {'moduleId': 'a'}}")
            << QByteArray("{'source': 'dashboard', 'capturedAt': '', 'modules': []}");
        QTest::newRow("item count truncated, text envelope empty")
            << QByteArray("{'modules': [{'itemCount': 3.9, 'envelope': 'text'}, {'itemCount': -2.5}]}")
            << QByteArray("{'source': 'dashboard', 'capturedAt': '', 'modules': [{'moduleId': '', 'title': '', 'itemCount': 3, 'envelope': {}}, {'moduleId': '', 'title': '', 'itemCount': -2, 'envelope': {}}]}");
        QTest::newRow("upper-case intent is no intent")
            << QByteArray("{'intent': 'ADD_GOAL'}")
            << QByteArray("{'source': 'dashboard', 'capturedAt': '', 'modules': []}");
        QTest::newRow("add_goal intent")
            << QByteArray("{'intent': 'add_goal', 'targetEntityId': 't'}")
            << QByteArray("{'source': 'dashboard', 'capturedAt': '', 'modules': [], 'intent': 'add_goal', 'targetEntityId': 't'}");
        QTest::newRow("page with empty help writes no help")
            << QByteArray("{'page': {'route': '/tasks', 'title': 'Tasks', 'help': ''}}")
            << QByteArray("{'source': 'dashboard', 'capturedAt': '', 'modules': [], 'page': {'route': '/tasks', 'title': 'Tasks'}}");
    }
    void readsLeniently()
    {
        QFETCH(QByteArray, json);
        QFETCH(QByteArray, rewritten);
        QCOMPARE(ScreenSnapshot::fromJson(snapshotJson(json)).toJson(), snapshotJson(rewritten));
    }

    void wrongKindsFailTheRead_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("source a number") << QByteArray("{'source': 1}");
        QTest::newRow("capturedAt a bool") << QByteArray("{'capturedAt': true}");
        QTest::newRow("intent a number") << QByteArray("{'intent': 0}");
        QTest::newRow("target a list") << QByteArray("{'targetEntityId': []}");
        QTest::newRow("module title a number") << QByteArray("{'modules': [{'title': 5}]}");
        QTest::newRow("module itemCount a string") << QByteArray("{'modules': [{'itemCount': '3'}]}");
        QTest::newRow("page title a number") << QByteArray("{'page': {'title': 5}}");
    }
    void wrongKindsFailTheRead()
    {
        QFETCH(QByteArray, json);
        QVERIFY_THROWS_EXCEPTION(ModelReadError, ScreenSnapshot::fromJson(snapshotJson(json)));
    }

    void pageOnlyAndWithPage()
    {
        const ScreenPageInfo page { "/tasks", "Tasks", QStringLiteral("Your open tasks") };
        const ScreenSnapshot only = ScreenSnapshot::pageOnly(page);
        QCOMPARE(only.source, QStringLiteral("page"));
        QVERIFY(only.modules.isEmpty());
        QCOMPARE(only.page, std::optional<ScreenPageInfo>(page));
        const QDateTime captured = QDateTime::fromString(only.capturedAt, Qt::ISODateWithMs);
        QVERIFY(only.capturedAt.endsWith(u'Z'));
        QCOMPARE(captured.timeSpec(), Qt::UTC);

        ScreenSnapshot base { "tasks.list", "t", { { "tasks.list", "Tasks", 4, {}, {} } }, ScreenIntent::addGoal, "x", {} };
        QVERIFY(!ScreenSnapshot::withPage(base, std::nullopt).page);
        const ScreenSnapshot with = ScreenSnapshot::withPage(base, page);
        QCOMPARE(with.page, std::optional<ScreenPageInfo>(page));
        base.page = page;
        QCOMPARE(with.toJson(), base.toJson());
    }
};

QUENBY_TEST(ScreenSnapshotTest)

#include "screen_snapshot_test.moc"
