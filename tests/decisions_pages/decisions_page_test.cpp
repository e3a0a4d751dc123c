#include "test_registry.h"

#include "api_session_fixture.h"
#include "event_helpers.h"
#include "widget_helpers.h"
#include "routed_app_window.h"
#include "seed_decisions.h"

#include "pages/decisions/decisions_page.h"
#include "state/floating_composer_session.h"
#include "theme/ui/elegant/surfaces/command_deck.h"
#include "theme/ui/elegant/surfaces/friendly_error_view.h"
#include "toolkit/app_scope.h"
#include "toolkit/router.h"
#include "widgets/decisions/decision_rule_row.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <memory>

// The decisions list over the stand-in service: paged loads, the scope link, the failure view and the
// filters' wording.
class DecisionsPageTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>();
        fx_->storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 3600 * 1000);
        seed_decisions::serve(fx_->service, seed_decisions::rules(QDateTime::currentDateTimeUtc()));
    }
    void cleanup()
    {
        window_.reset();
        fx_.reset();
    }

    // 150 rules take two requests (100, then 50); groups follow the facets' area order, then "Other
    // places", then "Everywhere"; a row opens its rule.
    void loadsInTwoRequestsAndGroups()
    {
        DecisionsPage* page = openPage(QStringLiteral("/decisions"));
        QTRY_COMPARE(page->stateName(), QStringLiteral("list"));
        QCOMPARE(page->decisions().size(), 150);
        QCOMPARE(listRequests(), 2);
        QTRY_VERIFY(page->facets().has_value());
        QStringList keys;
        for (const DecisionGroup& group : page->groups())
            keys << group.key;
        QCOMPARE(keys, (QStringList { "messaging", "reputation", "market", "operations", "~", "" }));
        QCOMPARE(page->groups().last().label, QStringLiteral("Everywhere"));
        QCOMPARE(page->groups().at(4).label, QStringLiteral("Other places"));
        QCOMPARE(page->deck()->params().stats.size(), 4); // three kinds and "paused"

        DecisionRuleRow* first = page->rows().first();
        QVERIFY(!first->factsText().isEmpty());
        QWidget* surface = first->parentWidget();
        while (surface && surface->objectName() != QStringLiteral("decision-rule-001"))
            surface = surface->parentWidget();
        QVERIFY(surface);
        testing_kit::click(surface);
        QTRY_COMPARE(router_->location().value(), QStringLiteral("/decisions/rule-001"));
    }

    // "?scope=msg:email-inbox" narrows to the e-mail place, listed under its area.
    void scopeLinkFiltersToItsArea()
    {
        DecisionsPage* page = openPage(QStringLiteral("/decisions?scope=msg:email-inbox"));
        QTRY_COMPARE(page->stateName(), QStringLiteral("list"));
        QCOMPARE(page->filters().scope, std::optional<QString>(QStringLiteral("messaging.email")));
        const QList<DecisionGroup> groups = page->groups();
        QCOMPARE(groups.size(), 1);
        QCOMPARE(groups.first().key, QStringLiteral("messaging"));
        QVERIFY(!groups.first().decisions.isEmpty());
        for (const Decision& d : groups.first().decisions)
            QCOMPARE(d.boundTo, QStringList { QStringLiteral("node:messaging.email") });
        QTRY_COMPARE(page->deck()->params().filters.at(1).label, QStringLiteral("Email inbox"));
    }

    // A failed load and a refused answer ("status" not "success") both show the error view, never "no
    // decisions"; its retry reads again.
    void failuresShowTheErrorViewWithRetry_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("body");
        QTest::newRow("server error") << 500 << QJsonObject { { "message", "down" } };
        QTest::newRow("refused") << 200 << QJsonObject { { "status", "error" }, { "message", "nope" } };
    }
    void failuresShowTheErrorViewWithRetry()
    {
        QFETCH(int, status);
        QFETCH(QJsonObject, body);
        fx_->service.route("GET", "/decisions", [status, body](const StandInRequest&, StandInReply& reply) { reply.sendJson(body, status); });
        DecisionsPage* page = openPage(QStringLiteral("/decisions"));
        QTRY_COMPARE(page->stateName(), QStringLiteral("error"));
        auto* error = page->findChild<FriendlyErrorView*>();
        QVERIFY(error && error->actionButton());
        seed_decisions::serve(fx_->service, seed_decisions::rules(QDateTime::currentDateTimeUtc()));
        testing_kit::click(error->actionButton());
        QTRY_COMPARE(page->stateName(), QStringLiteral("list"));
        QCOMPARE(page->decisions().size(), 150);
    }

    // The status filter is sent with the load; a search with no match says so and hides the list;
    // "Show all decisions" clears every filter and reads again.
    void filtersAndTheirWords()
    {
        DecisionsPage* page = openPage(QStringLiteral("/decisions"));
        QTRY_COMPARE(page->stateName(), QStringLiteral("list"));
        page->searchController().setValue(QStringLiteral("no such words"));
        QCOMPARE(page->noMatchText(), QStringLiteral("Nothing matches your search."));
        page->searchController().setValue(QStringLiteral("ORDER 1001"));
        QVERIFY(page->noMatchText().isEmpty());
        QCOMPARE(page->rows().size(), 1);

        page->searchController().setValue(QString());
        page->setStatusFilter(DecisionStatus::ARCHIVED);
        QTRY_COMPARE(page->stateName(), QStringLiteral("filteredEmpty"));
        QCOMPARE(fx_->service.lastRequest("GET", "/decisions")->queryItem("status"), QStringLiteral("ARCHIVED"));
        QVERIFY(page->deck()->isVisibleTo(page)); // the filter keeps the controls
        page->clearFilters();
        QTRY_COMPARE(page->stateName(), QStringLiteral("list"));
        QCOMPARE(page->decisions().size(), 150);
        QVERIFY(fx_->service.lastRequest("GET", "/decisions")->queryItem("status").isEmpty());
    }

    // "Add a decision" seeds the floating composer instead of opening a form.
    void addDecisionSeedsTheComposer()
    {
        DecisionsPage* page = openPage(QStringLiteral("/decisions"));
        QTRY_COMPARE(page->stateName(), QStringLiteral("list"));
        auto* add = page->deck()->findChild<QWidget*>(QStringLiteral("addDecision"));
        QTRY_VERIFY((add = page->deck()->findChild<QWidget*>(QStringLiteral("addDecision"))));
        testing_kit::click(add);
        QCOMPARE(session_->draft(), QStringLiteral("I'd like to add a decision: "));
    }

private:
    int listRequests() const
    {
        int n = 0;
        for (const StandInRequest& r : fx_->service.requests())
            n += r.method == "GET" && r.path == QLatin1String("/decisions");
        return n;
    }

    DecisionsPage* openPage(const QString& location)
    {
        window_ = std::make_unique<QWidget>();
        auto* scope = new AppScope(window_.get());
        session_ = new FloatingComposerSession;
        scope->setModel<FloatingComposerSession>(session_);
        RouterConfig config;
        config.initialLocation = location;
        config.routes = locationPages({ "/decisions/:id" });
        config.routes.insert(config.routes.begin(), Route::page(QStringLiteral("/decisions"), [](const RouteState& s) -> QWidget* {
            return new DecisionsPage(s.query(QStringLiteral("scope")));
        }));
        router_ = showRoutes(*window_, std::move(config), QSize(1100, 900));
        DecisionsPage* page = window_->findChild<DecisionsPage*>();
        Q_ASSERT(page);
        return page;
    }

    std::unique_ptr<ApiSessionFixture> fx_;
    std::unique_ptr<QWidget> window_;
    Router* router_ = nullptr;
    FloatingComposerSession* session_ = nullptr;
};

QUENBY_TEST(DecisionsPageTest)
#include "decisions_page_test.moc"
