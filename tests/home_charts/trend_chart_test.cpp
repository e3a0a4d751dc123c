#include "test_registry.h"
#include "widget_helpers.h"

#include "widgets/home_v2/trend_chart.h"

#include <QMouseEvent>
#include <QTest>

namespace {

HomeWidgetMultiSeries trendSeries(const QString& label, QList<double> points)
{
    return HomeWidgetMultiSeries { label, std::move(points), std::nullopt };
}

QList<double> trendPlotted(const QList<TrendChartMath::Line>& lines, int index)
{
    return index < lines.size() ? lines[index].plotted : QList<double> {};
}

} // namespace

class TrendChartTest : public QObject {
    Q_OBJECT
private slots:
    // Index mode: each series against its first positive point; 0 sits at the base; platforms named.
    void indexMode()
    {
        const QList<TrendChartMath::Line> lines = TrendChartMath::normalize({ trendSeries("twitter", { 0, 0, 50, 60 }),
            trendSeries("linkedin", { 200, 220, 0, 240 }), trendSeries("dead", { 0, -3, 0 }) });
        QCOMPARE(lines.size(), 2);
        QCOMPARE(trendPlotted(lines, 0), (QList<double> { 100, 100, 100, 120 }));
        QCOMPARE(lines[0].label, QStringLiteral("X"));
        QCOMPARE(lines[0].color, QColor::fromRgba(0xFF1DA1F2));
        QCOMPARE(trendPlotted(lines, 1), (QList<double> { 100, 110, 100, 120 }));
        QCOMPARE(lines[1].label, QStringLiteral("LinkedIn"));
        QVERIFY(!lines[0].dashed);

        // The tooltip reads the real counts under the x label.
        const QList<TrendChartMath::TooltipLine> tip = TrendChartMath::tooltipLines(lines, { "W1", "W2", "W3", "W4" }, 3, std::nullopt);
        QCOMPARE(tip.size(), 2);
        QCOMPARE(tip[0].text, QStringLiteral("W4\nX: 60"));
        QVERIFY(tip[0].bold);
        QCOMPARE(tip[1].text, QStringLiteral("LinkedIn: 240"));
        QVERIFY(!tip[1].bold);
        // Outside the labels: an empty heading and 0.
        QCOMPARE(TrendChartMath::tooltipLines(lines, { "W1" }, 5, std::nullopt)[0].text, QStringLiteral("\nX: 0"));
        QVERIFY(TrendChartMath::tooltipLines({}, { "W1" }, 0, std::nullopt).isEmpty());
    }

    void platformNames_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<uint>("rgb");
        QTest::newRow("upper case") << "YouTube" << "YouTube" << 0xFFFF0000u;
        QTest::newRow("facebook") << "facebook" << "Facebook" << 0xFF4267B2u;
        QTest::newRow("instagram") << "INSTAGRAM" << "Instagram" << 0xFFE1306Cu;
        QTest::newRow("underscore goes through the connector name") << "google_business" << "Google Business" << 0xFF0078D4u;
        QTest::newRow("anything else as received") << "Newsletter" << "Newsletter" << 0xFF0078D4u;
    }

    void platformNames()
    {
        QFETCH(QString, label);
        QFETCH(QString, shown);
        QFETCH(uint, rgb);
        QCOMPARE(TrendChartMath::platformLabel(label), shown);
        QCOMPARE(TrendChartMath::platformColor(label), QColor::fromRgba(rgb));
    }

    // Unit mode: one or two series solid then dashed in text colours; more in the palette by index.
    void unitMode()
    {
        const QColor primary(Qt::black);
        const QColor tertiary(Qt::gray);
        const QList<TrendChartMath::Line> two = TrendChartMath::absolute(
            { trendSeries("Revenue", { 10, 20 }), trendSeries("Last year", { 8, 12 }) }, false, primary, tertiary);
        QCOMPARE(two.size(), 2);
        QCOMPARE(two[0].color, primary);
        QVERIFY(!two[0].dashed);
        QCOMPARE(two[1].color, tertiary);
        QVERIFY(two[1].dashed);
        QCOMPARE(two[1].label, QStringLiteral("Last year"));
        QCOMPARE(two[1].plotted, (QList<double> { 8, 12 }));

        const QList<QColor> hues = TrendChartMath::categoricalHues(true);
        QCOMPARE(hues.size(), 6);
        QCOMPARE(hues[0], QColor::fromRgba(0xFFE2670F));
        QCOMPARE(TrendChartMath::categoricalHues(false)[5], QColor::fromRgba(0xFF1D4ED8));
        // A series without points is skipped but keeps its index.
        const QList<TrendChartMath::Line> many = TrendChartMath::absolute({ trendSeries("a", { 1 }), trendSeries("b", {}),
            trendSeries("c", { 2 }), trendSeries("d", { 3 }) }, true, primary, tertiary);
        QCOMPARE(many.size(), 3);
        QCOMPARE(many[0].color, hues[0]);
        QCOMPARE(many[1].color, hues[2]);
        QCOMPARE(many[2].color, hues[3]);
        QVERIFY(!many[2].dashed);
    }

    void ranges_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<bool>("unit");
        QTest::addColumn<double>("minY");
        QTest::addColumn<double>("maxY");
        QTest::addColumn<double>("interval");
        QTest::newRow("unit, all zero") << QList<double> { 0, 0, 0 } << true << 0.0 << 0.5 << 1.0;
        QTest::newRow("unit pads 15%") << QList<double> { 20, 100 } << true << 0.0 << 115.0 << (100.0 / 3);
        QTest::newRow("index pads a quarter of the spread") << QList<double> { 100, 120 } << false << 95.0 << 125.0 << (20.0 / 3 < 1 ? 1.0 : 20.0 / 3);
        QTest::newRow("index floor stays at 0 for positive data") << QList<double> { 0.2, 1 } << false << 0.0 << 1.5 << 1.0;
        QTest::newRow("index below 0 may go below") << QList<double> { -4, 4 } << false << -6.0 << 6.0 << (8.0 / 3);
    }

    void ranges()
    {
        QFETCH(QList<double>, values);
        QFETCH(bool, unit);
        QFETCH(double, minY);
        QFETCH(double, maxY);
        QFETCH(double, interval);
        const TrendChartMath::Line line { "a", Qt::black, values, values, false };
        const std::optional<TrendChartMath::Range> range = TrendChartMath::rangeOf({ line }, 3, unit);
        QVERIFY(range);
        QCOMPARE(range->minX, 0.0);
        QCOMPARE(range->maxX, 2.0);
        QVERIFY(qFuzzyCompare(1 + range->minY, 1 + minY));
        QVERIFY(qFuzzyCompare(range->maxY, maxY));
        QVERIFY(qFuzzyCompare(range->interval, interval));
        // One x label, or no lines: nothing to plot.
        QVERIFY(!TrendChartMath::rangeOf({ line }, 1, unit));
        QVERIFY(!TrendChartMath::rangeOf({}, 3, unit));
    }

    void valueTexts_data()
    {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");
        QTest::newRow("percent axis") << TrendChartMath::axisValue(45.4, QStringLiteral("%")) << "45%";
        QTest::newRow("percent tooltip") << TrendChartMath::exactValue(45.3, QStringLiteral("%")) << "45.3%";
        QTest::newRow("money above 100: no decimals") << TrendChartMath::exactValue(1234.5, QStringLiteral("USD")) << "$1,235";
        QTest::newRow("money below 100: two decimals") << TrendChartMath::exactValue(12.345, QStringLiteral("USD")) << "$12.35";
        QTest::newRow("count") << TrendChartMath::exactValue(1240, std::nullopt) << "1,240";
    }

    void valueTexts()
    {
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        QCOMPARE(actual, expected);
    }

    // A compact text that would repeat down the axis is drawn once; min and max are always considered.
    void axisLabels()
    {
        TrendChartMath::Range range;
        range.minY = 0;
        range.maxY = 0.5;
        range.interval = 1;
        QList<TrendChartMath::AxisLabel> labels = TrendChartMath::leftAxisLabels(range, QStringLiteral("%"));
        QStringList texts;
        for (const auto& label : labels)
            texts.append(label.text);
        QCOMPARE(texts, (QStringList { "0%", "1%" }));

        range.maxY = 115;
        range.interval = 100.0 / 3;
        texts.clear();
        for (const auto& label : TrendChartMath::leftAxisLabels(range, std::nullopt))
            texts.append(label.text);
        QCOMPARE(texts.first(), QStringLiteral("0"));
        QCOMPARE(texts.last(), QStringLiteral("115"));
        QCOMPARE(texts.size(), 5);

        QCOMPARE(TrendChartMath::bottomAxisPositions(4), (QList<int> { 0, 1, 2, 3 }));
        QCOMPARE(TrendChartMath::bottomAxisPositions(12), (QList<int> { 0, 2, 4, 6, 8, 10 }));
    }

    // The curve passes through every point and never leaves each segment's vertical span.
    void curveDoesNotOvershoot()
    {
        const QList<QPointF> points { { 0, 50 }, { 10, 0 }, { 20, 0 }, { 30, 60 } };
        const QPainterPath path = TrendChartMath::curvePath(points);
        for (qreal t = 0; t <= 1.0; t += 0.01) {
            const QPointF at = path.pointAtPercent(t);
            QVERIFY2(at.y() >= -0.001 && at.y() <= 60.001, qPrintable(QString::number(at.y())));
        }
        QCOMPARE(path.elementAt(path.elementCount() - 1).x, 30.0);
        QVERIFY(TrendChartMath::curvePath({}).isEmpty());
    }

    // The view: empty data is a 120-high box; a hover over the plot shows the tooltip of the nearest x.
    void view()
    {
        TrendChart empty({ trendSeries("twitter", { 0, 0 }) }, { "a", "b" }, std::nullopt);
        QVERIFY(empty.isEmptyChart());
        QCOMPARE(empty.heightForWidth(300), 120);
        QVERIFY(testing_kit::showAt(&empty, QSize(300, 120)));
        TrendChart one({ trendSeries("twitter", { 5 }) }, { "a" }, std::nullopt);
        QVERIFY(one.isEmptyChart());
        HomeWidgetPreviewVisual visual;
        visual.multiSeries = { trendSeries("Revenue", { 1, 2 }) };
        visual.unit = QStringLiteral("USD");
        std::unique_ptr<TrendChart> noLabels(TrendChart::forVisual(visual));
        QVERIFY(noLabels->isEmptyChart());
        visual.xAxisLabels = QStringList { "Jan", "Feb" };
        std::unique_ptr<TrendChart> fromVisual(TrendChart::forVisual(visual));
        QVERIFY(fromVisual->unitMode());
        QVERIFY(!fromVisual->isEmptyChart());

        TrendChart chart({ trendSeries("twitter", { 0, 0, 50, 60 }), trendSeries("linkedin", { 200, 220, 0, 240 }) },
            { "W1", "W2", "W3", "W4" }, std::nullopt);
        QVERIFY(testing_kit::showAt(&chart, QSize(400, chart.heightForWidth(400))));
        QVERIFY(!chart.isEmptyChart());
        QVERIFY(chart.heightForWidth(400) > 120);
        const QRectF plot = chart.plotRect();
        QCOMPARE(plot.left(), 44.0);
        QCOMPARE(plot.height(), 96.0);
        const QPointF near(plot.right() - 3, plot.center().y());
        QMouseEvent move(QEvent::MouseMove, near, chart.mapToGlobal(near), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&chart, &move);
        QCOMPARE(chart.hoveredX(), std::optional<int>(3));
        QCOMPARE(chart.tooltipTextAt(3), QStringLiteral("W4\nX: 60\nLinkedIn: 240"));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&chart, &leave);
        QCOMPARE(chart.hoveredX(), std::nullopt);

        // New data of the same shape moves there; the lines follow at once in what they report.
        chart.setData({ trendSeries("twitter", { 10, 10, 50, 60 }), trendSeries("linkedin", { 200, 220, 0, 240 }) },
            { "W1", "W2", "W3", "W4" }, std::nullopt);
        QCOMPARE(chart.lines()[0].plotted, (QList<double> { 100, 100, 500, 600 }));
    }
};

QUENBY_TEST(TrendChartTest)
#include "trend_chart_test.moc"
