#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "toolkit/error_hooks.h"
#include "widgets/home_v2/suggested_actions_lane.h"
#include "widgets/home_v2/suggested_actions_lane_model.h"
#include "widgets/home_v2/tile_section_header.h"

#include "models/home/widget_preview.h"
#include "utils/decisions_lane.h"
#include "widgets/home_v2/decision_group_row.h"
#include "widgets/home_v2/decision_row.h"

#include <QCoroSignal>
#include <QJsonDocument>
#include <QLabel>
#include <QTest>

namespace {

SuggestedAction laneSuggestion(const QString& title, const QString& route = QStringLiteral("/tasks"), bool dismissible = true)
{
    SuggestedAction action;
    action.title = title;
    action.description = QStringLiteral("Why: ") + title;
    action.actionLabel = QStringLiteral("Open");
    action.route = route;
    if (dismissible) {
        action.dismissId = QStringLiteral("d-") + title;
        action.shapeId = QStringLiteral("shape-1");
    }
    return action;
}

QWidget* laneRow(const QString& name)
{
    auto* row = new QLabel(name);
    row->setObjectName(name);
    return row;
}

} // namespace

// The answer of a dismissal, released by the test.
class LaneGate : public QObject {
    Q_OBJECT
signals:
    void released(bool taken);
};

// The lane's wording: which suggestions show, what the fold line says.
class LaneWordingTest : public QObject {
    Q_OBJECT
private slots:
    void suggestionsFoldLine_data()
    {
        QTest::addColumn<int>("chips");
        QTest::addColumn<QString>("party");
        QTest::addColumn<int>("partyCount");
        QTest::addColumn<QString>("line");
        QTest::newRow("two chips all for Acme") << 2 << "Acme" << 3 << "2 more ready for Acme";
        QTest::newRow("more chips than for Acme") << 2 << "Acme" << 2 << "2 more suggestions";
        QTest::newRow("blank party") << 2 << "  " << 9 << "2 more suggestions";
        QTest::newRow("no count") << 1 << "Acme" << -1 << "1 more suggestion";
        QTest::newRow("three") << 3 << "" << -1 << "3 more suggestions";
    }
    void suggestionsFoldLine()
    {
        QFETCH(int, chips);
        QFETCH(QString, party);
        QFETCH(int, partyCount);
        QFETCH(QString, line);
        const std::optional<int> count = partyCount < 0 ? std::nullopt : std::optional<int>(partyCount);
        QCOMPARE(::suggestionsFoldLine(chips, party, count), line);
    }

    void groupsAndReadyLanes()
    {
        const auto group = [](const QString& key, int count) {
            DecisionGroupRef g;
            g.key = key;
            g.label = key;
            g.count = count;
            g.itemIds = { key + QStringLiteral("-1") };
            return g;
        };
        QList<DecisionGroupRef> seven;
        for (int i = 0; i < 7; ++i)
            seven.append(group(QStringLiteral("g%1").arg(i), 2));
        // Five shown counting 10 of 14: 4 more wait; as many groups as shown, or a total already reached: none.
        QCOMPARE(GroupsLane::of(seven, 14).groups.size(), 5);
        QCOMPARE(GroupsLane::of(seven, 14).remainder, 4);
        QCOMPARE(GroupsLane::of(seven, 10).remainder, 0);
        QCOMPARE(GroupsLane::of(seven.mid(0, 5), 40).remainder, 0);
        QVERIFY(GroupsLane::of({}, 3).isEmpty());

        const auto ready = [](const QString& key) { return LaneRow { LaneReadyRow { key } }; };
        QList<LaneRow> lane;
        for (int i = 6; i >= 0; --i)
            lane.append(ready(QStringLiteral("g%1").arg(i)));
        lane.append(ready(QStringLiteral("unknown")));
        // Lane order, unknown keys dropped; five shown, two folded.
        LaneView view = LaneView::of(lane, seven, 0, int(lane.size()));
        QCOMPARE(view.shown.first().key, QStringLiteral("g6"));
        QCOMPARE(view.shown.size(), 5);
        QCOMPARE(view.folded.size(), 2);
        QCOMPARE(view.remainder, 2);
        // The server holds more than it sent: laneMore wins while the raw lane is shorter than laneMore + 5.
        QCOMPARE(LaneView::of(lane, seven, 9, 8).remainder, 9);
        QCOMPARE(LaneView::of(lane, seven, 3, 8).remainder, 2);
        QVERIFY(LaneView::of({ ready(QStringLiteral("x")) }, seven, 4, 1).isEmpty());
        QCOMPARE(LaneView::of({ ready(QStringLiteral("x")) }, seven, 4, 1).remainder, 0);
    }

    void shownSuggestions()
    {
        SuggestedAction kept = laneSuggestion(QStringLiteral("B"), QStringLiteral("/b"), false);
        kept.dismissId = QStringLiteral("d-A"); // no shape id: never hidden
        const QList<SuggestedAction> all { laneSuggestion(QStringLiteral("A")), kept, laneSuggestion(QStringLiteral("C")) };
        const QList<SuggestedAction> shown = laneShownSuggestions(all, { QStringLiteral("d-A"), QStringLiteral("d-C") });
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().title, QStringLiteral("B"));
    }
};

// The lane as built: lead block, folds, links and putting a suggestion aside.
class SuggestedActionsLaneTest : public QObject {
    Q_OBJECT
private slots:
    void suggestionsOnly()
    {
        QStringList opened;
        SuggestedActionsLaneParams params;
        params.suggestions = { laneSuggestion(QStringLiteral("Follow up")) };
        params.onOpenRoute = [&opened](const QString& route) { opened << route; };
        params.primary = true;
        {
            // One suggestion: the lead tile alone.
            SuggestedActionsLane lane(params);
            QVERIFY(lane.leadTile());
            QVERIFY(!lane.mainFoldLine());
            QVERIFY(qobject_cast<LaneActionButton*>(lane.leadAction()));
            testing_kit::click(lane.leadAction());
            QCOMPARE(opened, QStringList({ "/tasks" }));
        }
        params.suggestions << laneSuggestion(QStringLiteral("Call Ana"), QStringLiteral("/contacts/ana"))
                           << laneSuggestion(QStringLiteral("No route"), QString());
        params.primary = false;
        SuggestedActionsLane lane(params);
        QVERIFY(testing_kit::showAt(&lane, QSize(520, 400)));
        QVERIFY(!qobject_cast<LaneActionButton*>(lane.leadAction()));
        QCOMPARE(lane.mainFoldLine()->text(), QStringLiteral("2 more suggestions"));
        QVERIFY(lane.chipViews().isEmpty());
        testing_kit::click(lane.mainFoldLine());
        QVERIFY(testing_kit::drainEvents());
        QVERIFY(lane.isMainFoldOpen());
        QCOMPARE(lane.chipViews().size(), 2);
        // A chip opens its route; one without a route is disabled.
        opened.clear();
        testing_kit::click(lane.chipViews().at(0));
        QCOMPARE(opened, QStringList({ "/contacts/ana" }));
        testing_kit::click(lane.chipViews().at(1));
        QCOMPARE(opened.size(), 1);
        QVERIFY(lane.chipViews().at(0)->width() <= 240);
    }

    void decisionsFold()
    {
        SuggestedActionsLaneParams params;
        params.hasLeadDecision = true;
        params.leadDecisionRow = [] { return laneRow(QStringLiteral("decision:p1")); };
        params.furtherDecisionIds = { QStringLiteral("p2"), QStringLiteral("p3") };
        params.furtherDecisionRow = [&params](int i) { return laneRow(QStringLiteral("decision:") + params.furtherDecisionIds[i]); };
        params.decisionsFoldLine = [] { return QStringLiteral("2 more ready for Invoice 42"); };
        {
            SuggestedActionsLane lane(params);
            QCOMPARE(lane.foldLine(), QStringLiteral("2 more ready for Invoice 42"));
            QVERIFY(lane.findChild<QLabel*>(QStringLiteral("decision:p1")));
            QVERIFY(!lane.leadTile());
        }
        // With a chip as well the line counts both; the suggestion is a chip, not the lead.
        params.suggestions = { laneSuggestion(QStringLiteral("Follow up")) };
        SuggestedActionsLane lane(params);
        QCOMPARE(lane.foldLine(), QStringLiteral("3 more"));
        QVERIFY(!lane.leadTile());
        lane.toggleMainFold();
        QVERIFY(lane.findChild<QLabel*>(QStringLiteral("decision:p3")));
        QCOMPARE(lane.chipViews().size(), 1);
        // Closing the fold while a further decision is expanded clears it; a lead decision stays expanded.
        lane.expandedDecision()->setValue(QStringLiteral("p2"));
        lane.toggleMainFold();
        QCOMPARE(lane.expandedDecision()->value(), std::nullopt);
        lane.toggleMainFold();
        lane.expandedDecision()->setValue(QStringLiteral("p1"));
        lane.toggleMainFold();
        QCOMPARE(lane.expandedDecision()->value(), QStringLiteral("p1"));
    }

    void seeAllLinks()
    {
        QStringList opened;
        SuggestedActionsLaneParams params;
        params.hasLeadDecision = true;
        params.leadDecisionRow = [] { return laneRow(QStringLiteral("lead")); };
        params.decisionsTotal = 12;
        params.decisionsRest = 7;
        {
            SuggestedActionsLane lane(params);
            QVERIFY(lane.linkTexts().isEmpty());
        }
        params.decisionsRoute = QStringLiteral("/approvals?node=inbox");
        {
            // Without an open-route callback the link shows and does nothing.
            SuggestedActionsLane lane(params);
            QCOMPARE(lane.linkTexts(), QStringList({ "See all 12" }));
            testing_kit::click(lane.linkFor(QStringLiteral("See all 12")));
        }
        params.onOpenRoute = [&opened](const QString& route) { opened << route; };
        SuggestedActionsLane lane(params);
        QVERIFY(testing_kit::showAt(&lane, QSize(480, 300)));
        testing_kit::click(lane.linkFor(QStringLiteral("See all 12")));
        QCOMPARE(opened, QStringList({ "/approvals?node=inbox" }));
    }

    void readyLines()
    {
        QStringList opened;
        SuggestedActionsLaneParams params;
        params.readyShown = 5;
        params.readyFolded = 2;
        params.readyRemainder = 9;
        params.readyRow = [](int i, bool folded) { return laneRow(QStringLiteral("ready:%1%2").arg(folded ? "f" : "").arg(i)); };
        params.decisionsRoute = QStringLiteral("/approvals");
        params.onOpenRoute = [&opened](const QString& route) { opened << route; };
        params.suggestions = { laneSuggestion(QStringLiteral("Follow up")) };
        SuggestedActionsLane lane(params);
        QVERIFY(testing_kit::showAt(&lane, QSize(480, 600)));
        QVERIFY(lane.findChild<QLabel*>(QStringLiteral("ready:4")));
        QVERIFY(!lane.findChild<QLabel*>(QStringLiteral("ready:f0")));
        QCOMPARE(lane.readyFoldLine()->text(), QStringLiteral("9 more"));
        // The suggestion is a chip behind the main fold, not the lead.
        QVERIFY(!lane.leadTile());
        QCOMPARE(lane.foldLine(), QStringLiteral("1 more suggestion"));
        testing_kit::pressKey(lane.readyFoldLine(), Qt::Key_Return);
        QVERIFY(testing_kit::drainEvents());
        QVERIFY(lane.isReadyFoldOpen());
        QVERIFY(lane.findChild<QLabel*>(QStringLiteral("ready:f1")));
        QCOMPARE(lane.linkTexts(), QStringList({ "See all 7 more" }));
        testing_kit::click(lane.linkFor(QStringLiteral("See all 7 more")));
        QCOMPARE(opened, QStringList({ "/approvals" }));
        // Nothing folded but a remainder: a plain link to the decisions page.
        params.readyFolded = 0;
        lane.setParams(params);
        QVERIFY(!lane.readyFoldLine());
        QCOMPARE(lane.linkTexts(), QStringList({ "9 more" }));
    }

    void puttingASuggestionAside()
    {
        LaneGate gate;
        QList<QPair<QString, QString>> told;
        SuggestedActionsLaneParams params;
        params.suggestions = { laneSuggestion(QStringLiteral("A")), laneSuggestion(QStringLiteral("B")), laneSuggestion(QStringLiteral("C")) };
        params.dismiss = [&gate, &told](QString dismissId, QString shapeId) -> QCoro::Task<bool> {
            told.append({ dismissId, shapeId });
            const bool taken = co_await qCoro(&gate, &LaneGate::released);
            co_return taken;
        };
        SuggestedActionsLane lane(params);
        QVERIFY(testing_kit::showAt(&lane, QSize(520, 400)));
        QCOMPARE(lane.mainFoldLine()->text(), QStringLiteral("2 more suggestions"));
        QWidget* notNow = lane.notNowButton();
        QVERIFY(notNow);
        QCOMPARE(notNow->toolTip().isEmpty() ? notNow->accessibleName() : notNow->toolTip(), QStringLiteral("Not now"));
        testing_kit::click(notNow);
        // Hidden at once: B leads, the line counts one fewer.
        QCOMPARE(lane.shownSuggestions().first().title, QStringLiteral("B"));
        QCOMPARE(lane.mainFoldLine()->text(), QStringLiteral("1 more suggestion"));
        QCOMPARE(told, (QList<QPair<QString, QString>> { { "d-A", "shape-1" } }));
        // A second dismissal of A while it is hidden sends nothing.
        ErrorHooks::guardDetached(lane.dismissSuggestion(params.suggestions.first()));
        QCOMPARE(told.size(), 1);
        // The server refuses: A comes back.
        emit gate.released(false);
        QVERIFY(testing_kit::drainEvents());
        QCOMPARE(lane.shownSuggestions().first().title, QStringLiteral("A"));
        QVERIFY(lane.dismissed().isEmpty());
        // Taken: A stays hidden, also when the next payload still carries it.
        testing_kit::click(lane.notNowButton());
        emit gate.released(true);
        QVERIFY(testing_kit::drainEvents());
        lane.setParams(params);
        QCOMPARE(lane.shownSuggestions().first().title, QStringLiteral("B"));
    }

    void narrowedUserCannotPutAside()
    {
        bool narrowed = true;
        SuggestedActionsLaneParams params;
        params.suggestions = { laneSuggestion(QStringLiteral("A")) };
        params.narrowed = [&narrowed] { return narrowed; };
        SuggestedActionsLane lane(params);
        QVERIFY(!lane.notNowButton());
        narrowed = false;
        lane.setParams(params);
        QVERIFY(lane.notNowButton());
        // A suggestion without the ids can never be put aside.
        params.suggestions = { laneSuggestion(QStringLiteral("A"), QStringLiteral("/a"), false) };
        lane.setParams(params);
        QVERIFY(!lane.notNowButton());
    }
};

// The lane built from a card: its decisions, groups and the rows they are about.
class SuggestedActionsLaneCardTest : public QObject {
    Q_OBJECT
private slots:
    void fromCard()
    {
        HomeWidget card;
        card.id = QStringLiteral("inbox_queue");
        card.metadata = QJsonDocument::fromJson(QByteArray(R"({
            "previewItems": [{"id": "inv42", "title": " Invoice 42 ", "route": "/invoices/42"}],
            "decisions": [
                {"pendingActionId": "p1", "label": "Send reminder", "about": {"node": "billing", "itemId": "inv42"}},
                {"pendingActionId": "p2", "label": "Chase again", "about": {"node": "billing", "itemId": "inv42"}},
                {"pendingActionId": "p3", "label": "Call", "about": {"node": "billing", "itemId": "inv42"}}],
            "decisionsTotal": 12,
            "decisionsRoute": "/approvals?node=billing",
            "suggestedActionsFor": "Acme", "suggestedActionsForCount": 4})")).object();
        QStringList opened;
        SuggestedActionsLaneSource source;
        source.card = &card;
        const DecisionsLane lane = DecisionsLane::of(card);
        source.decisions = &lane;
        source.onOpenRoute = [&opened](const QString& route) { opened << route; };
        SuggestedActionsLane view(suggestedActionsLaneParams(source));
        QVERIFY(testing_kit::showAt(&view, QSize(560, 500)));
        auto* lead = view.findChild<DecisionRow*>(QStringLiteral("decision:p1"));
        QVERIFY(lead);
        QCOMPARE(view.foldLine(), QStringLiteral("2 more ready for Invoice 42"));
        QCOMPARE(view.linkTexts(), QStringList({ "See all 12" }));
        testing_kit::click(view.linkFor(QStringLiteral("See all 12")));
        QCOMPARE(opened, QStringList({ "/approvals?node=billing" }));
        view.toggleMainFold();
        QVERIFY(view.findChild<DecisionRow*>(QStringLiteral("decision:p3")));

        // A group of one decision the card carries is that decision's row; other groups are group rows.
        DecisionGroupRef sole;
        sole.key = QStringLiteral("g1");
        sole.label = QStringLiteral("Reminders");
        sole.count = 1;
        sole.itemIds = { QStringLiteral("p2") };
        DecisionGroupRef many = sole;
        many.key = QStringLiteral("g2");
        many.count = 3;
        many.itemIds = { QStringLiteral("p1"), QStringLiteral("p3") };
        source.decisions = nullptr;
        source.groups = GroupsLane::of({ sole, many }, 12);
        SuggestedActionsLane groups(suggestedActionsLaneParams(source));
        QVERIFY(groups.findChild<DecisionRow*>(QStringLiteral("decision:p2")));
        QVERIFY(groups.findChild<DecisionGroupRow*>(QStringLiteral("group:g2")));
        QVERIFY(!groups.foldLine());
    }
};

QUENBY_TEST(LaneWordingTest)
QUENBY_TEST(SuggestedActionsLaneTest)
QUENBY_TEST(SuggestedActionsLaneCardTest)

#include "suggested_actions_lane_test.moc"
