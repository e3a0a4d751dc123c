#include "test_registry.h"

#include "models/action_ref.h"
#include "models/home/widget_preview.h"
#include "utils/widget_tile_choices.h"
#include "widgets/home_v2/tile_lanes.h"

#include <QJsonDocument>
#include <QTest>

namespace {

QJsonObject choiceJson(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text).replace('\'', '"')).object();
}

// A card whose metadata is read from `meta` the way a provider keeps it.
HomeWidget choiceCard(const char* meta, std::optional<QString> subtitle = std::nullopt)
{
    HomeWidget card;
    card.id = QStringLiteral("card");
    card.title = QStringLiteral("Pipeline");
    card.subtitle = std::move(subtitle);
    card.metadata = buildWidgetMetadata(choiceJson(meta));
    return card;
}

// A card whose metadata is taken exactly as written.
HomeWidget rawCard(const char* meta)
{
    HomeWidget card;
    card.id = QStringLiteral("card");
    card.title = QStringLiteral("Pipeline");
    card.metadata = choiceJson(meta);
    return card;
}

HomeWidgetPreviewItem choiceRow(const QString& id)
{
    HomeWidgetPreviewItem item;
    item.id = id;
    item.title = QStringLiteral("Row ") + id;
    return item;
}

const char* const kStatGridZero = "{'previewVisual': {'kind': 'statGrid', 'stats': [{'label': 'A', 'value': '0'},"
                                  " {'label': 'B', 'value': '\u2014'}, {'label': 'C', 'value': '0 %'}]}}";

} // namespace

Q_DECLARE_METATYPE(WidgetTileBodyKind)
Q_DECLARE_METATYPE(WidgetTileSize)

// Which body a tile draws, and the small choices every body shares.
class WidgetTileChoicesTest : public QObject {
    Q_OBJECT
private slots:
    void allZero_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<bool>("allZero");
        QTest::newRow("a blank and a word") << QStringList { "n/a", "new" } << true;
        QTest::newRow("only a word") << QStringList { "new" } << false;
        QTest::newRow("a ten ends the walk") << QStringList { "0", "10" } << false;
        QTest::newRow("nothing") << QStringList {} << false;
        QTest::newRow("zeros and dashes") << QStringList { "0", "\u2014", "0 %", " - ", "\u2013", "N/A", "" } << true;
        QTest::newRow("a zero amount") << QStringList { "$0.00" } << true;
        QTest::newRow("a one after zeros") << QStringList { "0", "0", "1" } << false;
    }
    void allZero()
    {
        QFETCH(QStringList, values);
        QFETCH(bool, allZero);
        QCOMPARE(widgetStatValuesAllZero(values), allZero);
    }

    void bodyChoice_data()
    {
        QTest::addColumn<QByteArray>("meta");
        QTest::addColumn<WidgetTileSize>("size");
        QTest::addColumn<bool>("deck");
        QTest::addColumn<WidgetTileBodyKind>("kind");
        QTest::addColumn<bool>("showVisual");
        using K = WidgetTileBodyKind;
        using S = WidgetTileSize;
        const QByteArray rowsAndGrid = "{'previewItems': [{'id': 'a', 'title': 'A'}],"
                                       " 'previewVisual': {'kind': 'statGrid', 'stats': [{'label': 'A', 'value': '4'}]}}";
        QTest::newRow("small: rows and a grid stay small") << rowsAndGrid << S::small << false << K::small << false;
        QTest::newRow("small: decisions make it rich, without the visual")
            << QByteArray("{'decisions': [{'pendingActionId': 'p1', 'label': 'Send'}]}") << S::small << false << K::rich << false;
        QTest::newRow("small: queue items make it rich")
            << QByteArray("{'actionQueue': {'items': [{'id': 'a', 'source': 'Ana'}]}}") << S::small << false << K::rich << false;
        QTest::newRow("medium: an analysis alone") << QByteArray("{'analysis': {'headline': 'Busy week'}}") << S::medium << false
                                                  << K::rich << true;
        QTest::newRow("medium: rows and a grid") << rowsAndGrid << S::medium << false << K::rich << true;
        QTest::newRow("medium: nothing") << QByteArray("{'count': 2}") << S::medium << false << K::small << false;
        QTest::newRow("deck: an all-zero grid is the empty deck card") << QByteArray(kStatGridZero) << S::large << true
                                                                      << K::emptyDeck << false;
        QTest::newRow("plain: the same grid is rich") << QByteArray(kStatGridZero) << S::large << false << K::rich << true;
        QTest::newRow("deck: an empty reason alone is small")
            << QByteArray("{'emptyState': {'reason': 'not_connected'}}") << S::large << true << K::small << false;
        QTest::newRow("deck: stages alone are small")
            << QByteArray("{'stageBreakdown': [{'stage': 'new', 'label': 'New', 'count': 2}]}") << S::large << true
            << K::small << false;
        QTest::newRow("deck: suggestions are rich")
            << QByteArray("{'suggestedActions': [{'title': 'Call Ana', 'route': '/x'}]}") << S::large << true << K::rich << true;
    }
    void bodyChoice()
    {
        QFETCH(QByteArray, meta);
        QFETCH(WidgetTileSize, size);
        QFETCH(bool, deck);
        QFETCH(WidgetTileBodyKind, kind);
        QFETCH(bool, showVisual);
        const WidgetTileBodyChoice choice = widgetTileBodyChoice(choiceCard(meta.constData()), size, deck);
        QCOMPARE(choice.kind, kind);
        QCOMPARE(choice.showVisual, showVisual);
    }

    void rowCaps()
    {
        QCOMPARE(widgetTileBodyChoice(choiceCard("{}"), WidgetTileSize::small, false).maxRows, 3);
        QCOMPARE(widgetTileBodyChoice(choiceCard("{}"), WidgetTileSize::medium, false).maxRows, 3);
        QCOMPARE(widgetTileBodyChoice(choiceCard("{}"), WidgetTileSize::large, false).maxRows, 7);
        const HomeWidget rows = choiceCard("{'previewItems': [{'id': 'a', 'title': 'A'}]}");
        const WidgetTileBodyChoice none = widgetTileBodyChoice(rows, WidgetTileSize::large, false, 0);
        QCOMPARE(none.kind, WidgetTileBodyKind::rich);
        QCOMPARE(none.maxRows, 0);
        QVERIFY(widgetTileRows(rows, 0).shown.isEmpty());
    }

    void dedupAndCap()
    {
        // Six rows with one duplicate, three shown, four more on the server: "and 6 more".
        const QList<HomeWidgetPreviewItem> items { choiceRow("a"), choiceRow("b"), choiceRow("a"),
                                                   choiceRow("c"), choiceRow("d"), choiceRow("e") };
        const WidgetTileRows rows = widgetTileRows(items, 3, 4);
        QCOMPARE(rows.unique.size(), 5);
        QStringList shown;
        for (const HomeWidgetPreviewItem& item : rows.shown)
            shown << item.id;
        QCOMPARE(shown, QStringList({ "a", "b", "c" }));
        QCOMPARE(rows.hidden, 6);
        QCOMPARE(widgetTileFooterText(rows.hidden), QStringLiteral("and 6 more"));
        QCOMPARE(widgetTileFooterText(1), QStringLiteral("and 1 more"));
        // A duplicate is never counted as hidden.
        QCOMPARE(widgetTileRows({ choiceRow("a"), choiceRow("a") }, 3, 0).hidden, 0);
        // The first of two rows with one id wins.
        HomeWidgetPreviewItem second = choiceRow("a");
        second.title = QStringLiteral("Later");
        QCOMPARE(widgetTileRows({ choiceRow("a"), second }, 3, 0).shown.first().title, QStringLiteral("Row a"));
    }

    void smallLine_data()
    {
        QTest::addColumn<QByteArray>("meta");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("line");
        QTest::newRow("not connected") << QByteArray("{'emptyState': {'reason': 'not_connected'}}") << "A subtitle"
                                       << "Nothing connected yet.";
        QTest::newRow("connecting") << QByteArray("{'emptyState': {'reason': 'connecting'}}") << ""
                                    << "Connected. The first data is on its way.";
        QTest::newRow("not live") << QByteArray("{'emptyState': {'reason': 'not_live'}}") << "" << "Nothing feeds this yet.";
        QTest::newRow("the subtitle") << QByteArray("{'count': 3}") << "Three open deals" << "Three open deals";
        QTest::newRow("nothing to draw") << QByteArray("{'count': 3}") << "" << "Nothing to report right now.";
        QTest::newRow("rows speak for themselves") << QByteArray("{'previewItems': [{'id': 'a', 'title': 'A'}]}") << ""
                                                   << "";
        QTest::newRow("the lead suggestion")
            << QByteArray("{'suggestedActions': [{'title': 'Call Ana', 'route': '/x'}, {'title': 'Fix it', 'tone': 'critical', 'route': '/y'}]}")
            << "" << "Fix it";
    }
    void smallLine()
    {
        QFETCH(QByteArray, meta);
        QFETCH(QString, subtitle);
        QFETCH(QString, line);
        const HomeWidget card = choiceCard(meta.constData(), subtitle.isEmpty() ? std::nullopt : std::optional<QString>(subtitle));
        QCOMPARE(widgetTileSmallLine(card).value_or(QString()), line);
    }

    void settingsRequest()
    {
        QVERIFY(!widgetSettingsRequestFor(rawCard("{'widgetInstanceId': ''}")));
        QVERIFY(!widgetSettingsRequestFor(rawCard("{'widgetInstanceId': 7}")));
        QVERIFY(!widgetSettingsRequestFor(rawCard("{}")));
        const auto full = widgetSettingsRequestFor(rawCard(
            "{'widgetInstanceId': 'wi1', 'synthesisFocus': 'late payers', 'actionPolicy': 'ask',"
            " 'subject': {'id': 's1', 'name': 'Acme'}}"));
        QVERIFY(full);
        QCOMPARE(full->widgetInstanceId, QStringLiteral("wi1"));
        QCOMPARE(full->synthesisFocus, std::optional<QString>(QStringLiteral("late payers")));
        QCOMPARE(full->actionPolicy, std::optional<QString>(QStringLiteral("ask")));
        QCOMPARE(full->subject, std::make_optional(std::make_pair(QStringLiteral("s1"), QStringLiteral("Acme"))));
        // Values of the wrong kind are left out, never guessed.
        const auto loose = widgetSettingsRequestFor(rawCard(
            "{'widgetInstanceId': 'wi1', 'synthesisFocus': 3, 'actionPolicy': null, 'subject': {'id': '', 'name': 'Acme'}}"));
        QVERIFY(loose);
        QVERIFY(!loose->synthesisFocus);
        QVERIFY(!loose->actionPolicy);
        QVERIFY(!loose->subject);
        QVERIFY(!widgetSettingsRequestFor(rawCard("{'widgetInstanceId': 'w', 'subject': 'Acme'}"))->subject);
    }

    void wording()
    {
        const HomeWidget card = choiceCard("{}");
        QCOMPARE(widgetKickerText(card, std::nullopt), QStringLiteral("PIPELINE"));
        QCOMPARE(widgetKickerText(card, QStringLiteral("Sales")), QStringLiteral("SALES"));
        QCOMPARE(widgetCoveredRuleLabel(QString(40, u'x')), QString(40, u'x'));
        QCOMPARE(widgetCoveredRuleLabel(QString(41, u'x')), QString(39, u'x') + QStringLiteral("\u2026"));
        QCOMPARE(widgetReadLeadMoreText(1), QStringLiteral("1 more line"));
        QCOMPARE(widgetReadLeadMoreText(2), QStringLiteral("2 more lines"));
        QCOMPARE(widgetEmptyArtFor(choiceCard("{'areaKey': 'sales'}")),
                 std::optional<QString>(QStringLiteral("assets/icons/illustration_empty_sales.svg")));
        QVERIFY(!widgetEmptyArtFor(card));
    }

    void emptyDeckLine()
    {
        const QDateTime now = QDateTime::currentDateTime();
        QCOMPARE(widgetEmptyDeckLine(choiceCard("{}", QStringLiteral("  Quiet today ")), now),
                 std::optional<QString>(QStringLiteral("Quiet today.")));
        QCOMPARE(widgetEmptyDeckLine(choiceCard("{}", QStringLiteral("Quiet today.")), now),
                 std::optional<QString>(QStringLiteral("Quiet today.")));
        QCOMPARE(widgetEmptyDeckLine(choiceCard("{'emptyLines': ['Nothing in the pipe']}", QStringLiteral("Sub")), now),
                 std::optional<QString>(QStringLiteral("Nothing in the pipe.")));
        QVERIFY(!widgetEmptyDeckLine(choiceCard("{}", QStringLiteral("   ")), now));
    }

    void controls()
    {
        WidgetTileControlsInputs none;
        QVERIFY(!widgetTileControlsWanted(none));
        WidgetTileControlsInputs settings;
        settings.settings = true;
        QVERIFY(widgetTileControlsWanted(settings));
        QVERIFY(!widgetTileMoreWanted(settings));
        WidgetTileControlsInputs digest;
        digest.digest = true;
        QVERIFY(widgetTileMoreWanted(digest));
    }

    void cardActions()
    {
        const auto route = [](const char* verb, bool pair) {
            return QString("{'verb': '%1', 'target': {'kind': 'route', 'route': '/%1'}%2}")
                .arg(verb, pair ? ", 'pair': {'verb': 'v', 'thing': 't'}" : "");
        };
        const QString list = "[" + route("r1", true) + "," + route("bare", false) + "," + route("r2", true) + ","
            + "{'verb': 'p', 'target': {'kind': 'pendingAction', 'id': 'pa1'}}," + route("r3", true) + "," + route("r4", true)
            + "," + route("r5", true) + ",{'verb': 'w', 'target': {'kind': 'write', 'op': 'archive'}}]";
        const QList<ActionRef> actions
            = ActionRef::parseList(QJsonDocument::fromJson(list.toUtf8().replace('\'', '"')).array());
        QCOMPARE(actions.size(), 8);
        QStringList kept;
        for (const ActionRef& action : widgetCardActionsOf(actions))
            kept << action.verb;
        QCOMPARE(kept, QStringList({ "r1", "r2", "r3", "w" }));
    }

    void dataTeaser()
    {
        QCOMPARE(widgetTileDataTeaser(false, std::nullopt, 1, {}), std::optional<QString>(QStringLiteral("1 item")));
        QCOMPARE(widgetTileDataTeaser(false, std::nullopt, 3, {}), std::optional<QString>(QStringLiteral("3 items")));
        QCOMPARE(widgetTileDataTeaser(true, QStringLiteral("All calm"), 3, {}), std::optional<QString>(QStringLiteral("All calm")));
        QVERIFY(!widgetTileDataTeaser(false, std::nullopt, 0, {}));
    }
};

// What "What I would do next" holds, in which order, and how its folded teaser reads.
class TileLanesTest : public QObject {
    Q_OBJECT
private slots:
    void laneTeasers()
    {
        QString groups;
        QString lane;
        for (int i = 1; i <= 7; ++i) {
            groups += QString("%1{'key': 'g%2', 'label': 'Group %2', 'count': %2, 'itemIds': ['i%2']}").arg(i > 1 ? "," : "").arg(i);
            lane += QString("%1{'kind': 'ready', 'groupKey': 'g%2'}").arg(i > 1 ? "," : "").arg(i);
        }
        const QByteArray seven = QString("{'decisionGroups': [%1], 'lane': [%2]}").arg(groups, lane).toUtf8();
        const LaneView full = LaneView::of(choiceCard(seven.constData()));
        QCOMPARE(full.shown.size(), 5);
        QCOMPARE(full.remainder, 2);
        QCOMPARE(tileLaneTeaser(full), QStringLiteral("Group 1 (1)  \u00B7  +6 more"));

        const QByteArray three = QString("{'decisionGroups': [%1], 'lane': [%2], 'laneMore': 4}")
                                     .arg(groups, "{'kind': 'ready', 'groupKey': 'g2'},{'kind': 'ready', 'groupKey': 'g3'},"
                                                  "{'kind': 'ready', 'groupKey': 'g4'}")
                                     .toUtf8();
        const LaneView some = LaneView::of(choiceCard(three.constData()));
        QCOMPARE(some.remainder, 4);
        QCOMPARE(tileLaneTeaser(some), QStringLiteral("Group 2 (2)  \u00B7  +6 more"));

        const QByteArray one = "{'decisionGroups': [{'key': 'g', 'label': 'Replies', 'count': 2, 'itemIds': ['a', 'b']}],"
                               " 'lane': [{'kind': 'ready', 'groupKey': 'g'}]}";
        QCOMPARE(tileLaneTeaser(LaneView::of(choiceCard(one.constData()))), QStringLiteral("Replies (2)"));
        QCOMPARE(tileDeckLaneTeaser(LaneView::of(choiceCard(one.constData()))), QStringLiteral("Replies"));

        // A lane whose keys match no group is empty, and the groups lane leads instead.
        const TileNextPlan fallback = TileNextPlan::of(choiceCard(
            "{'decisionGroups': [{'key': 'g', 'label': 'Replies', 'count': 2, 'itemIds': ['a', 'b']}],"
            " 'lane': [{'kind': 'ready', 'groupKey': 'nope'}]}"));
        QVERIFY(fallback.laneView.isEmpty());
        QVERIFY(!fallback.groupsLane.isEmpty());
    }

    void nextTeaser_data()
    {
        QTest::addColumn<QByteArray>("meta");
        QTest::addColumn<QString>("teaser");
        QTest::newRow("queue with a notice")
            << QByteArray("{'actionQueue': {'degradedNotice': 'Email is slow', 'items': [{'id': 'a', 'source': 'A'},"
                          " {'id': 'b', 'source': 'B'}, {'id': 'c', 'source': 'C'}]}}")
            << "Email is slow  \u00B7  3 to review";
        QTest::newRow("queue without a notice")
            << QByteArray("{'actionQueue': {'items': [{'id': 'a', 'source': 'A'}, {'id': 'b', 'source': 'B'},"
                          " {'id': 'c', 'source': 'C'}]}}")
            << "3 to review";
        QTest::newRow("an empty queue's sentence") << QByteArray("{'actionQueue': {'items': [], 'synthesisOnEmpty': ' All sent '}}")
                                                   << "All sent";
        QTest::newRow("one decision of one") << QByteArray("{'decisions': [{'pendingActionId': 'p1', 'label': 'Send it'}], 'decisionsTotal': 1}")
                                             << "Send it";
        QTest::newRow("one decision of four")
            << QByteArray("{'decisions': [{'pendingActionId': 'p1', 'label': 'Send it'}], 'decisionsTotal': 4}")
            << "Send it  \u00B7  +3 more";
        QTest::newRow("suggestions") << QByteArray("{'suggestedActions': [{'title': 'Call Ana', 'route': '/a'}, {'title': 'B', 'route': '/b'}]}")
                                     << "Call Ana  \u00B7  +1 more";
        QTest::newRow("a card action") << QByteArray("{'actions': [{'verb': 'archive', 'title': 'Archive the old ones',"
                                                     " 'target': {'kind': 'write', 'op': 'archive'}}]}")
                                       << "Archive the old ones";
        QTest::newRow("nothing") << QByteArray("{}") << "";
    }
    void nextTeaser()
    {
        QFETCH(QByteArray, meta);
        QFETCH(QString, teaser);
        const HomeWidget card = choiceCard(meta.constData());
        QCOMPARE(tileNextTeaser(card, TileNextPlan::of(card), false).value_or(QString()), teaser);
    }

    void pieces()
    {
        using P = TileNextPiece;
        const TileNextPlan both = TileNextPlan::of(choiceCard(
            "{'decisions': [{'pendingActionId': 'p1', 'label': 'Send'}], 'actionQueue': {'items': [{'id': 'a', 'source': 'A'}]},"
            " 'suggestedActions': [{'title': 'Call', 'route': '/a'}]}"));
        QCOMPARE(both.pieces(), QList<P>({ P::decisionLane, P::queue, P::suggestions }));
        QVERIFY(!both.suggestionsLead);

        const TileNextPlan actions = TileNextPlan::of(choiceCard(
            "{'actions': [{'verb': 'archive', 'target': {'kind': 'write', 'op': 'archive'}}],"
            " 'suggestedActions': [{'title': 'Call', 'route': '/a'}], 'actionRow': {'state': 'covered', 'covered': {'line': 'Rules handle it'}}}"));
        QVERIFY(actions.suggestionsLead);
        QCOMPARE(actions.pieces(), QList<P>({ P::covered, P::leadingCardActions, P::suggestions }));

        const TileNextPlan primary = TileNextPlan::of(choiceCard(
            "{'actions': [{'verb': 'archive', 'primary': true, 'target': {'kind': 'write', 'op': 'archive'}}]}"));
        QVERIFY(!primary.suggestionsLead);
        QVERIFY(!TileNextPlan::of(choiceCard("{}")).columnExists());
    }
};

QUENBY_TEST(WidgetTileChoicesTest)
QUENBY_TEST(TileLanesTest)

#include "widget_tile_choices_test.moc"
