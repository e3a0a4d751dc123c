#include "test_registry.h"

#include "home_records_fixtures.h"

#include "models/home/widget_visual.h"

#include <QTest>

class WidgetVisualTest : public QObject {
    Q_OBJECT

    static HomeWidgetPreviewVisual visual(const QByteArray& json) { return HomeWidgetPreviewVisual::fromJson(recJson(json)); }

private slots:
    void readsAndWritesTheVisual_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("unknown kind reads as sparkline") << QByteArray("{'kind': 'radar'}") << recBytes("{'kind':'sparkline','tone':'neutral'}");
        QTest::newRow("no kind") << QByteArray("{'tone': 'success'}") << recBytes("{'kind':'sparkline','tone':'success'}");
        QTest::newRow("capitalised orientation")
            << QByteArray("{'kind': 'bars', 'orientation': 'Horizontal'}") << recBytes("{'kind':'bars','tone':'neutral'}");
        QTest::newRow("horizontal bars with labels")
            << QByteArray("{'kind': 'bars', 'orientation': 'horizontal', 'series': [1, 2.5, 'x'], 'labels': ['a', 2, 'b'],"
                          " 'valueLabels': [1, '2', true], 'xAxisLabels': [], 'unit': '%', 'summary': 'Mostly A'}")
            << recBytes("{'kind':'bars','series':[1,2.5],'xAxisLabels':[],'labels':['a','b'],'valueLabels':['1','2','true'],"
                        "'tone':'neutral','unit':'%','orientation':'horizontal','summary':'Mostly A'}");
        QTest::newRow("multi-series and stats")
            << QByteArray("{'kind': 'multiLine', 'multiSeries': [{'label': 'In', 'points': [1, 2], 'tone': 'info'}, 'x',"
                          " {'label': 'Out', 'points': [3]}], 'stats': [{'label': 'MRR', 'value': 1200, 'delta': '+4%'},"
                          " {'value': null, 'tone': 'critical'}], 'embedUrl': 5}")
            << recBytes("{'kind':'multiLine','multiSeries':[{'label':'In','points':[1,2],'tone':'info'},{'label':'Out','points':[3]}],"
                        "'tone':'neutral','stats':[{'label':'MRR','value':'1200','delta':'+4%','tone':'neutral'},"
                        "{'label':'','value':'','tone':'critical'}]}");
        QTest::newRow("stream with overlays")
            << QByteArray("{'kind': 'stream', 'embedUrl': 'https://v.example/live', 'posterUrl': 'p.png', 'caption': 'Live',"
                          " 'overlayMetrics': [{'label': 'Viewers', 'value': 0.5, 'delta': 'x'}]}")
            << recBytes("{'kind':'stream','tone':'neutral','embedUrl':'https://v.example/live','posterUrl':'p.png','caption':'Live',"
                        "'overlayMetrics':[{'label':'Viewers','value':'0.5','tone':'neutral'}]}");
    }
    void readsAndWritesTheVisual()
    {
        QFETCH(QByteArray, json);
        QFETCH(QByteArray, written);
        QCOMPARE(visual(json).toJson().toJson(), written);
    }

    void renderableContentByKind_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("renderable");
        QTest::newRow("sparkline with series") << QByteArray("{'kind': 'sparkline', 'series': [1]}") << true;
        QTest::newRow("sparkline without") << QByteArray("{'kind': 'sparkline', 'multiSeries': [{'label': 'a', 'points': [1]}]}") << false;
        QTest::newRow("bars with one multi-series") << QByteArray("{'kind': 'bars', 'series': [], 'multiSeries': [{'label': 'a', 'points': [1]}]}") << true;
        QTest::newRow("donut with only multi-series") << QByteArray("{'kind': 'donut', 'multiSeries': [{'label': 'a', 'points': [1]}]}") << false;
        QTest::newRow("stream with an empty address") << QByteArray("{'kind': 'stream', 'embedUrl': '', 'posterUrl': 'p.png'}") << false;
        QTest::newRow("stream with an address") << QByteArray("{'kind': 'stream', 'embedUrl': 'https://v.example'}") << true;
        QTest::newRow("stat grid") << QByteArray("{'kind': 'statGrid', 'stats': [{'label': 'a'}]}") << true;
        QTest::newRow("strip without rows") << QByteArray("{'kind': 'statusStrip', 'strip': {'rows': []}}") << false;
        QTest::newRow("strip with a row") << QByteArray("{'kind': 'statusStrip', 'strip': {'rows': [{'id': 1}]}}") << true;
        QTest::newRow("multi-line") << QByteArray("{'kind': 'multiLine', 'multiSeries': [{'label': 'a', 'points': []}]}") << true;
    }
    void renderableContentByKind()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, renderable);
        QCOMPARE(visual(json).hasRenderableContent(), renderable);
    }

    void statusStripRowsAndDays()
    {
        const HomeWidgetStatusDay day = HomeWidgetStatusDay::fromJson(recJson("{'downMinutes': 12.9}"));
        QCOMPARE(day.s, QStringLiteral("none"));
        QCOMPARE(day.downMinutes, 12);
        QCOMPARE(day.toJson().toJson(), recBytes("{'s':'none','downMinutes':12}"));

        const HomeWidgetStatusStripRow bare = HomeWidgetStatusStripRow::fromJson(recJson("{'label': 'API'}"));
        QCOMPARE(bare.state, QStringLiteral("unknown"));
        QCOMPARE(bare.toJson().toJson(),
                 recBytes("{'id':'','label':'API','kind':'','state':'unknown','stateLabel':'','uptimePct':null,'historyDays':0,'days':[]}"));

        const HomeWidgetStatusStrip strip = HomeWidgetStatusStrip::fromJson(recJson(
            "{'startDate': '2026-01-01', 'endDate': 5, 'moreCount': 0, 'rows': [{'id': 42, 'label': 'Site', 'kind': 'http',"
            " 'state': 'down', 'stateLabel': 'Down', 'uptimePct': 99.5, 'historyDays': 30.7,"
            " 'days': [{'s': 'up'}, {'s': 'slow', 'downMinutes': 4, 'note': 'deploy'}, 'x'], 'project': {'id': 7}}, 'x']}"));
        QCOMPARE(strip.toJson().toJson(),
            recBytes("{'startDate':'2026-01-01','endDate':'','rows':[{'id':'42','label':'Site','kind':'http','state':'down',"
                     "'stateLabel':'Down','uptimePct':99.5,'historyDays':30,'days':[{'s':'up'},{'s':'slow','downMinutes':4,"
                     "'note':'deploy'}],'project':{'id':'7','label':null}}]}"));
        QCOMPARE(HomeWidgetStatusStrip::fromJson(recJson("{'moreCount': 3.2}")).toJson().toJson(),
                 recBytes("{'startDate':'','endDate':'','rows':[],'moreCount':3}"));
    }

    void stageEntries()
    {
        const HomeWidgetStageBreakdownEntry entry = HomeWidgetStageBreakdownEntry::fromJson(recJson("{'count': 2.8, 'label': 'Won'}"));
        QCOMPARE(entry.toJson().toJson(), recBytes("{'stage':'','label':'Won','count':2}"));
        QCOMPARE(HomeWidgetStageBreakdownEntry::fromJson(recJson("{'count': '4', 'stage': 9}")).count, 0);
    }
};

QUENBY_TEST(WidgetVisualTest)

#include "widget_visual_test.moc"
