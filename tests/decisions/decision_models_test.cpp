#include "test_registry.h"

#include "config/action_catalog.h"
#include "models/decision.h"
#include "models/decision_ref.h"
#include "models/decision_scope_options.h"
#include "utils/decision_display_utils.h"
#include "utils/decision_scope_binding.h"

#include <QJsonDocument>
#include <QTimeZone>
#include <QTest>

namespace {

QJsonObject decJson(QByteArray text)
{
    text.replace('\'', '"');
    return QJsonDocument::fromJson(text).object();
}

Decision decRead(const char* text)
{
    QString error;
    std::optional<Decision> d = Decision::fromJson(decJson(text), &error);
    if (!d)
        qWarning() << error;
    return d.value();
}

DecisionAction decAction(const char* text) { return DecisionAction::fromJson(decJson(text)).value(); }

} // namespace

class DecisionModelsTest : public QObject {
    Q_OBJECT
private slots:
    void catalogueCounts()
    {
        QCOMPARE(ActionCatalog::verbs().size(), 52);
        QCOMPARE(ActionCatalog::things().size(), 81);
        int pairs = 0, offered = 0, them = 0;
        QStringList empty;
        for (const ActionThingDef& t : ActionCatalog::things()) {
            if (t.pairs.isEmpty())
                empty.append(t.key);
            for (const ActionPairDef& p : t.pairs) {
                ++pairs;
                offered += p.offered;
                them += p.reach == ActionReach::Them;
                QVERIFY2(ActionCatalog::verb(p.verb), qPrintable(p.verb));
                if (!(t.key == QLatin1StringView("item") && p.verb == QLatin1StringView("reply")))
                    QCOMPARE(p.reach == ActionReach::Them, p.visibility == ActionVisibility::External);
            }
            QVERIFY(!t.description.isEmpty());
        }
        QCOMPARE(pairs, 188);
        QCOMPARE(offered, 110);
        QCOMPARE(them, 55);
        QCOMPARE(empty, (QStringList{"file", "audience", "lead-form", "sensor"}));
        QCOMPARE(ActionCatalog::pair("item", "reply")->visibility, ActionVisibility::Internal);
        QVERIFY(!ActionCatalog::thing("nope"));
        // The tell-me pair is the only source of the two tell-me offers.
        const QList<RuleActionStep>& offers = RuleActionStep::offered();
        QCOMPARE(offers.size(), 111);
        QCOMPARE(offers.at(0).key(), QStringLiteral("notify:operator:now"));
        QCOMPARE(offers.at(1).key(), QStringLiteral("notify:operator:list"));
    }

    void emptyDecisionDefaults()
    {
        const QDateTime now = QDateTime(QDate(2026, 1, 2), QTime(3, 4), Qt::UTC);
        const Decision d = Decision::fromJson({}, nullptr, now).value();
        QCOMPARE(d.status, DecisionStatus::ACTIVE);
        QCOMPARE(d.priority, DecisionPriority::MEDIUM);
        QCOMPARE(d.relevanceScore, 5);
        QCOMPARE(d.createdAt, now);
        QVERIFY(d.alertsOperator);
        QVERIFY(!d.filtersOut);
        QCOMPARE(d.origin, DecisionOrigin::manual);
        QVERIFY(!d.carriesReads);
        QCOMPARE(decRead("{'priority': 'urgent'}").toJson().toJson().contains("\"priority\":\"CRITICAL\""), true);
        QCOMPARE(decRead("{'boundTo': ['tone.layer2']}").filtersOut, std::optional<bool>(true));
        QVERIFY(!decRead("{'boundTo': ['tone.layer2'], 'filtersOut': null}").filtersOut);
        QVERIFY(decRead("{'clockNote': 7}").carriesReads);
    }

    void wrongTypesFailTheRead_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("numeric id") << QByteArray("{'id': 4}");
        QTest::newRow("fractional score") << QByteArray("{'relevanceScore': 4.5}");
        QTest::newRow("bad time") << QByteArray("{'createdAt': 'yesterday'}");
        QTest::newRow("tags not texts") << QByteArray("{'boundTo': ['a', 2]}");
        QTest::newRow("places not a list") << QByteArray("{'boundToPlaces': {}}");
        QTest::newRow("action with text approval") << QByteArray("{'actions': [{'requiresApproval': 'yes'}]}");
        QTest::newRow("action with text bar") << QByteArray("{'actions': [{'autoSendMinConfidence': '80'}]}");
    }
    void wrongTypesFailTheRead()
    {
        QFETCH(QByteArray, json);
        QString error;
        QVERIFY(!Decision::fromJson(decJson(json), &error));
        QVERIFY(!error.isEmpty());
    }

    void actionReading()
    {
        QCOMPARE(decAction("{'relevanceScore': '12'}").relevanceScore, 10);
        QCOMPARE(decAction("{'relevanceScore': 'high'}").relevanceScore, 5);
        QCOMPARE(decAction("{'relevanceScore': 0}").relevanceScore, 1);
        const DecisionAction noPairs = decAction("{}");
        QVERIFY(!noPairs.steps);
        QVERIFY(noPairs.stepsPending);
        const DecisionAction emptyPairs = decAction("{'pairs': []}");
        QVERIFY(emptyPairs.steps && emptyPairs.steps->isEmpty());
        QVERIFY(!emptyPairs.stepsPending);

        const DecisionAction spaced = decAction("{'id': 'a', 'prose': '  Reply kindly ', 'autoSendMinConfidence': 80.7}");
        QCOMPARE(spaced.prose, QStringLiteral("Reply kindly"));
        QCOMPARE(spaced.toJson().toJson(),
                 QByteArray("{\"id\":\"a\",\"prose\":\"  Reply kindly \",\"relevanceScore\":5,\"sortOrder\":0,\"autoSendMinConfidence\":80}"));
        DecisionAction::Changes c;
        c.prose = QStringLiteral("New");
        c.clearBar = true;
        c.autoSendMinConfidence = 90;
        QCOMPARE(spaced.copyWith(c).toJson().toJson(),
                 QByteArray("{\"id\":\"a\",\"prose\":\"New\",\"relevanceScore\":5,\"sortOrder\":0,\"autoSendMinConfidence\":null}"));

        const Decision sorted = decRead("{'actions': [{'id': 'b', 'sortOrder': 2}, 'x', {'id': 'a', 'sortOrder': 1}]}");
        QCOMPARE(sorted.actions.size(), 2);
        QCOMPARE(*sorted.actions.first().id, QStringLiteral("a"));
        const DecisionAction missing = decAction("{'missingPrerequisites': [{'pair': 'send:email', 'for': 'reply:item'},"
                                                 " {'pair': ':email', 'for': 'x:y'}, {'pair': 'a:b', 'for': 'nocolon'}]}");
        QCOMPARE(missing.missingPrerequisites.size(), 1);
    }

    void stepWords()
    {
        const auto step = [](const char* json) { return RuleActionStep::fromJson(decJson(json)).value(); };
        const RuleActionStep bareTell = step("{'verb': 'notify', 'thing': 'operator'}");
        QCOMPARE(bareTell.key(), QStringLiteral("notify:operator:now"));
        QCOMPARE(bareTell.label(), QStringLiteral("Tell me"));
        QCOMPARE(RuleActionStep::tellMe(TellWhen::now).label(), QStringLiteral("Tell you right away"));
        QVERIFY(!(RuleActionStep::tellMe(TellWhen::now) == RuleActionStep::tellMe(TellWhen::list)));
        const RuleActionStep send = step("{'verb': 'send', 'thing': 'email', 'input': {'to': 'a'}}");
        QCOMPARE(send.label(), QStringLiteral("Send email"));
        QCOMPARE(send.reachLabel(), QStringLiteral("Goes to them"));
        QVERIFY(send == step("{'verb': 'send', 'thing': 'email'}"));
        QCOMPARE(step("{'verb': 'open', 'thing': 'email'}").label(), QStringLiteral("Open"));
        QCOMPARE(step("{'verb': 'frobnicate', 'thing': 'email'}").label(), QStringLiteral("frobnicate"));
        const RuleActionStep onFile = step("{'verb': 'open', 'thing': 'file'}");
        QCOMPARE(onFile.reachLabel(), QStringLiteral("Only you"));
        QCOMPARE(onFile.description(), ActionCatalog::thing("file")->description);
        QCOMPARE(step("{'verb': 'ignore', 'thing': 'item'}").description(), QStringLiteral("Drops it quietly: nothing done, no one told."));
        QCOMPARE(step("{'verb': 'create', 'thing': 'contact', 'addedBy': 'orlo-needs', 'for': 'send:email'}").addedNote(),
                 std::optional<QString>(QStringLiteral("Orlo added this so it can send email")));
        QVERIFY(!RuleActionStep::fromKey(QStringLiteral("nocolon")));
        QVERIFY(!RuleActionStep::fromKey(QStringLiteral(":email")));
        QVERIFY(!RuleActionStep::fromKey(QStringLiteral("send:")));
        QCOMPARE(RuleActionStep::fromKey(QStringLiteral("a:b:c"))->thing, QStringLiteral("b:c"));
        QVERIFY(!RuleActionStep::fromJson(decJson("{'verb': '', 'thing': 'x'}")));
    }

    void tellChoices()
    {
        const DecisionAction card = decAction("{'kind': 'card', 'pairs': [{'verb': 'send', 'thing': 'email'},"
                                              " {'verb': 'notify', 'thing': 'operator', 'input': {'when': 'list'}}]}");
        QCOMPARE(card.tellChoice(), std::optional<TellChoice>(TellChoice::list));
        const QList<RuleActionStep> now = card.stepsWithTell(TellChoice::now);
        QCOMPARE(now.size(), 2);
        QCOMPARE(now.at(0).key(), QStringLiteral("send:email"));
        QCOMPARE(now.at(1).key(), QStringLiteral("notify:operator:now"));

        const DecisionAction notice = decAction("{'kind': 'notice', 'onlyTellsOrIgnores': true, 'pairs': [{'verb': 'ignore', 'thing': 'item'}]}");
        QCOMPARE(notice.tellChoice(), std::optional<TellChoice>(TellChoice::ignore));
        QVERIFY(notice.ignoresOnly());
        const QList<RuleActionStep> listed = notice.stepsWithTell(TellChoice::list);
        QCOMPARE(listed.size(), 1);
        QCOMPARE(listed.first().key(), QStringLiteral("notify:operator:list"));
        QCOMPARE(decAction("{'kind': 'quiet', 'pairs': []}").tellChoice(), std::optional<TellChoice>(TellChoice::silent));
        QVERIFY(!decAction("{'pairs': []}").tellChoice());
    }

    void keepingReads()
    {
        const Decision earlier = decRead("{'id': 'd1', 'clockNote': 'Mon-Fri', 'actions': [{'id': 'a', 'outcomes': {'done': 3}},"
                                         " {'id': 'b', 'outcomes': {'done': 1}}]}");
        const Decision saved = decRead("{'id': 'd1', 'actions': [{'id': 'a'}, {'id': 'b', 'outcomes': {'asking': 2}}, {'id': 'c'}]}");
        const Decision kept = saved.keepingReadsOf(earlier);
        QCOMPARE(kept.actions.at(0).outcomes->done, 3);
        QCOMPARE(kept.actions.at(1).outcomes->asking, 2);
        QVERIFY(!kept.actions.at(2).outcomes);
        QCOMPARE(kept.clockNote, std::optional<QString>(QStringLiteral("Mon-Fri")));
        const Decision other = decRead("{'id': 'd2', 'actions': [{'id': 'a'}]}");
        QVERIFY(!other.keepingReadsOf(earlier).actions.first().outcomes);
        QVERIFY(!other.keepingReadsOf(earlier).clockNote);
    }

    void executions()
    {
        const auto exec = [](const char* json) { return DecisionExecution::fromJson(decJson(json)).value(); };
        const DecisionExecution run = exec("{'id': 5, 'type': 'run', 'outcome': 'asking', 'status': 'x', 'doneBy': 'orlo',"
                                           " 'platform': ' mail ', 'moment': {'phrase': ' Monday '}}");
        QCOMPARE(run.id, QStringLiteral("5"));
        QCOMPARE(run.status, QStringLiteral("Waiting for you"));
        QCOMPARE(run.source, std::optional<QString>(QStringLiteral("mail")));
        QCOMPARE(run.doneByAssistant, std::optional<bool>(true));
        QCOMPARE(run.momentPhrase, std::optional<QString>(QStringLiteral("Monday")));
        const DecisionExecution draft = exec("{'type': 'DRAFT', 'outcome': 'asking', 'status': ' Drafted '}");
        QVERIFY(!draft.outcome);
        QCOMPARE(draft.status, QStringLiteral("Drafted"));
        QVERIFY(!DecisionExecution::fromJson(decJson("{'summary': 3}")));
    }

    void decisionRefRows()
    {
        const auto row = [](const char* json) { return DecisionRef::tryParse(decJson(json)); };
        QCOMPARE(row("{'pendingActionId': 'p1', 'label': ' Pay ', 'route': ''}")->route, QStringLiteral("/pending-action/p1"));
        QCOMPARE(row("{'pendingActionId': 'p1', 'label': ' Pay '}")->label, QStringLiteral("Pay"));
        QVERIFY(!row("{'pendingActionId': 'p1', 'label': '   '}"));
        QVERIFY(!row("{'label': 'x'}"));

        const DecisionRef dated = *row("{'pendingActionId': 'p', 'label': 'x', 'at': '2026-01-32', 'allDay': false}");
        QCOMPARE(dated.allDay, std::optional<bool>(true));
        QCOMPARE(*dated.at, QDateTime(QDate(2026, 2, 1), QTime(0, 0), Qt::UTC));
        QCOMPARE(dated.toJson().toJson(), QByteArray("{\"pendingActionId\":\"p\",\"label\":\"x\",\"route\":\"/pending-action/p\",\"at\":\"2026-02-01\"}"));
        const DecisionRef timed = *row("{'pendingActionId': 'p', 'label': 'x', 'at': '2026-03-04T10:00:00+02:00', 'allDay': false}");
        QCOMPARE(*timed.atWire(), QStringLiteral("2026-03-04T08:00:00.000Z"));
        QVERIFY(timed.toJson().toJson().endsWith("\"allDay\":false}"));
        QVERIFY(row("{'pendingActionId': 'p', 'label': 'x', 'allDay': true}")->toJson().toJson().endsWith("\"allDay\":true}"));
        QVERIFY(!row("{'pendingActionId': 'p', 'label': 'x', 'about': {'node': 'a', 'itemId': 3}}")->about);
        QVERIFY(row("{'pendingActionId': 'p', 'label': 'x', 'about': {'node': '', 'itemId': ''}}")->about);
        QVERIFY(!row("{'pendingActionId': 'p', 'label': 'x', 'tone': 'Positive'}")->tone);

        const DecisionRef acts = *row("{'pendingActionId': 'p', 'label': 'x', 'actions': ["
                                      "{'verb': 'a', 'target': {'kind': 'route', 'route': '/a'}},"
                                      "{'verb': 'b', 'primary': true, 'target': {'kind': 'pendingAction', 'id': 'p'}},"
                                      "{'verb': 'bad'},"
                                      "{'verb': 'c', 'target': {'kind': 'write', 'op': 'x', 'args': {}}}]}");
        QCOMPARE(acts.primaryAction()->verb, QStringLiteral("b"));
        QCOMPARE(acts.otherActions().size(), 2);
        QCOMPARE(acts.otherActions().at(1).verb, QStringLiteral("c"));
        QCOMPARE(DecisionRef::parseList(QJsonValue(3)).size(), 0);
    }

    void wording()
    {
        QCOMPARE(decisionImportanceWord(0), QStringLiteral("Low"));
        QCOMPARE(decisionImportanceWord(4), QStringLiteral("Medium"));
        QCOMPARE(decisionImportanceWord(9), QStringLiteral("High"));
        QCOMPARE(decisionImportanceWord(12), QStringLiteral("Urgent"));
        QCOMPARE(decisionPlacesSummary({"a"}), QStringLiteral("a"));
        QCOMPARE(decisionPlacesSummary({"a", "b", "c", "d", "e"}), QStringLiteral("a, b +3 more"));

        const DecisionAction quiet = decAction("{'kind': 'quiet', 'runsAlone': true, 'autoSendMinConfidence': 90,"
                                               " 'pairs': [{'verb': 'notify', 'thing': 'operator', 'input': {'when': 'now'}}]}");
        QCOMPARE(decisionActionAutonomyPhrase(quiet), QStringLiteral("Runs on its own at 90% sure · tells you"));
        const DecisionAction asking = decAction("{'kind': 'quiet', 'pairs': [{'verb': 'notify', 'thing': 'operator', 'input': {'when': 'now'}}]}");
        QCOMPARE(decisionActionAutonomyException(asking), std::optional<QString>(QStringLiteral("Tells you")));
        const DecisionAction plain = decAction("{}");
        QVERIFY(!decisionActionAutonomyException(plain));
        QCOMPARE(decisionActionAutonomyPhrase(plain), QStringLiteral("Asks you first"));

        QCOMPARE(decisionActionOutcomeLine(ActionOutcomes::tryParse(decJson("{'done': 1, 'asking': 2, 'windowDays': 30}"))),
                 std::optional<QString>(QStringLiteral("In the last 30 days: done 1 time · 2 waiting for you")));
        QCOMPARE(decisionActionOutcomeLine(ActionOutcomes::tryParse(decJson("{'done': 1, 'asking': 2}"))),
                 std::optional<QString>(QStringLiteral("Done 1 time · 2 waiting for you")));
        QVERIFY(!decisionActionOutcomeLine(ActionOutcomes::tryParse(decJson("{'lastAt': '2026-01-01T00:00:00Z'}"))));

        QCOMPARE(humanizeScopeTag("stream:abc"), QStringLiteral("A specific feed"));
        QCOMPARE(humanizeScopeTag("tag:VIP"), QStringLiteral("important people"));
        QCOMPARE(humanizeScopeTag("schema:leadForm"), QStringLiteral("Lead Form"));
        QCOMPARE(humanizeScopeTag("inbox.main"), QStringLiteral("Inbox Main"));
        QCOMPARE(humanizeScopeTag("custom:"), QStringLiteral("Custom"));
        QCOMPARE(humanizeScopeTag("keyword:refunds"), QStringLiteral("\"refunds\" mentions"));
        QCOMPARE(autonomyBarOptions(65), (QList<int>{65, 70, 80, 90, 95}));
        QCOMPARE(autonomyBarOptions(75), (QList<int>{60, 75, 80, 90, 95}));
        QCOMPARE(autonomyBarOptions(99), (QList<int>{60, 70, 80, 90, 99}));
        QCOMPARE(autonomyBarOptions(std::nullopt), (QList<int>{60, 70, 80, 90, 95}));
    }

    void followableRoutes_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<bool>("followable");
        QTest::newRow("pending action") << QStringLiteral("/pending-action/p1") << true;
        QTest::newRow("decision") << QStringLiteral("/decisions/d1/activity") << true;
        QTest::newRow("prefix look-alike") << QStringLiteral("/decisionsx") << false;
        QTest::newRow("unknown in-app") << QStringLiteral("/debug/console") << false;
        QTest::newRow("climbing") << QStringLiteral("/decisions/../debug") << false;
        QTest::newRow("https") << QStringLiteral("https://example.org/x") << true;
        QTest::newRow("http") << QStringLiteral("http://example.org/x") << false;
        QTest::newRow("file") << QStringLiteral("file:///etc/passwd") << false;
        QTest::newRow("scheme-relative") << QStringLiteral("//evil.example/x") << false;
    }
    void followableRoutes()
    {
        QFETCH(QString, route);
        QFETCH(bool, followable);
        QCOMPARE(isFollowableDecisionRoute(route), followable);
    }

    void scopeBinding()
    {
        const ScopeBinding b = ScopeBinding::read({"node:ops", "stream:s1", "subject:7", "goal:9", "tone.layer2", "node:ops"});
        QCOMPARE(b.nodes, QStringList{"ops"});
        QCOMPARE(b.streams, QStringList{"s1"});
        QCOMPARE(b.anchors, (QStringList{"subject:7", "goal:9"}));
        QCOMPARE(b.older, QStringList{"tone.layer2"});

        const DecisionScopeOptions options = DecisionScopeOptions::fromJson(decJson(
            "{'nodes': [{'path': 'a.b.c', 'depth': 3, 'area': 'a', 'streams': [{'id': 's1'}]}, {'path': '', 'depth': 1},"
            " {'path': 'x'}, {'path': 'a', 'depth': 1, 'areaLabel': 'Area A'}]}"));
        QCOMPARE(options.nodes.size(), 2);
        QCOMPARE(options.nodes.at(0).label, QStringLiteral("a"));
        QCOMPARE(options.nodes.at(1).label, QStringLiteral("Area A"));
        const NodeOfStream of = [&options](const QString& id) { return options.nodeOfStream(id); };
        QCOMPARE(buildScopeSave({}, of, {"a.b"}, {"s1"}).boundTo, (QStringList{"node:a.b", "stream:s1"}));
        QCOMPARE(buildScopeSave({}, of, {"a.x"}, {"s1"}).boundTo, QStringList{"node:a.x"});
        QCOMPARE(buildScopeSave({}, of, {"q"}, {"unknown"}).boundTo, (QStringList{"node:q", "stream:unknown"}));
        const ScopeSave nowhere = buildScopeSave({"subject:7"}, of, {}, {"unknown"});
        QVERIFY(nowhere.everywhere);
        QCOMPARE(nowhere.toJson().toJson(), QByteArray("{\"boundTo\":[\"subject:7\"],\"everywhere\":true}"));
        QCOMPARE(buildScopeSave({}, of, {"b", "a"}, {}).toJson().toJson(), QByteArray("{\"boundTo\":[\"node:a\",\"node:b\"]}"));

        QCOMPARE(toggleScopeNode({"a.b", "c"}, "a"), (QStringList{"c", "a"}));
        QCOMPARE(toggleScopeNode({"c", "a"}, "a.b"), (QStringList{"c", "a.b"}));
        QCOMPARE(toggleScopeNode({"c", "a"}, "a"), QStringList{"c"});
        QVERIFY(!isAncestorPath("ops", "opsx.y"));
        QVERIFY(!isAncestorPath("ops", "ops"));
        QVERIFY(sameScopeBinding({"x", "y", "y"}, {"y", "x"}));
        QVERIFY(!sameScopeBinding({"x"}, {"x", "y"}));
        QCOMPARE(olderScopeTagLabel("tone.layer3"), QStringLiteral("Tone"));
        QCOMPARE(olderScopeTagLabel("Tone.layer3"), QStringLiteral("Tone Layer3"));
    }
};

QUENBY_TEST(DecisionModelsTest)
#include "decision_models_test.moc"
