#include "test_registry.h"

#include "models/screen_snapshot.h"
#include "toolkit/fake_clock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <QTimeZone>

namespace {

// JSON written with single quotes, which keeps the fixtures readable in C++ strings.
QJsonObject snapshotJson(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text).replace('\'', '"')).object();
}

// The exact bytes a writer must give, written compact with single quotes.
QByteArray snapshotBytes(const char* text)
{
    return QByteArray(text).replace('\'', '"');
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
        const ScreenSnapshotModule module { "tasks.list", "Tasks", 2, std::nullopt, envelope };
        // The envelope's own maps are written with sorted keys.
        QCOMPARE(module.toJson().toJson(), snapshotBytes("{'moduleId':'tasks.list','title':'Tasks','itemCount':2,'envelope':{"
            "'actionQueue':{'actions':['d'],'items':[{'id':1,'nested':{'actions':['c']}},7]},"
            "'decisions':[{},'f'],"
            "'rows':[{'actions':['g']}]}}"));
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

    void writesKeysInTheirOrder()
    {
        const ScreenSnapshot bare { "page", "2024-05-01T10:00:00.000Z", {}, {}, {}, {} };
        QCOMPARE(bare.toJson().toJson(), snapshotBytes("{'source':'page','capturedAt':'2024-05-01T10:00:00.000Z','modules':[]}"));

        ScreenSnapshot full = bare;
        full.intent = ScreenIntent::editGoalRestructure;
        full.targetEntityId = "g-1";
        full.page = ScreenPageInfo { "/goals/:id", "Goal", QStringLiteral("One goal") };
        full.modules = { { "goals.entry", "Goal", 1, QStringLiteral("on track"), snapshotJson("{'b': 1, 'a': 2}") } };
        const QByteArray written = full.toJson().toJson();
        QCOMPARE(written, snapshotBytes("{'source':'page','capturedAt':'2024-05-01T10:00:00.000Z',"
            "'modules':[{'moduleId':'goals.entry','title':'Goal','itemCount':1,'summary':'on track','envelope':{'a':2,'b':1}}],"
            "'intent':'edit_goal_restructure','targetEntityId':'g-1',"
            "'page':{'route':'/goals/:id','title':'Goal','help':'One goal'}}"));
        // And back again.
        const auto read = ScreenSnapshot::fromJson(QJsonDocument::fromJson(written).object());
        QVERIFY(read);
        QCOMPARE(read->toJson().toJson(), written);
    }

    void readsLeniently_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QByteArray>("rewritten");
        QTest::newRow("empty map gives the dashboard defaults")
            << QByteArray("{}") << QByteArray("{'source':'dashboard','capturedAt':'','modules':[]}");
        QTest::newRow("null source and capturedAt take the defaults, a page that is no map is none")
            << QByteArray("{'source': null, 'capturedAt': null, 'page': 3}")
            << QByteArray("{'source':'dashboard','capturedAt':'','modules':[]}");
        QTest::newRow("non-map modules skipped, module defaults")
            << QByteArray("{'modules': [1, {'moduleId': 'a'}, 'x']}")
            << QByteArray("{'source':'dashboard','capturedAt':'','modules':[{'moduleId':'a','title':'','itemCount':0,'envelope':{}}]}");
        QTest::newRow("modules not a list give none")
            << QByteArray("{'modules': {'moduleId': 'a'}}")
            << QByteArray("{'source':'dashboard','capturedAt':'','modules':[]}");
        QTest::newRow("item count truncated toward zero, text envelope empty")
            << QByteArray("{'modules': [{'itemCount': 3.9, 'envelope': 'text'}, {'itemCount': -2.5}]}")
            << QByteArray("{'source':'dashboard','capturedAt':'','modules':[{'moduleId':'','title':'','itemCount':3,'envelope':{}},{'moduleId':'','title':'','itemCount':-2,'envelope':{}}]}");
        QTest::newRow("large whole item count kept exactly")
            << QByteArray("{'modules': [{'itemCount': 9007199254740993}]}")
            << QByteArray("{'source':'dashboard','capturedAt':'','modules':[{'moduleId':'','title':'','itemCount':9007199254740993,'envelope':{}}]}");
        QTest::newRow("upper-case intent is no intent")
            << QByteArray("{'intent': 'ADD_GOAL'}")
            << QByteArray("{'source':'dashboard','capturedAt':'','modules':[]}");
        QTest::newRow("add_goal intent")
            << QByteArray("{'targetEntityId': 't', 'intent': 'add_goal'}")
            << QByteArray("{'source':'dashboard','capturedAt':'','modules':[],'intent':'add_goal','targetEntityId':'t'}");
        QTest::newRow("page with empty help writes no help, page without route and title")
            << QByteArray("{'page': {'help': ''}}")
            << QByteArray("{'source':'dashboard','capturedAt':'','modules':[],'page':{'route':'','title':''}}");
    }
    void readsLeniently()
    {
        QFETCH(QByteArray, json);
        QFETCH(QByteArray, rewritten);
        const auto read = ScreenSnapshot::fromJson(snapshotJson(json));
        QVERIFY(read);
        QCOMPARE(read->toJson().toJson(), snapshotBytes(rewritten));
    }

    void wrongKindsFailTheRead_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("error");
        QTest::newRow("source a number") << QByteArray("{'source': 1}") << "snapshot.source: expected string, got number";
        QTest::newRow("capturedAt a bool") << QByteArray("{'capturedAt': true}") << "snapshot.capturedAt: expected string, got bool";
        QTest::newRow("intent a number") << QByteArray("{'intent': 0}") << "snapshot.intent: expected string, got number";
        QTest::newRow("target a list") << QByteArray("{'targetEntityId': []}") << "snapshot.targetEntityId: expected string, got array";
        QTest::newRow("module title a number")
            << QByteArray("{'modules': ['skip', {'title': 5}]}") << "snapshot.modules[1].title: expected string, got number";
        QTest::newRow("module itemCount a string")
            << QByteArray("{'modules': [{'itemCount': '3'}]}") << "snapshot.modules[0].itemCount: expected number, got string";
        QTest::newRow("page title a number") << QByteArray("{'page': {'title': 5}}") << "snapshot.page.title: expected string, got number";
    }
    void wrongKindsFailTheRead()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, error);
        QString got;
        QVERIFY(!ScreenSnapshot::fromJson(snapshotJson(json), &got));
        QCOMPARE(got, error);
    }

    void pageOnlyAndWithPage()
    {
        FakeClock clock(QDateTime(QDate(2024, 5, 1), QTime(12, 30, 5, 42), QTimeZone(7200)));
        const ScreenPageInfo page { "/tasks", "Tasks", QStringLiteral("Your open tasks") };
        const ScreenSnapshot only = ScreenSnapshot::pageOnly(page, clock);
        QCOMPARE(only.toJson().toJson(), snapshotBytes("{'source':'page','capturedAt':'2024-05-01T10:30:05.042Z','modules':[],"
            "'page':{'route':'/tasks','title':'Tasks','help':'Your open tasks'}}"));

        ScreenSnapshot base { "tasks.list", "t", { { "tasks.list", "Tasks", 4, {}, {} } }, ScreenIntent::addGoal, "x", {} };
        QVERIFY(!ScreenSnapshot::withPage(base, std::nullopt).page);
        const ScreenSnapshot with = ScreenSnapshot::withPage(base, page);
        QCOMPARE(with.page, std::optional<ScreenPageInfo>(page));
        QVERIFY(!base.page);
    }
};

class ScreenPageInfoTest : public QObject {
    Q_OBJECT
private slots:
    void writesHelpOnlyWhenItHasText_data()
    {
        QTest::addColumn<std::optional<QString>>("help");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("no help") << std::optional<QString>() << QByteArray("{'route':'/a','title':'A'}");
        QTest::newRow("empty help") << std::optional<QString>(QString()) << QByteArray("{'route':'/a','title':'A'}");
        QTest::newRow("help") << std::optional<QString>("Why") << QByteArray("{'route':'/a','title':'A','help':'Why'}");
    }
    void writesHelpOnlyWhenItHasText()
    {
        QFETCH(std::optional<QString>, help);
        QFETCH(QByteArray, written);
        QCOMPARE((ScreenPageInfo { "/a", "A", help }).toJson().toJson(), snapshotBytes(written));
    }

    void readsStrictlyTyped()
    {
        const auto empty = ScreenPageInfo::fromJson({});
        QVERIFY(empty);
        QCOMPARE(*empty, (ScreenPageInfo { "", "", std::nullopt }));
        QString error;
        QVERIFY(!ScreenPageInfo::fromJson(snapshotJson("{'route': '/a', 'title': 3}"), &error));
        QCOMPARE(error, QStringLiteral("page.title: expected string, got number"));
        QVERIFY(!ScreenPageInfo::fromJson(snapshotJson("{'help': false}")));
    }
};

QUENBY_TEST(ScreenSnapshotTest)
QUENBY_TEST(ScreenPageInfoTest)

#include "screen_snapshot_test.moc"
