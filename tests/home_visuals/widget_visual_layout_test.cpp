#include "test_registry.h"

#include "utils/widget_visual_layout.h"

#include <QTest>

namespace {

HomeWidgetMultiSeries series(const QString& label, QList<double> points, std::optional<PreviewTone> tone = std::nullopt)
{
    return { label, std::move(points), tone };
}

HomeWidgetStat stat(const QString& label, const QString& value, PreviewTone tone = PreviewTone::neutral)
{
    HomeWidgetStat s;
    s.label = label;
    s.value = value;
    s.tone = tone;
    return s;
}

QList<HomeWidgetStat> stats(int count, const QString& value)
{
    QList<HomeWidgetStat> list;
    for (int i = 0; i < count; ++i)
        list.append(stat(QStringLiteral("S%1").arg(i), value));
    return list;
}

} // namespace

class WidgetVisualLayoutTest : public QObject {
    Q_OBJECT
private slots:
    void numbersAndFigures()
    {
        QCOMPARE(visualNumberText(12), QStringLiteral("12"));
        QCOMPARE(visualNumberText(2.54), QStringLiteral("2.5"));
        QCOMPARE(visualNumberText(-3), QStringLiteral("-3"));
        QCOMPARE(splitVisualFigure(QStringLiteral("  12 visits ")), std::make_pair(QStringLiteral("12"), QStringLiteral("visits")));
        QCOMPARE(splitVisualFigure(QStringLiteral("$4.2k in pipeline")), std::make_pair(QStringLiteral("$4.2k"), QStringLiteral("in pipeline")));
        QCOMPARE(splitVisualFigure(QStringLiteral("Quiet week")), std::make_pair(QString(), QStringLiteral("Quiet week")));
        QCOMPARE(splitVisualFigure(QStringLiteral("12")), std::make_pair(QString(), QStringLiteral("12")));
    }

    void editorialChoice_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<int>("statCount");
        QTest::addColumn<bool>("editorial");
        QTest::addColumn<bool>("handles");
        QTest::newRow("bars with summary") << int(WidgetVisualKind::bars) << "12 visits" << 0 << false << true;
        QTest::newRow("bars blank summary") << int(WidgetVisualKind::bars) << "   " << 0 << true << false;
        QTest::newRow("stat grid editorial") << int(WidgetVisualKind::statGrid) << "" << 2 << true << true;
        QTest::newRow("stat grid plain") << int(WidgetVisualKind::statGrid) << "" << 2 << false << false;
        QTest::newRow("stat grid no stats") << int(WidgetVisualKind::statGrid) << "" << 0 << true << false;
        QTest::newRow("sparkline") << int(WidgetVisualKind::sparkline) << "12 visits" << 2 << true << false;
    }
    void editorialChoice()
    {
        QFETCH(int, kind);
        QFETCH(QString, summary);
        QFETCH(int, statCount);
        QFETCH(bool, editorial);
        QFETCH(bool, handles);
        HomeWidgetPreviewVisual visual;
        visual.kind = WidgetVisualKind(kind);
        if (!summary.isEmpty())
            visual.summary = summary;
        visual.stats = stats(statCount, QStringLiteral("1"));
        QCOMPARE(editorialVisualHandles(visual, editorial), handles);
    }

    // Stage mode needs one point per label in every series; the alert line names warning and critical series.
    void stagesAndAlerts()
    {
        HomeWidgetPreviewVisual visual;
        visual.kind = WidgetVisualKind::bars;
        visual.labels = QStringList { "Lead", "Call", "Won" };
        visual.multiSeries = { series("Open", { 1, 2, 3 }), series("Overdue", { 2, 1 }, PreviewTone::warning) };
        QVERIFY(!visualStageMode(visual));
        visual.multiSeries[1].points.append(0);
        QVERIFY(visualStageMode(visual));
        QCOMPARE(visualStageTotals(visual), (QList<double> { 3, 3, 3 }));
        visual.multiSeries.append(series("Blocked", { 0.5, 0, 0 }, PreviewTone::critical));
        visual.multiSeries.append(series("Lost", { 0, 0, 0 }, PreviewTone::critical));
        QCOMPARE(visualAlertLine(visual), QStringLiteral("3 overdue, 0.5 blocked"));
        visual.valueLabels = QStringList { QStringLiteral("$1.2k \u00B7 3 deals \u00B7 hot") };
        QCOMPARE(visualStageValue(visual, 0, 3), std::make_pair(QStringLiteral("$1.2k"), QStringLiteral("3 deals \u00B7 hot")));
        QCOMPARE(visualStageValue(visual, 1, 3.5), std::make_pair(QStringLiteral("3.5"), QString()));
        visual.labels = QStringList {};
        QVERIFY(!visualStageMode(visual));
    }

    void proportionFactors()
    {
        QCOMPARE(proportionFlex({ 0.004, 2 }), (QList<ProportionPart> { { 0, 1 }, { 1, 200 } }));
        QCOMPARE(proportionFlex({ 0, -1, 3 }), (QList<ProportionPart> { { 2, 300 } }));
        QCOMPARE(proportionFlex({ 1e12 }), (QList<ProportionPart> { { 0, 1073741824 } }));
    }

    void stageBars_data()
    {
        QTest::addColumn<QList<double>>("points");
        QTest::addColumn<double>("largest");
        QTest::addColumn<double>("available");
        QTest::addColumn<bool>("track");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("gap");
        QTest::addColumn<QList<qreal>>("segments");
        QTest::newRow("5 and 5 of 20 in 300") << QList<double> { 5, 5 } << 20.0 << 300.0 << false << 150.0 << 2.0 << QList<qreal> { 74, 74 };
        QTest::newRow("one series, narrow") << QList<double> { 1 } << 100.0 << 50.0 << false << 6.0 << 2.0 << QList<qreal> { 6 };
        QTest::newRow("narrower than 6") << QList<double> { 1 } << 100.0 << 4.0 << false << 4.0 << 0.0 << QList<qreal> { 4 };
        QTest::newRow("two series, floor, no gap") << QList<double> { 1, 1 } << 1000.0 << 100.0 << false << 8.0 << 0.0 << QList<qreal> { 4, 4 };
        QTest::newRow("skips zero series") << QList<double> { 0, 10, 0 } << 10.0 << 200.0 << false << 200.0 << 2.0 << QList<qreal> { 200 };
        QTest::newRow("all zero") << QList<double> { 0, 0 } << 0.0 << 300.0 << true << 300.0 << 0.0 << QList<qreal> {};
        QTest::newRow("zero stage, others positive") << QList<double> { 0 } << 20.0 << 300.0 << true << 300.0 << 0.0 << QList<qreal> {};
    }
    void stageBars()
    {
        QFETCH(QList<double>, points);
        QFETCH(double, largest);
        QFETCH(double, available);
        QFETCH(bool, track);
        QFETCH(double, width);
        QFETCH(double, gap);
        QFETCH(QList<qreal>, segments);
        const StageBarLayout layout = stageBarLayout(points, largest, available);
        QVERIFY(!layout.empty);
        QCOMPARE(layout.track, track);
        QCOMPARE(layout.width, width);
        QCOMPARE(layout.gap, gap);
        QCOMPARE(layout.segments, segments);
    }

    void unboundedStageBarDrawsNothing()
    {
        QVERIFY(stageBarLayout({ 1 }, 1, std::nullopt).empty);
        QVERIFY(stageBarLayout({ 1 }, 1, qInf()).empty);
    }

    // Tones: critical terra, warning ochre, success base, others half base; a repeated tone at 0.6 once.
    void fills()
    {
        const StageFillPalette palette { QColor(200, 0, 0), QColor(0, 200, 0), QColor(0, 0, 200) };
        const QList<QColor> colors = stageFills({ PreviewTone::warning, PreviewTone::warning, std::nullopt, PreviewTone::warning,
                                                  PreviewTone::success, PreviewTone::critical },
                                                palette);
        QCOMPARE(colors.size(), 6);
        QCOMPARE(colors[0], palette.ochre);
        QCOMPARE(colors[1].rgb(), palette.ochre.rgb());
        QCOMPARE(colors[1].alphaF(), 0.6f);
        QCOMPARE(colors[2].rgb(), palette.base.rgb());
        QVERIFY(qAbs(colors[2].alphaF() - 0.5) < 0.01);
        QVERIFY(qAbs(colors[3].alphaF() - 0.6) < 0.01); // no compounding
        QCOMPARE(colors[4], palette.base);
        QCOMPARE(colors[5], palette.terra);
    }

    void editorialLead()
    {
        const QList<HomeWidgetStat> list { stat("Visits", "\u2014"), stat("Open deals \u00B7 this week", "12", PreviewTone::warning),
                                           stat("Calls", "3"), stat("Blank", "  "), stat("Won", "4", PreviewTone::success),
                                           stat("Lost", "1"), stat("Extra", "9") };
        EditorialLead lead = editorialLeadOf(list, QStringLiteral(" Busy. "));
        QCOMPARE(lead.lead, 1);
        QCOMPARE(lead.caption, QStringLiteral("open deals"));
        QCOMPARE(lead.bodyLine, QStringLiteral("this week. Busy."));
        QCOMPARE(lead.grid, (QList<int> { 2, 4, 5, 6 }));
        // A critical statistic leads whatever its place.
        QList<HomeWidgetStat> withCritical = list;
        withCritical[5].tone = PreviewTone::critical;
        QCOMPARE(editorialLeadOf(withCritical, std::nullopt).lead, 5);
        QCOMPARE(editorialLeadOf(withCritical, std::nullopt).bodyLine, QString());
        // Every value blank: all statistics are candidates.
        const QList<HomeWidgetStat> blank { stat("A", "\u2014"), stat("B", " ", PreviewTone::warning), stat("C", "") };
        lead = editorialLeadOf(blank, std::nullopt);
        QCOMPARE(lead.lead, 1);
        QCOMPARE(lead.grid, (QList<int> { 0, 2 }));
        QCOMPARE(editorialLeadOf({}, std::nullopt).lead, -1);
    }

    void statGridColumns_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("value");
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("3 short in 400") << 3 << "1234" << 400.0 << 3;
        QTest::newRow("3 short in 250") << 3 << "1234" << 250.0 << 2;
        QTest::newRow("3 long in 400") << 3 << "12345" << 400.0 << 2;
        QTest::newRow("6 in 700") << 6 << "$1,200" << 700.0 << 4;
        QTest::newRow("7 in 700 counts six") << 7 << "$1,200" << 700.0 << 4;
        QTest::newRow("6 in 340") << 6 << "$1,200" << 340.0 << 2;
        QTest::newRow("1 in 1000") << 1 << "123456" << 1000.0 << 1;
        QTest::newRow("1 in 50") << 1 << "1" << 50.0 << 1;
        QTest::newRow("4 unbounded") << 4 << "1" << qInf() << 2;
    }
    void statGridColumns()
    {
        QFETCH(int, count);
        QFETCH(QString, value);
        QFETCH(double, width);
        QFETCH(int, columns);
        QCOMPARE(::statGridColumns(stats(count, value), qIsInf(width) ? std::nullopt : std::optional<qreal>(width)), columns);
    }

    void valueFormatter()
    {
        QVERIFY(!visualValueFormatter(std::nullopt));
        QVERIFY(!visualValueFormatter(QString()));
        QCOMPARE(visualValueFormatter(QStringLiteral("usd"))(1234.4), QStringLiteral("$1,234"));
        QCOMPARE(visualValueFormatter(QStringLiteral("visits"))(-1234.6), QStringLiteral("\u22121,235"));
        QCOMPARE(visualValueFormatter(QStringLiteral("CHF"))(1500), QStringLiteral("CHF 1,500"));
    }

    void richDraws_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("values");
        QTest::addColumn<bool>("draws");
        QTest::newRow("sparkline one value") << int(WidgetVisualKind::sparkline) << 1 << false;
        QTest::newRow("sparkline two values") << int(WidgetVisualKind::sparkline) << 2 << true;
        QTest::newRow("donut") << int(WidgetVisualKind::donut) << 5 << false;
        QTest::newRow("bars without labels") << int(WidgetVisualKind::bars) << 3 << false;
        QTest::newRow("stream without url") << int(WidgetVisualKind::stream) << 3 << false;
        QTest::newRow("status strip without strip") << int(WidgetVisualKind::statusStrip) << 3 << false;
        QTest::newRow("multi line without axis") << int(WidgetVisualKind::multiLine) << 3 << false;
        QTest::newRow("stat grid empty") << int(WidgetVisualKind::statGrid) << 0 << false;
    }
    void richDraws()
    {
        QFETCH(int, kind);
        QFETCH(int, values);
        QFETCH(bool, draws);
        HomeWidgetPreviewVisual visual;
        visual.kind = WidgetVisualKind(kind);
        for (int i = 0; i < values; ++i)
            visual.series.append(i);
        visual.stats = stats(values, QStringLiteral("1"));
        QCOMPARE(richVisualDraws(visual), draws);
    }

    // Only web addresses leave for the browser.
    void streamTargets_data()
    {
        QTest::addColumn<QString>("embed");
        QTest::addColumn<bool>("opens");
        QTest::newRow("https") << "https://video.example.com/live/1" << true;
        QTest::newRow("http") << "http://video.example.com/live/1" << true;
        QTest::newRow("upper-case scheme") << "HTTPS://video.example.com/x" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("script") << "javascript:alert(1)" << false;
        QTest::newRow("custom app") << "someapp://open" << false;
        QTest::newRow("no host") << "https:///path" << false;
        QTest::newRow("not parseable") << "http://exa mple.com" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("relative") << "/live/1" << false;
    }
    void streamTargets()
    {
        QFETCH(QString, embed);
        QFETCH(bool, opens);
        QCOMPARE(streamOpenTarget(embed).has_value(), opens);
        QVERIFY(!streamOpenTarget(std::nullopt));
    }

    void stageBreakdown()
    {
        QVERIFY(!stagePaletteSlot(QStringLiteral("WON"), 0));
        QCOMPARE(stagePaletteSlot(QStringLiteral("QUALIFIED"), 1), std::optional<int>(1));
        QCOMPARE(stagePaletteSlot(QStringLiteral("NEGOTIATION"), 5), std::optional<int>(0));
        QVERIFY(!stagePaletteSlot(QStringLiteral("OTHER"), 3));
        QCOMPARE(stageBreakdownSegments({ 3, 1 }, 402), (QList<qreal> { 300, 100 }));
        QCOMPARE(stageBreakdownSegments({ 0, 1 }, 2), (QList<qreal> { 0, 0 }));
        QVERIFY(stageBreakdownSegments({}, 100).isEmpty());
    }

    void meters()
    {
        QCOMPARE(meterPercentText(0.426), QStringLiteral("43%"));
        QCOMPARE(meterFraction(0.426), 0.426);
        QCOMPARE(meterPercentText(1.7), QStringLiteral("100%"));
        QCOMPARE(meterFraction(1.7), 1.0);
        QCOMPARE(meterPercentText(-0.2), QStringLiteral("0%"));
        QCOMPARE(meterPercentText(qQNaN()), QStringLiteral("0%"));
    }

    void fades()
    {
        QCOMPARE(deckCardFades(0, 0, 0), std::make_pair(false, false));
        QCOMPARE(deckCardFades(0, 0, 200), std::make_pair(false, true));
        QCOMPARE(deckCardFades(100, 0, 200), std::make_pair(true, true));
        QCOMPARE(deckCardFades(199.6, 0, 200), std::make_pair(true, false));
        QCOMPARE(deckCardFades(0.4, 0, 200), std::make_pair(false, true));
    }
};

QUENBY_TEST(WidgetVisualLayoutTest)
#include "widget_visual_layout_test.moc"
