#include "test_registry.h"

#include "home_records_fixtures.h"

#include "models/decision_ref.h"
#include "models/home/widget_preview.h"
#include "utils/json_writer.h"

#include <QTest>

Q_DECLARE_METATYPE(QList<WidgetTileSize>)

namespace {

HomeWidget previewCard(const QByteArray& metadata, const QString& title = QStringLiteral("Cards"))
{
    return HomeWidget { .id = "w", .title = title, .metadata = recJson(metadata) };
}

QByteArray metadataBytes(const std::optional<QJsonObject>& metadata)
{
    return metadata ? json::serialize(*metadata) : QByteArray("none");
}

} // namespace

class WidgetPreviewTest : public QObject {
    Q_OBJECT
private slots:
    void buildsMetadataFromThePayload_data()
    {
        QTest::addColumn<QByteArray>("payload"); // "none" for no payload
        QTest::addColumn<QByteArray>("metadata"); // "none" for no metadata
        QTest::newRow("no payload") << QByteArray("none") << QByteArray("none");
        QTest::newRow("only unknown keys") << QByteArray("{'title': 'x', 'items': []}") << QByteArray("none");
        QTest::newRow("wrong types are left out")
            << QByteArray("{'shapeId': 4, 'count': '3', 'previewItems': {}, 'supportsResync': 'yes', 'tagline': [],"
                          " 'need': {'rank': 1}, 'areaKey': 'money'}")
            << recBytes("{'areaKey':'money'}");
        QTest::newRow("legacy suggestions convert")
            << QByteArray("{'shapeId': 'S', 'suggestions': [{'label': 'L', 'target': {'route': 'R'}, 'id': 'I'},"
                          " {'label': 'M', 'why': 'because', 'target': {'route': '/m'}, 'pair': {'thing': 'invoice'}},"
                          " {'label': 'no target'}, {'label': 5, 'target': {'route': 'R'}}, {'label': 'N', 'target': {'route': 1}}, 'x']}")
            << recBytes("{'shapeId':'S','suggestedActions':[{'actionLabel':'L','dismissId':'I','route':'R','shapeId':'S','title':'L'},"
                        "{'actionLabel':'M','description':'because','icon':'invoice','route':'/m','title':'M'}]}");
        QTest::newRow("without a shape id there is nothing to dismiss")
            << QByteArray("{'suggestions': [{'label': 'L', 'target': {'route': 'R'}, 'id': 'I'}]}")
            << recBytes("{'suggestedActions':[{'actionLabel':'L','route':'R','title':'L'}]}");
        QTest::newRow("nothing converts: an empty list") << QByteArray("{'suggestions': ['x']}") << recBytes("{'suggestedActions':[]}");
        QTest::newRow("a list of suggested actions wins")
            << QByteArray("{'suggestedActions': [{'title': 'A'}], 'suggestions': [{'label': 'L', 'target': {'route': 'R'}}]}")
            << recBytes("{'suggestedActions':[{'title':'A'}]}");
        QTest::newRow("suggested actions as a map give way to the legacy list")
            << QByteArray("{'suggestedActions': {'title': 'A'}, 'suggestions': [{'label': 'L', 'target': {'route': 'R'}}]}")
            << recBytes("{'suggestedActions':[{'actionLabel':'L','route':'R','title':'L'}]}");
        QTest::newRow("carried keys are kept")
            << QByteArray("{'weeklyDeltaPct': -2.5, 'postActivityPlatforms': ['x'], 'supportsResync': false, 'widgetInstance': {}}")
            << recBytes("{'postActivityPlatforms':['x'],'supportsResync':false,'weeklyDeltaPct':-2.5,'widgetInstance':{}}");
    }
    void buildsMetadataFromThePayload()
    {
        QFETCH(QByteArray, payload);
        QFETCH(QByteArray, metadata);
        const std::optional<QJsonObject> given = payload == "none" ? std::nullopt : std::optional(recJson(payload));
        QCOMPARE(metadataBytes(buildWidgetMetadata(given)), metadata);
    }

    void wrongTypesGiveEmptyGetters()
    {
        // Every key holds a value of another type than its getter asks for.
        const HomeWidget widget = previewCard(
            "{'previewItems': {}, 'previewRemainder': '3', 'previewRemainderRoute': 4, 'count': '2', 'previewVisual': [],"
            " 'analysis': 'x', 'suggestedActions': {}, 'suggestedActionsFor': 1, 'suggestedActionsForCount': '2',"
            " 'decisions': {}, 'decisionsTotal': 'many', 'decisionsRoute': [], 'actionQueue': [], 'actions': {},"
            " 'stageBreakdown': {}, 'tagline': 'x', 'emptyLines': 'x', 'emptyState': 'x', 'supportedSizes': 'large',"
            " 'actionRow': [], 'zoneNote': 3, 'trackingHealth': {}, 'pendingMemoryCaptures': 1, 'playbar': [],"
            " 'lane': {}, 'laneMore': '4', 'need': {'rank': '1'}, 'actLabel': false}");
        QVERIFY(HomeWidgetPreview::previewItems(widget).isEmpty());
        QCOMPARE(HomeWidgetPreview::previewRemainder(widget), 0);
        QCOMPARE(HomeWidgetPreview::previewRemainderRoute(widget), std::nullopt);
        QCOMPARE(HomeWidgetPreview::previewCount(widget), std::nullopt);
        QVERIFY(!HomeWidgetPreview::previewVisual(widget));
        QVERIFY(!HomeWidgetPreview::analysis(widget));
        QVERIFY(HomeWidgetPreview::suggestedActions(widget).isEmpty());
        QVERIFY(!HomeWidgetPreview::leadSuggestion(widget));
        QCOMPARE(HomeWidgetPreview::suggestedActionsFor(widget), std::nullopt);
        QCOMPARE(HomeWidgetPreview::suggestedActionsForCount(widget), std::nullopt);
        QVERIFY(HomeWidgetPreview::decisions(widget).isEmpty());
        QCOMPARE(HomeWidgetPreview::decisionsTotal(widget), 0);
        QCOMPARE(HomeWidgetPreview::decisionsRoute(widget), std::nullopt);
        QVERIFY(!HomeWidgetPreview::actionQueue(widget));
        QVERIFY(HomeWidgetPreview::actions(widget).isEmpty());
        QVERIFY(HomeWidgetPreview::stageBreakdown(widget).isEmpty());
        QVERIFY(!HomeWidgetPreview::tagline(widget));
        QCOMPARE(HomeWidgetPreview::emptyLine(widget, QDateTime::currentDateTimeUtc()), std::nullopt);
        QCOMPARE(HomeWidgetPreview::emptyReason(widget), std::nullopt);
        QCOMPARE(HomeWidgetPreview::supportedSizes(widget), QList<WidgetTileSize> { WidgetTileSize::small });
        QVERIFY(!HomeWidgetPreview::coveredRow(widget));
        QVERIFY(!HomeWidgetPreview::unhandledRow(widget));
        QCOMPARE(HomeWidgetPreview::zoneNote(widget), std::nullopt);
        QVERIFY(HomeWidgetPreview::trackingHealth(widget).isEmpty());
        QVERIFY(HomeWidgetPreview::pendingMemoryCaptures(widget).isEmpty());
        QVERIFY(!HomeWidgetPreview::playbar(widget));
        QVERIFY(HomeWidgetPreview::lane(widget).isEmpty());
        QCOMPARE(HomeWidgetPreview::laneMore(widget), 0);
        QCOMPARE(HomeWidgetPreview::laneWireLength(widget), 0);
        QVERIFY(!HomeWidgetPreview::need(widget));
        QCOMPARE(HomeWidgetPreview::actLabel(widget), std::nullopt);
        QVERIFY(!HomeWidgetPreview::hasRenderableContent(widget));
    }

    void aMalformedQueueNeverFailsTheCard()
    {
        // A queue field of the wrong type gives no queue; a non-text message mode reads as absent.
        const HomeWidget broken = previewCard("{'actionQueue': {'items': [{'id': 'a', 'source': 'Ana'}], 'synthesisOnEmpty': 4}}");
        QVERIFY(!HomeWidgetPreview::actionQueue(broken));
        QVERIFY(!HomeWidgetPreview::hasRenderableContent(broken));

        const HomeWidget mode = previewCard(
            "{'actionQueue': {'items': [{'id': 'a', 'source': 'Ana', 'payload': {'messageMode': 3}},"
            " {'id': 'b', 'source': 'Bo', 'payload': {'messageMode': 'dm'}}]}}");
        const std::optional<ActionQueue> queue = HomeWidgetPreview::actionQueue(mode);
        QVERIFY(queue);
        QCOMPARE(queue->items.size(), 2);
        QCOMPARE(queue->items.at(0).messageMode(), std::nullopt);
        QCOMPARE(queue->items.at(1).messageMode(), QStringLiteral("dm"));
        QVERIFY(HomeWidgetPreview::hasRenderableContent(mode));
    }

    void supportedSizes_data()
    {
        QTest::addColumn<QByteArray>("sizes");
        QTest::addColumn<QList<WidgetTileSize>>("expected");
        QTest::newRow("large, not a size, large") << QByteArray("['large', 'huge', 'large']")
                                                  << QList<WidgetTileSize> { WidgetTileSize::large, WidgetTileSize::small };
        QTest::newRow("medium alone") << QByteArray("['medium']") << QList<WidgetTileSize> { WidgetTileSize::medium };
        QTest::newRow("empty list") << QByteArray("[]") << QList<WidgetTileSize> { WidgetTileSize::small };
        QTest::newRow("only numbers") << QByteArray("[1, 2]") << QList<WidgetTileSize> {};
    }
    void supportedSizes()
    {
        QFETCH(QByteArray, sizes);
        QFETCH(QList<WidgetTileSize>, expected);
        QCOMPARE(HomeWidgetPreview::supportedSizes(previewCard("{'supportedSizes': " + sizes + "}")), expected);
    }

    void countsAndTotals_data()
    {
        QTest::addColumn<QByteArray>("metadata");
        QTest::addColumn<int>("previewCount"); // -1: none
        QTest::addColumn<int>("decisionsTotal");
        QTest::addColumn<int>("laneMore");
        QTest::addColumn<int>("laneWireLength");
        QTest::newRow("not live overrides the count") << QByteArray("{'emptyState': {'reason': 'not_live'}, 'count': 9}") << 0 << 0 << 0 << 0;
        QTest::newRow("unknown reason keeps the count") << QByteArray("{'emptyState': {'reason': 'asleep'}, 'count': 9.7}") << 9 << 0 << 0 << 0;
        QTest::newRow("total as text, no decisions") << QByteArray("{'decisionsTotal': 'five'}") << -1 << 0 << 0 << 0;
        QTest::newRow("total from valid decisions")
            << QByteArray("{'decisions': [{'pendingActionId': 'p1', 'label': 'A'}, {'pendingActionId': 'p2', 'label': ' '}, 'x']}")
            << -1 << 1 << 0 << 0;
        QTest::newRow("server total wins") << QByteArray("{'decisionsTotal': 20.9, 'decisions': []}") << -1 << 20 << 0 << 0;
        QTest::newRow("lane more truncated")
            << QByteArray("{'laneMore': 2.9, 'lane': [{'kind': 'ready', 'groupKey': 'g'}, 'x', {}]}") << -1 << 0 << 2 << 3;
        QTest::newRow("negative lane more") << QByteArray("{'laneMore': -3}") << -1 << 0 << 0 << 0;
        QTest::newRow("zero lane more") << QByteArray("{'laneMore': 0}") << -1 << 0 << 0 << 0;
    }
    void countsAndTotals()
    {
        QFETCH(QByteArray, metadata);
        QFETCH(int, previewCount);
        QFETCH(int, decisionsTotal);
        QFETCH(int, laneMore);
        QFETCH(int, laneWireLength);
        const HomeWidget widget = previewCard(metadata);
        QCOMPARE(HomeWidgetPreview::previewCount(widget).value_or(-1), previewCount);
        QCOMPARE(HomeWidgetPreview::decisionsTotal(widget), decisionsTotal);
        QCOMPARE(HomeWidgetPreview::laneMore(widget), laneMore);
        QCOMPARE(HomeWidgetPreview::laneWireLength(widget), laneWireLength);
    }

    void emptyLinePicksOneLinePerDay_data()
    {
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("line"); // empty: none
        QTest::newRow("3 January, five letters, first line blank")
            << QByteArray("['  ', 'first', ' second ']") << "Sales" << QDate(2026, 1, 3) << "second";
        QTest::newRow("the next day moves on") << QByteArray("['  ', 'first', ' second ']") << "Sales" << QDate(2026, 1, 4) << "first";
        QTest::newRow("1 January, empty title") << QByteArray("['a', 'b', 'c']") << "" << QDate(2026, 1, 1) << "a";
        QTest::newRow("non-text lines skipped") << QByteArray("[3, 'only']") << "Sales" << QDate(2026, 6, 1) << "only";
        QTest::newRow("nothing but blanks") << QByteArray("[' ', '']") << "Sales" << QDate(2026, 1, 3) << "";
    }
    void emptyLinePicksOneLinePerDay()
    {
        QFETCH(QByteArray, lines);
        QFETCH(QString, title);
        QFETCH(QDate, day);
        QFETCH(QString, line);
        const QDateTime now(day, QTime(10, 0)); // local time
        QCOMPARE(HomeWidgetPreview::emptyLine(previewCard("{'emptyLines': " + lines + "}", title), now).value_or(QString()), line);
    }

    void leadSuggestion_data()
    {
        QTest::addColumn<QStringList>("tones");
        QTest::addColumn<int>("lead");
        QTest::newRow("critical leads") << QStringList { "neutral", "warning", "critical" } << 2;
        QTest::newRow("then warning") << QStringList { "neutral", "warning" } << 1;
        QTest::newRow("else the first") << QStringList { "success" } << 0;
        QTest::newRow("first of two criticals") << QStringList { "critical", "critical" } << 0;
    }
    void leadSuggestion()
    {
        QFETCH(QStringList, tones);
        QFETCH(int, lead);
        QJsonArray actions;
        for (int i = 0; i < tones.size(); ++i)
            actions.append(QJsonObject { { "title", QString::number(i) }, { "tone", tones.at(i) } });
        const HomeWidget widget { .id = "w", .metadata = QJsonObject { { "suggestedActions", actions } } };
        QCOMPARE(HomeWidgetPreview::leadSuggestion(widget)->title, QString::number(lead));
    }

    void renderableContent_data()
    {
        QTest::addColumn<QByteArray>("metadata");
        QTest::addColumn<bool>("renderable");
        QTest::newRow("only an explained empty state") << QByteArray("{'emptyState': {'reason': 'connecting'}}") << true;
        QTest::newRow("only a sparkline") << QByteArray("{'previewVisual': {'kind': 'sparkline', 'series': [1, 2]}}") << false;
        QTest::newRow("a stat grid") << QByteArray("{'previewVisual': {'kind': 'statGrid', 'stats': [{'label': 'a'}]}}") << true;
        QTest::newRow("a degraded queue") << QByteArray("{'actionQueue': {'degradedNotice': 'Inbox offline'}}") << true;
        QTest::newRow("an empty queue") << QByteArray("{'actionQueue': {'items': []}}") << false;
        QTest::newRow("a blank analysis") << QByteArray("{'analysis': {'headline': ' '}}") << false;
        QTest::newRow("a suggestion") << QByteArray("{'suggestedActions': [{}]}") << true;
        QTest::newRow("a decision") << QByteArray("{'decisions': [{'pendingActionId': 'p', 'label': 'Pay'}]}") << true;
        QTest::newRow("an unreadable row") << QByteArray("{'previewItems': [{'title': 'no id'}]}") << false;
    }
    void renderableContent()
    {
        QFETCH(QByteArray, metadata);
        QFETCH(bool, renderable);
        QCOMPARE(HomeWidgetPreview::hasRenderableContent(previewCard(metadata)), renderable);
    }

    void actionRows()
    {
        const auto covered = HomeWidgetPreview::coveredRow(previewCard(
            "{'actionRow': {'state': 'covered', 'covered': {'line': ' Handled ', 'decisions': [{'label': 'Rule', 'route': '/r'}, {'label': 1}],"
            " 'flows': [{'label': 'Flow', 'route': '/f'}], 'items': [{'label': 'Inv 4', 'route': '/i/4'}]}}}"));
        QVERIFY(covered);
        QCOMPARE(covered->covers, (QList<WidgetLink> { { "Rule", "/r" }, { "Flow", "/f" } }));
        QCOMPARE(covered->items, (QList<WidgetLink> { { "Inv 4", "/i/4" } }));
        QCOMPARE(covered->line, QStringLiteral(" Handled "));
        QVERIFY(!HomeWidgetPreview::unhandledRow(previewCard("{'actionRow': {'state': 'covered', 'covered': {'line': 'x'}}}")));

        QVERIFY(!HomeWidgetPreview::coveredRow(previewCard("{'actionRow': {'state': 'covered', 'covered': {'line': 3}}}")));
        QVERIFY(HomeWidgetPreview::coveredRow(previewCard("{'actionRow': {'state': 'covered', 'covered': {'line': ''}}}"))->covers.isEmpty());

        const auto unhandled = HomeWidgetPreview::unhandledRow(previewCard(
            "{'actionRow': {'state': 'unhandled', 'unhandled': {'line': 'Nobody answers these', 'items': 'x',"
            " 'setup': {'label': 'Set up replies', 'route': '/setup'}}}}"));
        QVERIFY(unhandled);
        QCOMPARE(unhandled->setupRoute, QStringLiteral("/setup"));
        QVERIFY(unhandled->items.isEmpty());
        QVERIFY(!HomeWidgetPreview::unhandledRow(previewCard(
            "{'actionRow': {'state': 'unhandled', 'unhandled': {'line': 'x', 'setup': {'label': 'Set up'}}}}")));
    }

    void smallTexts()
    {
        const HomeWidget widget = previewCard(
            "{'tagline': {'gerund': ' Watching ', 'line': ' your cash '}, 'zoneNote': ' Times in IST ', 'actLabel': ' Chase ',"
            " 'suggestedActionsFor': '  ', 'suggestedActionsForCount': 3.6, 'decisionsRoute': ' /decisions ',"
            " 'previewRemainderRoute': ' /all ', 'need': {'rank': 2.7, 'asks': 'true'}, 'playbar': {'digestId': 'd'},"
            " 'stageBreakdown': [{'label': 'Won', 'count': 2}, {'label': '', 'count': 3}, {'label': 'Lost', 'count': 0}]}");
        QCOMPARE(HomeWidgetPreview::tagline(widget)->gerund, QStringLiteral("Watching"));
        QCOMPARE(HomeWidgetPreview::tagline(widget)->line, QStringLiteral("your cash"));
        QCOMPARE(HomeWidgetPreview::zoneNote(widget), QStringLiteral(" Times in IST "));
        QCOMPARE(HomeWidgetPreview::actLabel(widget), QStringLiteral("Chase"));
        QCOMPARE(HomeWidgetPreview::suggestedActionsFor(widget), std::nullopt);
        QCOMPARE(HomeWidgetPreview::suggestedActionsForCount(widget), 3);
        QCOMPARE(HomeWidgetPreview::decisionsRoute(widget), QStringLiteral("/decisions"));
        QCOMPARE(HomeWidgetPreview::previewRemainderRoute(widget), QStringLiteral(" /all "));
        QCOMPARE(HomeWidgetPreview::need(widget)->rank, 2);
        QCOMPARE(HomeWidgetPreview::need(widget)->asks, false);
        QCOMPARE(HomeWidgetPreview::playbar(widget)->title, QStringLiteral("Audio summary"));
        QCOMPARE(HomeWidgetPreview::stageBreakdown(widget).size(), 1);
        QVERIFY(!HomeWidgetPreview::tagline(previewCard("{'tagline': {'gerund': 'Watching', 'line': ' '}}")));
    }
};

QUENBY_TEST(WidgetPreviewTest)

#include "widget_preview_test.moc"
