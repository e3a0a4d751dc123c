#include "test_registry.h"

#include "models/home/area_digest.h"
#include "models/home/dashboard_need_line.h"
#include "models/home/period_activity_report.h"
#include "toolkit/router.h"
#include "utils/dashboard_deck.h"
#include "utils/dashboard_hero.h"
#include "utils/drill_route.h"
#include "view_models/home/dashboard_config_view_model.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

QJsonObject suggestion(const QString& title, const QString& tone, const QString& route = QStringLiteral("/x"))
{
    return QJsonObject { { "title", title }, { "tone", tone }, { "route", route } };
}

QJsonObject decision(const QString& id)
{
    return QJsonObject { { "pendingActionId", id }, { "label", "Reply to " + id } };
}

// A card with an id and metadata; keys: "tone" (one suggestion of that tone), "need" ("rank:asks"),
// "waiting" (decisionsTotal), "area", "lead" (analysis headline).
HomeWidget card(const QString& id, const QJsonObject& metadata = {}, const QString& title = QStringLiteral("Card"))
{
    HomeWidget w { .id = id, .title = title };
    if (!metadata.isEmpty())
        w.metadata = metadata;
    return w;
}

QJsonObject toned(const QString& tone)
{
    return { { "suggestedActions", QJsonArray { suggestion("Act on " + tone, tone) } } };
}

QJsonObject judged(int rank, bool asks, QJsonObject meta = {})
{
    meta.insert("need", QJsonObject { { "rank", rank }, { "asks", asks } });
    return meta;
}

QStringList ids(const QList<HomeWidget>& cards)
{
    QStringList out;
    for (const HomeWidget& c : cards)
        out.append(c.id);
    return out;
}

} // namespace

class HomeDigestTest : public QObject {
    Q_OBJECT
private slots:
    void rightNowSet_data()
    {
        QTest::addColumn<QList<HomeWidget>>("cards");
        QTest::addColumn<QStringList>("expected");
        const HomeWidget plain = card("plain");
        const HomeWidget waiting = card("waiting", { { "decisionsTotal", 2 } });
        const HomeWidget warning = card("warning", toned("warning"));
        const HomeWidget critical = card("critical", toned("critical"));
        QTest::newRow("unjudged: critical, warning, waiting buckets in input order")
            << QList<HomeWidget> { waiting, plain, warning, critical, card("critical2", toned("critical")) }
            << QStringList { "critical", "critical2", "warning", "waiting" };
        QTest::newRow("one judged card leads, own needs follow, needless cards left out")
            << QList<HomeWidget> { waiting, plain, warning, card("asked", judged(3, true)) }
            << QStringList { "asked", "warning", "waiting" };
        QTest::newRow("judged with asks false is left out even when critical")
            << QList<HomeWidget> { card("quiet", judged(0, false, toned("critical"))), card("asked", judged(5, true)) }
            << QStringList { "asked" };
        QTest::newRow("equal ranks keep input order")
            << QList<HomeWidget> { card("b", judged(1, true)), card("a", judged(1, true)), card("c", judged(0, true)) }
            << QStringList { "c", "b", "a" };
        QTest::newRow("empty") << QList<HomeWidget> {} << QStringList {};
    }
    void rightNowSet()
    {
        QFETCH(QList<HomeWidget>, cards);
        QFETCH(QStringList, expected);
        const DashboardRightNow set = pickRightNow(cards);
        QCOMPARE(ids(set.cards), expected);
        QCOMPARE(set.isEmpty(), expected.isEmpty());
    }

    void needLines()
    {
        // Not a need of its own and not asked for: no line.
        QVERIFY(!DashboardNeedLine::of(card("plain")));

        // A judged card that does not ask still gets a line for its own critical need.
        const auto quiet = DashboardNeedLine::of(card("quiet", judged(0, false, toned("critical"))));
        QVERIFY(quiet);
        QCOMPARE(quiet->need, DashboardNeed::critical);
        QCOMPARE(quiet->text, QStringLiteral("Act on critical"));
        QVERIFY(quiet->suggestion);
        QCOMPARE(quiet->actionLabel(), QStringLiteral("Open"));

        // Waiting decisions trail as "2 waiting"; a line asked for by the server only trails its item count.
        const auto waiting = DashboardNeedLine::of(card("waiting", { { "decisionsTotal", 2 } }));
        QVERIFY(waiting);
        QCOMPARE(waiting->need, DashboardNeed::waiting);
        QCOMPARE(waiting->fromTail(), QStringLiteral("2 waiting"));
        QJsonObject counted = judged(1, true);
        counted.insert("count", 4);
        const auto asked = DashboardNeedLine::of(card("asked", counted));
        QVERIFY(asked);
        QVERIFY(!asked->need);
        QCOMPARE(asked->fromTail(), QStringLiteral("4"));

        // An urgent card whose lead has no route: no suggestion, the card's own act label instead.
        QJsonObject routeless { { "suggestedActions", QJsonArray { suggestion("Fix billing", "warning", "") } },
                                { "actLabel", "  Review  " } };
        const auto noRoute = DashboardNeedLine::of(card("noroute", routeless));
        QVERIFY(noRoute);
        QCOMPARE(noRoute->text, QStringLiteral("Fix billing"));
        QVERIFY(!noRoute->suggestion);
        QCOMPARE(noRoute->actionLabel(), QStringLiteral("Review"));

        // A story row titled as the line lends its goal line.
        QJsonObject story { { "decisionsTotal", 1 },
                            { "previewItems", QJsonArray { QJsonObject { { "id", "s1" }, { "title", " Launch week " },
                                                                         { "kind", "story" },
                                                                         { "goalLine", "Toward 100 signups" } } } } };
        const auto storyLine = DashboardNeedLine::of(card("story", story));
        QVERIFY(storyLine);
        QCOMPARE(storyLine->text, QStringLiteral("Launch week"));
        QCOMPARE(storyLine->goalLine, QStringLiteral("Toward 100 signups"));
    }

    void areaDigest()
    {
        const auto lead = [](const QString& text, QJsonObject meta = {}) {
            meta.insert("analysis", QJsonObject { { "headline", text } });
            return meta;
        };
        // Unjudged: read lines follow the need order, waiting and pressed the display order.
        QJsonObject shared1 = lead("One", { { "decisionsTotal", 2 },
                                            { "decisions", QJsonArray { decision("pa-1"), decision("pa-2") } } });
        QJsonObject shared2 = lead("Two", { { "decisionsTotal", 5 }, { "decisions", QJsonArray { decision("pa-2") } } });
        QJsonObject urgent = lead("Three", toned("critical"));
        urgent.insert("suggestedActions", QJsonArray { suggestion("Pay", "warning"), suggestion("Now", "critical"),
                                                       suggestion("Later", "info") });
        const QList<HomeWidget> cards { card("a", shared1), card("b", shared2), card("c", lead("Four")),
                                        card("d", urgent) };
        const DashboardAreaDigest digest = DashboardAreaDigest::of(cards);
        QStringList readFrom;
        for (const DashboardAreaReadLine& line : digest.readLines())
            readFrom.append(line.card.id);
        QCOMPARE(readFrom, (QStringList { "d", "a", "b" }));
        QVERIFY(digest.quotes(cards.at(0)));
        QVERIFY(!digest.quotes(cards.at(2)));
        QCOMPARE(digest.waiting().size(), 2);
        QCOMPARE(digest.waiting().at(1).count, 5);
        QCOMPARE(digest.waitingCount(), 2 + 5 - 1); // pa-2 shows on both cards
        QStringList pressed;
        for (const DashboardAreaSuggestion& s : digest.pressed())
            pressed.append(s.action.title);
        QCOMPARE(pressed, (QStringList { "Now", "Pay" }));
        QCOMPARE(digest.pressedShown().size(), 1);
        QCOMPARE(digest.pressedHidden().size(), 1);
        QVERIFY(digest.hasActions());

        // Three waiting cards leave no room for pressed rows.
        QJsonObject w3 = toned("critical");
        w3.insert("decisionsTotal", 1);
        const DashboardAreaDigest full = DashboardAreaDigest::of(
            { card("x", { { "decisionsTotal", 1 } }), card("y", { { "decisionsTotal", 1 } }), card("z", w3) });
        QVERIFY(full.pressedShown().isEmpty());
        QCOMPARE(full.pressedHidden().size(), 1);

        const DashboardAreaDigest none = DashboardAreaDigest::of({});
        QVERIFY(none.readLines().isEmpty());
        QCOMPARE(none.waitingCount(), 0);
        QVERIFY(!none.hasActions());
    }

    void deck()
    {
        DashboardConfigViewModel config;
        const auto area = [](const QString& id, const QString& key) {
            return card(id, { { "areaKey", key } });
        };
        const auto whole = [](const QString& id) {
            return card(id, { { "narrowing", QJsonObject { { "state", "whole_business" } } } });
        };

        // Only whole-business cards: the right-now tab still leads.
        DashboardDeck onlyWhole = buildDashboardDeck({}, config, { whole("w1") });
        QCOMPARE(onlyWhole.tabs.size(), 2);
        QCOMPARE(onlyWhole.tabs.at(0).label, QStringLiteral("Right now"));
        QVERIFY(onlyWhole.pages.at(0).rightNow() && onlyWhole.pages.at(0).rightNow()->isEmpty());
        QCOMPARE(onlyWhole.tabs.at(1).label, QStringLiteral("Whole business · 1"));
        QCOMPARE(onlyWhole.pages.size(), 2); // one card: no summary

        const DashboardDeck deck = buildDashboardDeck(
            { area("m1", "money"), area("m2", "money"), card("loose"), area("s1", "sales") }, config,
            { whole("w1"), whole("w2") });
        QStringList pageIds;
        for (const DashboardDeckPage& page : deck.pages)
            pageIds.append(page.id());
        QCOMPARE(pageIds, (QStringList { "::right-now:~now", "system:loose", "money:~summary", "money:m1", "money:m2",
                                         "sales:s1", "::whole-business:~summary", "::whole-business:w1",
                                         "::whole-business:w2" }));
        QCOMPARE(deck.tabs.at(1).label, QStringLiteral("Others"));
        QCOMPARE(deck.tabs.last().label, QStringLiteral("Whole business · 2"));
        QCOMPARE(deck.positionInTab(4), std::make_pair(3, 2));
        QCOMPARE(deck.positionInTab(-1), std::make_pair(0, 0));
        QVERIFY(deck.tabLeadsWithSummary(3));
        QVERIFY(!deck.tabLeadsWithSummary(5)); // a single-card area
        QVERIFY(!deck.tabLeadsWithSummary(99));
        QCOMPARE(deck.firstPageOf("money"), 2);
        QCOMPARE(deck.firstPageOf("nope"), -1);
        QCOMPARE(deck.pageOfCard("m2"), 4);
        QCOMPARE(deck.pageOfWidget("sales", "m2"), -1);
        QCOMPARE(deck.pageOfWidget("::whole-business", "w2"), 8);

        QVERIFY(buildDashboardDeck({}, config, {}).tabs.isEmpty());
    }

    void drillRoutes_data()
    {
        QTest::addColumn<QJsonObject>("metadata");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("expected");
        const QJsonObject drill { { "drillTarget", QJsonObject { { "layoutId", "cash flow" } } } };
        QJsonObject known = drill;
        known.insert("destination", QJsonObject { { "route", "/money" } });
        QJsonObject unknown = drill;
        unknown.insert("destination", QJsonObject { { "route", "/never/built" } });
        unknown.insert("subject", QJsonObject { { "id", "acme & co" } });
        QTest::newRow("declared and known") << known << "Cash" << "/money";
        QTest::newRow("unknown falls through, subject before title")
            << unknown << "Cash now" << "/insight/cash%20flow?subjectId=acme+%26+co&title=Cash+now";
        QTest::newRow("no title, no subject: no query") << drill << "" << "/insight/cash%20flow";
        QTest::newRow("neither") << QJsonObject { { "areaKey", "money" } } << "Cash" << "";
    }
    void drillRoutes()
    {
        QFETCH(QJsonObject, metadata);
        QFETCH(QString, title);
        QFETCH(QString, expected);
        RouterConfig config;
        config.routes.push_back(Route::page(QStringLiteral("/money"), [](const RouteState&) { return nullptr; }));
        Router router(config);
        const std::optional<QString> route = drillRouteFor(card("c", metadata, title), &router);
        QCOMPARE(route.value_or(QString()), expected);
    }

    void periodReports()
    {
        QString error;
        const auto read = [&error](const char* json) {
            return PeriodActivityReport::fromJson(QJsonDocument::fromJson(json).object(), &error);
        };
        const auto upper = read(R"({"status":"READY","generatedAt":12345})");
        QVERIFY(upper);
        QCOMPARE(upper->status, PeriodReportStatus::empty);
        QCOMPARE(upper->scope, PeriodReportScope::global);
        QVERIFY(!upper->generatedAt);
        QVERIFY(!read(R"({"title":12345})"));
        QVERIFY(!error.isEmpty());

        const auto days = read(R"({"status":"ready","scope":"module","days":[
            {"day":"2026-12-16T00:00:00Z","headline":"  Quiet day ","bullets":[3," ","x"]},
            {"day":"2026-12-15T00:00:00Z"},
            {"day":"2026-12-14T00:00:00Z","headline":"  "},
            {"day":"someday","headline":"Lost"},
            {"day":"2026-12-13T00:00:00Z","headline":"Busy"}]})");
        QVERIFY(days);
        QCOMPARE(days->scope, PeriodReportScope::module);
        QCOMPARE(days->days.size(), 2);
        QCOMPARE(days->days.at(0).headline, QStringLiteral("Quiet day"));
        QCOMPARE(days->days.at(0).bullets, (QStringList { "3", "x" }));
        QCOMPARE(days->days.at(1).headline, QStringLiteral("Busy"));

        PeriodActivityReport report;
        report.content = QStringLiteral("• One\n\n•   Two\n");
        QVERIFY(report.isBulletedContent());
        QCOMPARE(report.bulletLines(), (QStringList { "One", "Two" }));
        report.content = QStringLiteral("• One\nTwo");
        QVERIFY(!report.isBulletedContent());
        QVERIFY(report.bulletLines().isEmpty());
        report.content = QStringLiteral(" \n  \n");
        QVERIFY(!report.isBulletedContent());
    }
};

QUENBY_TEST(HomeDigestTest)
#include "home_digest_test.moc"
