#include "test_registry.h"

#include "../shared_utils/device_tz.h"
#include "home_records_fixtures.h"

#include "models/home/widget_signals.h"

#include <QTest>
#include <QTimeZone>

class WidgetSignalsTest : public QObject {
    Q_OBJECT
private slots:
    void signalParts_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QByteArray>("written"); // empty: no signal
        QTest::newRow("tone of 3 is out of range") << QByteArray("{'tone': {'score': 3, 'word': 'glowing'}}") << QByteArray();
        QTest::newRow("tone of -2 with a word")
            << QByteArray("{'tone': {'score': -2, 'word': ' hostile ', 'toward': '  ', 'forYou': 'bad'}}")
            << recBytes("{'tone':{'score':-2,'word':'hostile','forYou':'bad'}}");
        QTest::newRow("whole real tone score") << QByteArray("{'tone': {'score': 2.0, 'word': 'warm', 'toward': ' you '}}")
                                               << recBytes("{'tone':{'score':2,'word':'warm','toward':'you'}}");
        QTest::newRow("fractional tone score") << QByteArray("{'tone': {'score': 1.5, 'word': 'warm'}}") << QByteArray();
        QTest::newRow("blank tone word") << QByteArray("{'tone': {'score': 1, 'word': '  '}}") << QByteArray();
        QTest::newRow("capitalised forYou is dropped") << QByteArray("{'tone': {'score': 0, 'word': 'flat', 'forYou': 'Good'}}")
                                                       << recBytes("{'tone':{'score':0,'word':'flat'}}");
        QTest::newRow("relevance 10.4 rounds to 10") << QByteArray("{'relevance': {'score': 10.4, 'word': 'top'}}")
                                                     << recBytes("{'relevance':{'score':10,'word':'top'}}");
        QTest::newRow("relevance 10.5 rounds past 10") << QByteArray("{'relevance': {'score': 10.5, 'word': 'top'}}") << QByteArray();
        QTest::newRow("relevance -0.4 rounds to 0") << QByteArray("{'relevance': {'score': -0.4, 'word': 'low'}}")
                                                    << recBytes("{'relevance':{'score':0,'word':'low'}}");
        QTest::newRow("relevance score as text") << QByteArray("{'relevance': {'score': '5', 'word': 'mid'}}") << QByteArray();
        QTest::newRow("a bad tone leaves the relevance")
            << QByteArray("{'tone': {'score': 9, 'word': 'x'}, 'relevance': {'score': 4, 'word': 'some'}}")
            << recBytes("{'relevance':{'score':4,'word':'some'}}");
        QTest::newRow("not a map") << QByteArray("'loud'") << QByteArray();
    }
    void signalParts()
    {
        QFETCH(QByteArray, json);
        QFETCH(QByteArray, written);
        const std::optional<WidgetSignal> signal = WidgetSignal::tryParse(recValue(json));
        QCOMPARE(signal.has_value(), !written.isEmpty());
        if (signal)
            QCOMPARE(signal->toJson().toJson(), written);
    }

    void analysisLead_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("hasContent");
        QTest::addColumn<QString>("lead"); // empty: none
        QTest::newRow("one blank bullet") << QByteArray("{'bullets': ['  ']}") << true << "";
        QTest::newRow("blank headline, bullet trimmed")
            << QByteArray("{'headline': '  ', 'bullets': ['', '  Cash is short  '], 'source': 'x'}") << true << "Cash is short";
        QTest::newRow("headline first") << QByteArray("{'headline': ' Up 4% ', 'bullets': ['b']}") << true << "Up 4%";
        QTest::newRow("non-text bullets skipped") << QByteArray("{'bullets': [3, null]}") << false << "";
        QTest::newRow("wrong-typed headline") << QByteArray("{'headline': 7, 'bullets': 'x'}") << false << "";
    }
    void analysisLead()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, hasContent);
        QFETCH(QString, lead);
        const HomeWidgetAnalysis analysis = HomeWidgetAnalysis::fromJson(recJson(json));
        QCOMPARE(analysis.hasContent(), hasContent);
        QCOMPARE(analysis.lead().value_or(QString()), lead);
    }

    void playbarAndSuggestionDefaults()
    {
        const HomeWidgetPlaybar playbar = HomeWidgetPlaybar::fromJson(recJson("{'digestId': 'd1', 'durationMs': 9000}"));
        QCOMPARE(playbar.digestId, QStringLiteral("d1"));
        QCOMPARE(playbar.title, QStringLiteral("Audio summary"));
        QCOMPARE(playbar.audioReady, false);
        QCOMPARE(HomeWidgetPlaybar::fromJson(recJson("{'audioReady': 'yes', 'title': 4}")).audioReady, false);

        const SuggestedAction bare = SuggestedAction::fromJson(recJson("{'title': 'Chase', 'dismissId': '', 'shapeId': 's', 'tone': 'Critical'}"));
        QCOMPARE(bare.dismissId, std::nullopt); // cannot be put aside
        QCOMPARE(bare.actionLabel, QStringLiteral("Open"));
        QCOMPARE(bare.tone, PreviewTone::neutral);
        QCOMPARE(bare.toJson().toJson(), recBytes("{'title':'Chase','tone':'neutral','actionLabel':'Open','route':'','shapeId':'s'}"));

        const SuggestedAction full = SuggestedAction::fromJson(recJson(
            "{'shapeId': 'cash', 'dismissId': 'x1', 'icon': 'invoice', 'route': '/invoices', 'actionLabel': 'Chase',"
            " 'tone': 'critical', 'description': 'Two weeks late', 'title': 'Chase Acme'}"));
        QCOMPARE(full.toJson().toJson(),
            recBytes("{'title':'Chase Acme','description':'Two weeks late','tone':'critical','actionLabel':'Chase',"
                     "'route':'/invoices','icon':'invoice','dismissId':'x1','shapeId':'cash'}"));
        QCOMPARE(SuggestedAction::fromJson(recJson("{'title': 5, 'route': ['x']}")).title, QString());
    }

    void laneRowsKeepOnlyReadyGroups()
    {
        const QList<LaneRow> rows = LaneRow::parseList(recValue(
            "[{'kind': 'ready', 'groupKey': ''}, {'kind': 'waiting', 'groupKey': 'g1'}, 'x', {'kind': 'ready', 'groupKey': 'g2'},"
            " {'kind': 'ready', 'groupKey': 3}]"));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().ready()->groupKey, QStringLiteral("g2"));
        QVERIFY(LaneRow::parseList(recValue("{'kind': 'ready', 'groupKey': 'g'}")).isEmpty());
    }

    void competitorActivityTimes_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QDateTime>("createdAt");
        const QDateTime epoch = QDateTime::fromMSecsSinceEpoch(0, QTimeZone::utc());
        QTest::newRow("a word") << QByteArray("{'createdAt': 'yesterday'}") << epoch;
        QTest::newRow("absent") << QByteArray("{}") << epoch;
        QTest::newRow("a number") << QByteArray("{'createdAt': 1700000000}") << epoch;
        QTest::newRow("with a zone") << QByteArray("{'createdAt': '2026-02-01T10:30:00+02:00'}")
                                     << QDateTime(QDate(2026, 2, 1), QTime(8, 30), QTimeZone::utc());
    }
    void competitorActivityTimes()
    {
        QFETCH(QByteArray, json);
        QFETCH(QDateTime, createdAt);
        const CompetitorActivityItem item = CompetitorActivityItem::fromJson(recJson(json));
        QCOMPARE(item.createdAt.toUTC(), createdAt);
        QCOMPARE(item.createdAt.timeSpec(), Qt::LocalTime);
        QCOMPARE(item.title, QString());
    }

    void aTimeWithoutZoneIsLocalWallClock()
    {
        const DeviceTzScope zone("Asia/Kolkata");
        const CompetitorActivityItem item = CompetitorActivityItem::fromJson(recJson("{'createdAt': '2026-02-01T10:30:00.250'}"));
        QCOMPARE(item.createdAt.time(), QTime(10, 30, 0, 250));
        QCOMPARE(item.createdAt.toUTC(), QDateTime(QDate(2026, 2, 1), QTime(5, 0, 0, 250), QTimeZone::utc()));
    }
};

QUENBY_TEST(WidgetSignalsTest)

#include "widget_signals_test.moc"
