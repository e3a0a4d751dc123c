#include "test_registry.h"

#include "api_session_fixture.h"
#include "seed_decisions.h"

#include "services/decisions/decision_facets_service.h"
#include "services/decisions/decision_repository.h"
#include "view_models/decisions/decisions_list_model.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

Decision listDecision(QByteArray json)
{
    json.replace('\'', '"');
    return Decision::fromJson(QJsonDocument::fromJson(json).object()).value();
}

} // namespace

class DecisionsListTest : public QObject {
    Q_OBJECT
private slots:
    void loadsInPagesAndKeepsOnlyTheNewest()
    {
        ApiSessionFixture fx(false);
        fx.storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 3600 * 1000);
        seed_decisions::serve(fx.service, seed_decisions::rules(QDateTime::currentDateTimeUtc()));
        DecisionRepository repo;
        DecisionsLoader loader(repo);
        const DecisionsLoader::Outcome all = fx.run(loader.load(std::nullopt));
        QVERIFY(all.applied);
        QCOMPARE(all.requests, 2);
        QCOMPARE(all.decisions->size(), 150);

        // A load replaced by a newer one is dropped, whichever answers first.
        auto older = loader.load(std::nullopt);
        auto newer = loader.load(DecisionStatus::PAUSED);
        const DecisionsLoader::Outcome kept = fx.run(std::move(newer));
        const DecisionsLoader::Outcome dropped = fx.run(std::move(older));
        QVERIFY(kept.applied);
        QVERIFY(!dropped.applied);
        QVERIFY(std::all_of(kept.decisions->cbegin(), kept.decisions->cend(),
                            [](const Decision& d) { return d.status == DecisionStatus::PAUSED; }));

        // A failed read is an error, never "no decisions".
        fx.service.route("GET", "/decisions", [](const StandInRequest&, StandInReply& reply) { reply.sendError(403, "No access"); });
        const DecisionsLoader::Outcome failed = fx.run(loader.load(std::nullopt));
        QVERIFY(failed.applied);
        QVERIFY(!failed.decisions);
        QVERIFY(!failed.error.isEmpty());
    }

    void scopeLinkFiltersAndGroups()
    {
        ApiSessionFixture fx(false);
        fx.storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 3600 * 1000);
        seed_decisions::serve(fx.service, seed_decisions::rules(QDateTime::currentDateTimeUtc()));
        DecisionRepository repo;
        DecisionsLoader loader(repo);
        const QList<Decision> all = *fx.run(loader.load(std::nullopt)).decisions;
        const NodeFacets facets = fx.run(DecisionFacetsService::fetch());

        DecisionsFilters filters;
        filters.scope = decisions_list::scopeKeyFromLink(QStringLiteral("msg:email-inbox"));
        QCOMPARE(filters.scope, std::optional<QString>(QStringLiteral("messaging.email")));
        QList<Decision> shown;
        for (const Decision& d : all) {
            if (decisions_list::matchesFilters(d, filters))
                shown.append(d);
        }
        QVERIFY(!shown.isEmpty());
        const QList<DecisionGroup> groups = decisions_list::areaGroups(shown, filters.scope, facets);
        QCOMPARE(groups.size(), 1);
        QCOMPARE(groups.first().key, QStringLiteral("messaging"));
        QCOMPARE(groups.first().label, QStringLiteral("Messages"));
        QCOMPARE(groups.first().decisions.size(), shown.size());

        // Without a filter: areas in facet order, then "Other places", then "Everywhere".
        const QList<DecisionGroup> every = decisions_list::areaGroups(all, std::nullopt, facets);
        QStringList labels;
        for (const DecisionGroup& g : every)
            labels.append(g.label);
        QCOMPARE(labels, (QStringList{"Messages", "Reputation", "Market", "Operations", "Other places", "Everywhere"}));
    }

    void scopeKeysAndMatching_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("key");
        QTest::newRow("watched source") << QStringLiteral("watch:youtube") << QStringLiteral("market");
        QTest::newRow("upper case") << QStringLiteral("Messaging") << QString();
        QTest::newRow("blank inside") << QStringLiteral("a b") << QString();
        QTest::newRow("everywhere") << QStringLiteral("everywhere") << QStringLiteral("none");
        QTest::newRow("business") << QStringLiteral("business") << QString();
        QTest::newRow("path") << QStringLiteral(" messaging.dm ") << QStringLiteral("messaging.dm");
    }
    void scopeKeysAndMatching()
    {
        QFETCH(QString, link);
        QFETCH(QString, key);
        QCOMPARE(decisions_list::scopeKeyFromLink(link).value_or(QString()), key);
    }

    void listeningAndFacts()
    {
        QVERIFY(decisions_list::listensUnder(listDecision("{'boundTo': ['node:messaging.email.support']}"), "messaging.email"));
        QVERIFY(!decisions_list::listensUnder(listDecision("{'boundTo': ['node:messaging.emails']}"), "messaging.email"));
        QVERIFY(!decisions_list::listensUnder(listDecision("{'boundTo': ['stream:messaging.email']}"), "messaging.email"));

        const Decision two = listDecision("{'actions': [{'pairs': [{'verb': 'notify', 'thing': 'operator'}, {'verb': 'send', 'thing': 'email'}]},"
                                          " {'pairs': [{'verb': 'send', 'thing': 'email'}]}]}");
        QCOMPARE(decisions_list::doesFact(two), QStringLiteral("Send email +1 more"));
        QCOMPARE(decisions_list::doesFact(listDecision("{'actions': [{}]}")), QStringLiteral("Does 1 thing"));
        QCOMPARE(decisions_list::doesFact(listDecision("{'actions': [{}, {}, {}]}")), QStringLiteral("Does 3 things"));

        const QDateTime now = QDateTime::currentDateTimeUtc();
        const Decision archived = listDecision("{'status': 'ARCHIVED', 'triggerCount': 1, 'lastTriggeredAt': '2020-01-01T00:00:00Z',"
                                               " 'boundToPlaces': [{'node': 'market.a', 'label': 'A', 'area': 'market', 'areaLabel': 'Market'}]}");
        const QStringList facts = decisions_list::ruleFacts(archived, QStringLiteral("market"), now);
        QCOMPARE(facts.at(0), QStringLiteral("Archived"));
        QCOMPARE(facts.at(1), QStringLiteral("Watch quietly"));
        QCOMPARE(facts.at(2), QStringLiteral("A"));
        QVERIFY(facts.at(3).startsWith(QStringLiteral("Fired 1 time, last ")));
        QCOMPARE(decisions_list::kindRank(listDecision("{'filtersOut': true, 'actions': [{}]}")), 2);
    }
};

QUENBY_TEST(DecisionsListTest)
#include "decisions_list_test.moc"
