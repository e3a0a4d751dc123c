#include "test_registry.h"

#include "api_session_fixture.h"
#include "local_service_seeds.h"
#include "seed_decisions.h"
#include "stand_in_service.h"

#include "services/decisions/decision_facets_service.h"
#include "services/decisions/decision_repository.h"
#include "services/service_state_error.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

class DecisionRepositoryTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<ApiSessionFixture> fx_;

    void serveError(const QByteArray& method, const QString& path, int status, const QJsonObject& body)
    {
        fx_->service.route(method, path, [status, body](const StandInRequest&, StandInReply& reply) { reply.sendJson(body, status); });
    }

private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>(false);
        fx_->storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 3600 * 1000);
        seed_decisions::serve(fx_->service, seed_decisions::rules(QDateTime::currentDateTimeUtc()));
    }
    void cleanup() { fx_.reset(); }

    void pagesAndSkipsUnreadableEntries()
    {
        DecisionRepository repo;
        const PaginatedResponse<Decision> second = fx_->run(repo.getDecisions({2, 100}));
        QCOMPARE(second.items.size(), 50);
        const StandInRequest sent = *fx_->service.lastRequest("GET", "/decisions");
        QCOMPARE(sent.queryItem("page"), QStringLiteral("2"));
        QCOMPARE(sent.queryItem("limit"), QStringLiteral("100"));

        fx_->service.route("GET", "/decisions", [](const StandInRequest&, StandInReply& reply) {
            reply.sendData(QJsonObject{{"items", QJsonArray{QJsonObject{{"id", "a"}}, QJsonObject{{"id", 7}}, QJsonObject{{"id", "c"}}}}});
        });
        const PaginatedResponse<Decision> mixed = fx_->run(repo.getDecisions({1, 100}));
        QCOMPARE(mixed.items.size(), 2);
        QCOMPARE(mixed.items.at(1).id, QStringLiteral("c"));

        serveError("GET", "/decisions", 200, QJsonObject{{"status", "error"}});
        // A refusal is passed on as a failure, not as an empty page.
        const auto throws = [](DecisionRepository& r) -> QCoro::Task<bool> {
            try {
                co_await r.getDecisions({2, 100});
            } catch (const std::exception&) {
                co_return true;
            }
            co_return false;
        };
        QVERIFY(fx_->run(throws(repo)));

    }

    // With every local seed in place the facets come from one route whose entries both readers take:
    // the decision places with their areas, and the count of rules without a place.
    void facetsAreServedOnceForBothReaders()
    {
        seedLocalService(fx_->service, LocalHost::General);
        const NodeFacets facets = fx_->run(DecisionFacetsService::fetch());
        QVERIFY(!facets.facets.isEmpty());
        for (const NodeFacet& f : facets.facets) {
            QVERIFY2(!f.area.isEmpty() && !f.areaLabel.isEmpty(), qPrintable(f.node));
            QVERIFY(f.node == f.area || f.node.startsWith(f.area + QLatin1Char('.')));
        }
        QVERIFY(facets.unplacedCount > 0);
    }

    void idsAreOneCheckedSegment()
    {
        DecisionRepository repo;
        QVERIFY(!fx_->run(repo.getDecision(QStringLiteral("../users"))));
        QVERIFY(!fx_->run(repo.deleteDecision(QStringLiteral("a/b"))));
        QVERIFY(!fx_->run(repo.deleteDecision(QString())));
        QVERIFY(fx_->service.requestsTo("GET", "/users").isEmpty());
        QVERIFY(fx_->service.requestsTo("DELETE", "/decisions/a/b").isEmpty());
        fx_->run(repo.getDecision(QStringLiteral("x%y")));
        QVERIFY(fx_->service.waitForRequest("GET", "/decisions/x%y"));
        QCOMPARE(fx_->service.lastRequest("GET", "/decisions/x%y")->rawPath, QByteArray("/decisions/x%25y"));
        QVERIFY(fx_->run(repo.getDecision(QStringLiteral("rule-pending"))));
        QVERIFY(fx_->run(repo.deleteDecision(QStringLiteral("rule-pending"))));
        QVERIFY(!fx_->run(repo.getDecision(QStringLiteral("rule-pending"))));
    }

    void actionSaveFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("stale");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("stale") << 409 << QStringLiteral("stale") << true << QString();
        QTest::newRow("owner only") << 403 << QStringLiteral("owner_only") << false << QStringLiteral("Only the owner");
        QTest::newRow("other refusal") << 403 << QStringLiteral("nope") << false << QString();
        QTest::newRow("conflict without code") << 409 << QString() << false << QString();
    }
    void actionSaveFailures()
    {
        QFETCH(int, status);
        QFETCH(QString, code);
        QFETCH(bool, stale);
        QFETCH(QString, refusal);
        QJsonObject body{{"status", "error"}, {"message", "Only the owner"}};
        if (!code.isEmpty())
            body.insert("code", code);
        serveError("PUT", "/decisions/:id", status, body);
        DecisionRepository repo;
        const Decision d = *fx_->run(repo.getDecision(QStringLiteral("rule-001")));
        const DecisionActionsSave save = fx_->run(repo.updateDecisionActions(d.actions, d.id, d.actions.first().id));
        QVERIFY(!save.decision);
        QCOMPARE(save.stale, stale);
        QCOMPARE(save.refusal.value_or(QString()), refusal);
        const QJsonObject sent = fx_->service.lastRequest("PUT", "/decisions/rule-001")->json().toObject();
        QCOMPARE(sent["actions"][0]["reconfirm"], QJsonValue(true));
    }

    void stepsSave()
    {
        DecisionRepository repo;
        const Decision d = *fx_->run(repo.getDecision(QStringLiteral("rule-001")));
        const DecisionAction a = d.actions.first();
        const ActionStepsSave saved = fx_->run(repo.updateActionSteps(*a.id, a, d.id, {RuleActionStep::tellMe(TellWhen::now)}));
        QVERIFY(saved.action);
        QCOMPARE(saved.action->steps->first().key(), QStringLiteral("notify:operator:now"));
        // What the page read is no longer what the server holds.
        const ActionStepsSave late = fx_->run(repo.updateActionSteps(*a.id, a, d.id, {}));
        QVERIFY(late.conflict);
        QVERIFY(!late.message);

        serveError("PATCH", "/decisions/:id/actions/:actionId/pairs", 400, QJsonObject{{"message", "Needs a mailbox"}});
        const ActionStepsSave refused = fx_->run(repo.updateActionSteps(*a.id, a, d.id, {}));
        QCOMPARE(refused.message, std::optional<QString>(QStringLiteral("Needs a mailbox")));
        QVERIFY(!refused.conflict);
    }

    void updatesAndCreation()
    {
        DecisionRepository repo;
        DecisionUpdate scope;
        scope.boundTo = QStringList{QStringLiteral("node:market")};
        QVERIFY(fx_->run(repo.updateDecision(QStringLiteral("rule-001"), scope)));
        QCOMPARE(fx_->service.lastRequest("PUT", "/decisions/rule-001")->body, QByteArray("{\"boundTo\":[\"node:market\"]}"));

        RuleDraft draft;
        draft.actionProse = {QStringLiteral("Reply")};
        draft.condition = QStringLiteral("When asked");
        draft.requiresApproval = false;
        const std::optional<RuleCreated> made = fx_->run(repo.createRule(draft, 42));
        QVERIFY(made);
        QCOMPARE(fx_->service.lastRequest("POST", "/decisions/commit")->body,
                 QByteArray("{\"rows\":[{\"rowKey\":\"app:42\",\"ticked\":true,\"condition\":\"When asked\",\"boundTo\":[],"
                            "\"actions\":[{\"prose\":\"Reply\",\"requiresApproval\":false}]}],\"origin\":\"MANUAL\",\"mode\":\"api\",\"operatorGoAhead\":true}"));
        fx_->service.route("POST", "/decisions/commit", [](const StandInRequest&, StandInReply& reply) {
            reply.sendData(QJsonObject{{"rows", QJsonArray{QJsonObject{{"rowKey", "app:other"}, {"decisionId", "z"}}}}});
        });
        QVERIFY(!fx_->run(repo.createRule(draft, 43)));
    }

    void executionsAndFacets()
    {
        DecisionRepository repo;
        const DecisionExecutionFeed feed = fx_->run(repo.getDecisionExecutionsPage(QStringLiteral("rule-001"), 3));
        QCOMPARE(feed.items.size(), 20);
        QCOMPARE(feed.total, 120);
        QCOMPARE(fx_->service.lastRequest("GET", "/decisions/rule-001/executions")->queryItem("limit"), QStringLiteral("50"));

        const NodeFacets facets = fx_->run(DecisionFacetsService::fetch(QStringLiteral("ACTIVE")));
        QVERIFY(!facets.facets.isEmpty());
        QCOMPARE(fx_->service.lastRequest("GET", "/decisions/facets")->queryItem("status"), QStringLiteral("ACTIVE"));
        fx_->service.route("GET", "/decisions/facets", [](const StandInRequest&, StandInReply& reply) { reply.sendJson(QJsonArray{1}); });
        const auto failure = []() -> QCoro::Task<QString> {
            try {
                co_await DecisionFacetsService::fetch();
            } catch (const std::exception& e) {
                co_return QString::fromUtf8(e.what());
            }
            co_return QString();
        };
        QCOMPARE(fx_->run(failure()), QStringLiteral("decisions/facets returned no data"));
    }
};

QUENBY_TEST(DecisionRepositoryTest)
#include "decision_repository_test.moc"
