#include "test_registry.h"

#include "home_records_fixtures.h"

#include "models/home/preview_item.h"

#include <QTest>

class PreviewItemTest : public QObject {
    Q_OBJECT

    static HomeWidgetPreviewItem row(const QByteArray& fields)
    {
        const QByteArray text = "{'id': 'r1', 'title': 'Row'" + (fields.isEmpty() ? QByteArray() : ", " + fields) + "}";
        const std::optional<HomeWidgetPreviewItem> item = HomeWidgetPreviewItem::fromJson(recJson(text));
        if (!item)
            qFatal("fixture row did not read: %s", text.constData());
        return *item;
    }

private slots:
    void aRowNeedsTextIdAndTitle_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("reads");
        QTest::newRow("both") << QByteArray("{'id': 'a', 'title': 'T'}") << true;
        QTest::newRow("numeric id") << QByteArray("{'id': 4, 'title': 'T'}") << false;
        QTest::newRow("no title") << QByteArray("{'id': 'a', 'subtitle': 'S'}") << false;
        QTest::newRow("malformed decorations keep the row")
            << QByteArray("{'id': 'a', 'title': 'T', 'subtitle': 3, 'trailing': 'x', 'meta': [1], 'marker': 'red',"
                          " 'expansion': [], 'signal': {'tone': {'score': 7, 'word': 'x'}}, 'actions': 'a', 'waiting': {},"
                          " 'item': {'kind': 'task'}, 'isAllDay': 'yes', 'decisionCount': 'two', 'toneMix': 5}")
            << true;
    }
    void aRowNeedsTextIdAndTitle()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, reads);
        const std::optional<HomeWidgetPreviewItem> item = HomeWidgetPreviewItem::fromJson(recJson(json));
        QCOMPARE(item.has_value(), reads);
        if (item) // whatever did not read is simply absent
            QCOMPARE(item->toJson().toJson(), recBytes("{'id':'a','title':'T'}"));
    }

    void fieldsReadLeniently()
    {
        QCOMPARE(row("'similarCount': 1").similarCount, 1);
        QCOMPARE(row("'similarCount': 0.5").similarCount, 1);
        QCOMPARE(row("'similarCount': 3.7").similarCount, 3);
        QCOMPARE(row("").similarCount, 1);

        const HomeWidgetPreviewItem meeting = row("'kind': 'meeting'");
        QCOMPARE(meeting.calendarKind, CalendarRowKind::meeting);
        QCOMPARE(meeting.kind, QStringLiteral("meeting"));
        const HomeWidgetPreviewItem story = row("'kind': 'story'");
        QCOMPARE(story.calendarKind, std::nullopt);
        QCOMPARE(story.kind, QStringLiteral("story"));

        QCOMPARE(row("'location': '   '").location, std::nullopt);
        QCOMPARE(row("'goalLine': '  Grow repeat sales '").goalLine, QStringLiteral("Grow repeat sales"));
        QCOMPARE(row("'decisionCount': 2.9").decisionCount, 2);
        QCOMPARE(row("'item': {'kind': 'task', 'id': 't9'}").item, (ItemRef { "t9", "task" }));
        QCOMPARE(row("'trailing': {'kind': 'Time', 'tone': 'warning'}").trailing->kind, PreviewTrailingKind::badge);
    }

    void toneMixSkipsWhatDoesNotFit()
    {
        const QList<WidgetToneMixEntry> mix = WidgetToneMixEntry::parseList(recValue(
            "[{'tone': 'for', 'count': 3, 'label': 'praise'}, {'tone': 'positive', 'count': 2, 'label': 'x'},"
            " {'tone': 'against', 'count': 0, 'label': 'x'}, {'tone': 'against', 'count': -1, 'label': 'x'},"
            " {'tone': 'neutral', 'count': 2}, 'x', {'tone': 'against', 'count': 2.6, 'label': 'complaints'}]"));
        QCOMPARE(mix.size(), 2);
        QCOMPARE(mix.at(0).toJson().toJson(), recBytes("{'tone':'for','count':3,'label':'praise'}"));
        QCOMPARE(mix.at(1).toJson().toJson(), recBytes("{'tone':'against','count':2,'label':'complaints'}"));
        QVERIFY(WidgetToneMixEntry::parseList(recValue("{'tone': 'for'}")).isEmpty());
    }

    void expansionBlocks_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("a meter without a label is dropped") << QByteArray("{'blocks': [{'kind': 'meter', 'value': 0.4}]}")
                                                            << recBytes("{'blocks':[]}");
        QTest::newRow("blocks of every kind")
            << QByteArray("{'blocks': [{'kind': 'text', 'value': 'Paid late twice'},"
                          " {'kind': 'meter', 'label': 'Risk', 'value': 1, 'tone': 'critical'},"
                          " {'kind': 'rows', 'items': [{'title': 'Call', 'marker': {'tone': 'info'}}, 'x', {'subtitle': 'S'}]},"
                          " {'kind': 'chart'}, {'kind': 'text', 'value': 3}, {'kind': 'rows', 'items': {}}, 'x']}")
            << recBytes("{'blocks':[{'kind':'text','value':'Paid late twice'},{'kind':'meter','label':'Risk','value':1,'tone':'critical'},"
                        "{'kind':'rows','items':[{'marker':{'tone':'info'},'title':'Call'},{'title':'','subtitle':'S'}]}]}");
        QTest::newRow("blocks not a list") << QByteArray("{'blocks': {'kind': 'text', 'value': 'v'}}") << recBytes("{'blocks':[]}");
    }
    void expansionBlocks()
    {
        QFETCH(QByteArray, json);
        QFETCH(QByteArray, written);
        const HomeWidgetPreviewItem item = row("'expansion': " + json);
        QVERIFY(item.expansion);
        QCOMPARE(item.expansion->isEmpty(), written == recBytes("{'blocks':[]}"));
        QCOMPARE(item.expansion->toJson().toJson(), written);
    }

    void writesBackInItsOrder()
    {
        const HomeWidgetPreviewItem full = row(
            "'goalLine': ' Keep customers ', 'location': ' Room 2 ', 'isAllDay': false, 'kind': 'meeting',"
            " 'item': {'kind': 'event', 'id': 'e1'}, 'decisionCount': 0, 'toneMix': [], 'similarCount': 4,"
            " 'signal': {'relevance': {'score': 7, 'word': 'high'}}, 'meta': {'source': 'calendar'}, 'route': '/calendar/e1',"
            " 'accent': 'blue', 'icon': 'calendar', 'marker': {'tone': 'success'},"
            " 'trailing': {'kind': 'time', 'value': '09:30', 'tone': 'info'}, 'subtitle': 'Standup'");
        QCOMPARE(full.toJson().toJson(),
            recBytes("{'id':'r1','title':'Row','subtitle':'Standup','trailing':{'kind':'time','value':'09:30','tone':'info'},"
                     "'marker':{'tone':'success'},'icon':'calendar','accent':'blue','route':'/calendar/e1',"
                     "'meta':{'source':'calendar'},'signal':{'relevance':{'score':7,'word':'high'}},'goalLine':'Keep customers',"
                     "'item':{'kind':'event','id':'e1'},'kind':'meeting','isAllDay':false,'location':'Room 2'}"));

        HomeWidgetPreviewItem dated = row("");
        dated.calendarKind = CalendarRowKind::date;
        QCOMPARE(dated.toJson().toJson(), recBytes("{'id':'r1','title':'Row','kind':'date'}"));

        const HomeWidgetPreviewItem nullTrailing = row("'trailing': {'kind': 'count'}");
        QCOMPARE(nullTrailing.toJson().toJson(),
                 recBytes("{'id':'r1','title':'Row','trailing':{'kind':'count','value':null,'tone':'neutral'}}"));
    }
};

QUENBY_TEST(PreviewItemTest)

#include "preview_item_test.moc"
